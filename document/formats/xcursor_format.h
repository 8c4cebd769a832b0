// Xcursor files (Xcursor(3)): read here chunk by chunk, as the table of
// contents names them, so that a damaged file gets a clear refusal and
// reading costs only the images and comments named; written by libXcursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/streams.h"
#include "document/cursor.h"
#include "document/reading.h"

namespace tandor {

// One image chunk: pixels are 0xAARRGGBB, premultiplied, rows top first.
struct TXcursorImage {
  uint32_t Nominal = 0;  // the nominal size libXcursor matches requests against
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t HotX = 0;
  uint32_t HotY = 0;
  uint32_t DelayMs = 0;  // until the next image of the same nominal size
  std::vector<uint32_t> Pixels;
  // Where its chunk starts in the file read (0 for an image made here).
  uint32_t ChunkAt = 0;
};

// Image chunk layout (Xcursor(3)): the 36-byte header (header size, type,
// nominal size, version, width, height, x hot, y hot, delay), then pixels.
constexpr uint32_t XcursorImageHotXAt = 24;
constexpr uint32_t XcursorImageDelayAt = 32;
constexpr uint32_t XcursorImagePixelsAt = 36;

// Largest width and height libXcursor accepts (XcursorImageCreate).
constexpr uint32_t XcursorMaxSide = 0x7fff;

// Comment kinds (the chunk's subtype, Xcursor(3)).
constexpr uint32_t XcursorCommentCopyright = 1;
constexpr uint32_t XcursorCommentLicense = 2;
constexpr uint32_t XcursorCommentOther = 3;

// Longest comment text libXcursor reads or writes (XCURSOR_COMMENT_MAX_LEN).
constexpr uint32_t XcursorMaxCommentBytes = 0x100000;

// One comment chunk. Text is the stored bytes as they are (meant to be UTF-8,
// but outside input: escape it before printing).
struct TXcursorComment {
  uint32_t Kind = XcursorCommentOther;
  std::string Text;
};

struct TXcursorContents {
  std::vector<TXcursorImage> Images;      // table-of-contents order
  std::vector<TXcursorComment> Comments;  // table-of-contents order
};

// An Xcursor file starts with these bytes.
constexpr char XcursorMagic[] = {'X', 'c', 'u', 'r'};
// "Xcur" at 0: the Xcursor row's sniff in document/formats' table.
bool LooksLikeXcursor(const uint8_t* Bytes, size_t Size);

// Every image chunk in table-of-contents order, reading only the header,
// the table and the chunks it names. Images wider or taller than
// PixelsUpToSide come without their pixels (not read). EInputRefused names
// what is wrong: no magic, a table of contents past the end or too long, an
// image chunk past the end, dimensions of 0 or above 32767, a hotspot
// outside the image, images sharing bytes, or no image at all.
//
// Comment chunks are read with the same checks; as libXcursor does, a
// damaged one (past the end, a header that does not match the table) is
// left out rather than refusing the cursor, with a note in Notes. A text
// longer than XcursorMaxCommentBytes is cut there, with a note, so that a
// length field cannot ask for more memory than libXcursor would give it.
// Comments naming the same bytes several times are refused like images.
TXcursorContents ReadXcursorFile(TStream& In, uint32_t PixelsUpToSide, TNotes& Notes);
// The images alone (comments and their notes are dropped).
std::vector<TXcursorImage> ReadXcursor(TStream& In, uint32_t PixelsUpToSide = XcursorMaxSide);
std::vector<TXcursorImage> ReadXcursor(const std::vector<uint8_t>& Bytes);

// The file libXcursor writes for Images and Comments (header, table of
// contents, comment chunks, then image chunks, each in the order given).
// Each image's pixels are released as soon as the library holds a copy, so
// that a large cursor is not held three times. libXcursor writes a comment
// up to its first NUL byte and at most XcursorMaxCommentBytes; longer ones
// are cut there. EInputRefused when the library refuses.
std::vector<uint8_t> WriteXcursor(std::vector<TXcursorImage> Images, const std::vector<TXcursorComment>& Comments = {});

// The cursor model (document/cursor.h) of an Xcursor file.

// The cursor of Xcursor Images (as ReadXcursor gives them), fitted to what
// Target holds: the nominal size with the most images sets the steps, each
// other size showing the image due at that point of its own sequence;
// images larger than Target.LargestSide are left out, and with them every
// image without pixels; without NominalApartFromPixels, of two nominal sizes
// drawn at one pixel size the smaller is kept and a note names the nominal
// sizes that differ from their pixel sizes. The first OTHER comments
// labelled "Title: " and "Artist: " give Title and Artist; other comments
// are carried in OtherTexts (a note counts them when Target has no place for
// them). EInputRefused when no image is left.
TCursor CursorFromXcursorImages(const std::vector<TXcursorImage>& Images, const TFormatHolds& Target, TNotes& Notes,
                                const std::vector<TXcursorComment>& Comments = {});

// The Xcursor row's reader: ReadXcursorFile (pixels read only for images
// Target can hold), then CursorFromXcursorImages.
TCursor ReadXcursorCursor(TStream& In, const TFormatHolds& Target, TNotes& Notes);

// The images of the Xcursor file of Cursor: for each nominal size, one image
// per step whose frame holds that size, in step order, each with its delay
// (0 for a still cursor). A step whose frame lacks the size adds its delay
// to the image before it, so every size keeps the cycle; a note says when
// frames differ in sizes. The cursor is used up.
std::vector<TXcursorImage> XcursorImagesOf(TCursor Cursor, TNotes& Notes);

// The Xcursor row's writer: XcursorImagesOf, with Title and Artist (when not
// empty) as OTHER comments "Title: ..." and "Artist: ...", then the carried
// texts. The pictures are released before the file is made.
std::vector<uint8_t> WriteXcursorCursor(TCursor Cursor, TNotes& Notes);

// The Xcursor row's thumbnail: of the images of In, the one ChooseBySize
// picks at Size by nominal size, the first image of each size (its first
// frame) ranking above later ones; straight RGBA.
TPicture XcursorThumbnail(TStream& In, int32_t Size);

// The image chunks of In in file order, no pixel read; Frame counts from 1
// among the images of a nominal size, Kind is "Xcursor". Comments and their
// notes are left out.
std::vector<TListedImage> XcursorListing(TStream& In, TNotes& Notes);

}  // namespace tandor
