// A cursor as no file holds it: frames, each holding one straight-RGBA
// picture per nominal size with its own hotspot, the steps of the animation
// loop, and the texts a file carries. Every format of document/formats reads
// its bytes into this model and writes it from this model; a conversion
// goes from one to the other through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/picture.h"

namespace tandor {

struct TSizedImage {
  // The size a desktop asks for. Windows entries: max(width, height); in an
  // .ani, the one of the entry's place in its frame (NominalSizesByPlace).
  int32_t Nominal = 0;
  TPicture Picture;  // no XOR pixels (Xor empty or all 0)
  int32_t HotX = 0;  // inside the picture
  int32_t HotY = 0;
};

struct TCursorFrame {
  std::vector<TSizedImage> Images;  // ascending nominal sizes, one each
};

struct TCursorStep {
  size_t Frame = 0;
  uint32_t DelayMs = 0;
};

// A text a format carries that the model does not interpret (an Xcursor
// comment other than the title and artist): Kind is the format's own (the
// comment's subtype), kept so that the same format writes it again.
struct TCarriedText {
  uint32_t Kind = 0;
  std::string Text;
};

struct TCursor {
  std::vector<TCursorFrame> Frames;
  std::vector<TCursorStep> Steps;  // at least one
  std::string Title;               // an .ani's INAM; Xcursor comments "Title: ..."
  std::string Artist;              // and "Artist: ..." (kind OTHER)
  std::vector<TCarriedText> OtherTexts;
  bool Animated() const { return Steps.size() > 1; }
};

// What a format can hold of a cursor: a reader fits what it reads to the
// format it is read for (the images a Windows cursor cannot hold are not
// even read), and says in a note what is left out.
struct TFormatHolds {
  bool SeveralSizes = false;
  bool Animation = false;
  // A nominal size apart from the picture's pixel size (Xcursor); without
  // it, one image per pixel size.
  bool NominalApartFromPixels = false;
  bool HotspotPerSize = false;
  bool TitleAndArtist = false;  // an .ani's, not a .cur's
  bool OtherTexts = false;
  int32_t LargestSide = 0;
  // "a Windows cursor": the format as notes name it; "an .ani's title and
  // artist": the texts it keeps.
  const char* Phrase = "";
  const char* KeptTexts = "";
};

// One image as a file lists it, without its pixels (xcurconv --list): what
// the conversion reads of it.
struct TListedImage {
  uint32_t Nominal = 0;  // Xcursor: the chunk's; Windows: max(width, height)
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t HotX = 0;  // as the conversion reads it: 0,0 for icons
  uint32_t HotY = 0;
  uint32_t DelayMs = 0;  // 0 for a still cursor
  size_t Frame = 1;      // from 1: the .ani frame, or the image's place among those of its nominal size
  std::string Kind;      // "32-bit", "24-bit", ..., "1-bit", "PNG" for Windows entries; "Xcursor"
};

// Gives every frame every nominal size that any frame has, plus Wanted:
// each missing size is scaled from the nearest larger image of that frame,
// or from its largest when none is larger (see ScalePicture); the hotspot is
// scaled with it and kept inside.
void CompleteSizes(TCursor& Cursor, const std::vector<int32_t>& Wanted);

// Frames shown by several steps are kept once; the steps name the copy.
void ShareEqualFrames(TCursor& Cursor);

// The number of distinct nominal sizes of the cursor's frames.
size_t NominalSizeCount(const TCursor& Cursor);

// One image a thumbnail may be made of, by the size the choice goes by.
struct TSizeCandidate {
  int32_t Size = 0;  // nominal size, or the longer side
  int32_t Rank = 0;  // breaks ties of Size: higher wins (bits per pixel)
};

// Index of the candidate to show at Size: the largest not above Size (the
// higher Rank, then the first, on a tie), else the smallest (the same ties).
size_t ChooseBySize(const std::vector<TSizeCandidate>& Candidates, int32_t Size);

// Value clamped into 0 .. Size - 1 (0 when Size is 0): a hotspot moved inside.
int32_t InsidePicture(int32_t Value, int32_t Size);

}  // namespace tandor
