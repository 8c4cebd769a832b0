// A cursor in the form both directions share: frames, each holding one
// straight-RGBA picture per nominal size with its own hotspot, and the steps
// of the animation loop. Windows files (.cur, .ico, .ani) and Xcursor files
// are read into it and written from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/cursor_data.h"
#include "document/formats/format_table.h"
#include "document/picture.h"
#include "base/streams.h"
#include "document/formats/records.h"
#include "xcursor/errors.h"
#include "document/formats/xcursor_format.h"

namespace tandor::xcur {

struct TSizedImage {
  // The size a desktop asks for. Windows entries: max(width, height); in an
  // .ani, the one of the entry's place in its frame (NominalSizesByPlace).
  int32_t Nominal = 0;
  TPicture Picture;  // no XOR pixels (Xor empty or all 0)
  int32_t HotX = 0;  // inside the picture
  int32_t HotY = 0;
};

struct TFrame {
  std::vector<TSizedImage> Images;  // ascending nominal sizes, one each
};

struct TStep {
  size_t Frame = 0;
  uint32_t DelayMs = 0;
};

struct TCursorSet {
  std::vector<TFrame> Frames;
  std::vector<TStep> Steps;  // at least one
  std::string Title;         // kept from and for .ani files; Xcursor comments "Title: ..."
  std::string Artist;        // and "Artist: ..." (kind OTHER)
  bool Animated() const { return Steps.size() > 1; }
};

// True for the two Windows kinds of document/formats' table (a cursor or
// icon, an animated cursor).
bool IsWindowsKind(TFileKind Kind);
// True for the kinds xcurconv reads: the Windows kinds and Xcursor.
bool IsCursorFileKind(TFileKind Kind);

// Reads the cursor or icon file In (from its start) into Data;
// EInputRefused "WHERE entry N cannot be read: ..." (or "WHERE entry N is
// cut short: ...") naming the first entry that cannot be (Where: "" or
// "frame N: "). Entries past the first whole ones that cannot be read are
// dropped, with a note in Notes.
void LoadWindowsFile(TStream& In, TCursorData& Data, const std::string& Where, TNotes& Notes);

// The nominal sizes of an animation's frame entries, given each frame's
// entries as their pixel sides (ascending): when every frame has as many
// entries, the k-th entry of each is one nominal size, the side most of
// them have (the larger on a tie), with a note naming the sizes drawn at
// other sides. Frames with different numbers of entries (a note says so),
// places whose sides differ by more than an eighth (frames of different
// sizes) or whose sizes would not ascend keep their sides.
std::vector<std::vector<int32_t>> NominalSizesByPlace(const std::vector<std::vector<int32_t>>& Sides, TNotes& Notes);

// Reads any of the three kinds; an .ani's entries get their nominal sizes
// from NominalSizesByPlace. A .cur entry's hotspot is its own; an icon
// (.ico) has none, so 0, 0; an icon inside an .ani keeps the hotspot fields
// when they lie inside the image (as Windows' loader reads them). Two
// entries of one nominal size: the one with more bits per pixel is kept.
// Xcursor images larger than a Windows entry can hold are left out. Every
// such choice, and every repair of a damaged file, is added to Notes.
// A nominal size that differs from its image's pixel size cannot be kept in
// a Windows cursor; one note says so. An Xcursor file's first OTHER
// comments labelled "Title: " and "Artist: " give Title and Artist; other
// comments are counted in a note. Only the parts the file's tables name are
// read. EInputRefused when the file cannot be converted.
TCursorSet ReadCursorSet(TStream& In, TNotes& Notes);
TCursorSet ReadCursorSet(std::vector<uint8_t> Bytes, TNotes& Notes);

// The set of Xcursor Images (as ReadXcursor gives them): the nominal size
// with the most images sets the steps, each other size showing the image
// due at that point of its own sequence; images larger than a Windows entry
// can hold (MaxEntrySide) are left out, and with them every image without
// pixels. Comments give Title and Artist as ReadCursorSet takes them. Notes
// as ReadCursorSet gives them; EInputRefused when no image is left.
TCursorSet CursorSetFromXcursorImages(const std::vector<TXcursorImage>& Images, TNotes& Notes,
                                      const std::vector<TXcursorComment>& Comments = {});

// Gives every frame every nominal size that any frame has, plus Wanted:
// each missing size is scaled from the nearest larger image of that frame,
// or from its largest when none is larger (see ScalePicture); the hotspot is
// scaled with it and kept inside.
void CompleteSizes(TCursorSet& Set, const std::vector<int32_t>& Wanted);

// Xcursor bytes: for each nominal size, one image per step whose frame
// holds that size, in step order, each with its delay (0 for a still
// cursor). A step whose frame lacks the size adds its delay to the image
// before it, so every size keeps the cycle; a note says when frames differ
// in sizes. Title and Artist, when not empty, become OTHER comments
// "Title: ..." and "Artist: ...". The set is used up (its pictures are released before the file
// is made).
std::vector<uint8_t> ToXcursor(TCursorSet Set, TNotes& Notes);
// The images of that file, in its order (without its comments).
std::vector<TXcursorImage> XcursorImagesOf(TCursorSet Set, TNotes& Notes);

// A .cur file (a still cursor) or an .ani file (one frame per distinct
// picture set, with 'rate' and 'seq '): every image a 32-bit entry with
// alpha and a mask made from the alpha. Delays become jiffies spread so that
// the cycle keeps its length (StepsInJiffies); steps that get none are left
// out of the sequence, with a note. The .ani keeps Title and Artist (cut to
// what an .ani reader keeps, with a note); a .cur cannot, and a note says so.
std::vector<uint8_t> ToWindows(const TCursorSet& Set, TNotes& Notes);

}  // namespace tandor::xcur
