// Xcursor files (Xcursor(3)): read here chunk by chunk, as the table of
// contents names them, so that a damaged file gets a clear refusal and
// reading costs only the images and comments named; written by libXcursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/streams.h"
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
};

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

// "Xcur" at 0: the Xcursor row of document/formats' table.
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

}  // namespace tandor
