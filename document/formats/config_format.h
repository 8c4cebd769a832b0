// xcursorgen configurations (xcursorgen(1)): a text file naming one PNG
// image a line, "SIZE XHOT YHOT FILE [MS]" (here FILE may also be an SVG,
// rendered at SIZE). Read into the Xcursor images
// xcursorgen makes of them (same order, nominal sizes, hotspots, delays and
// premultiplied pixels), and written for the PNG files of a cursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/cursor.h"
#include "document/formats/xcursor_format.h"
#include "document/reading.h"

namespace tandor {

// A configuration holds a few hundred short lines; more is not one.
constexpr int64_t MaxConfigBytes = 1 << 20;
// Largest PNG file read for a line.
constexpr int64_t MaxFrameFileBytes = 64 << 20;
// Largest width and height of a PNG frame. Xcursor allows 32767, but X
// servers show cursors of at most a few hundred pixels and the largest
// themes stop at 256: 1024 leaves room and keeps one image at 4 MB.
constexpr int32_t MaxConfigSide = 1024;
// Largest nominal size (that of libXcursor's images).
constexpr uint32_t MaxConfigNominal = XcursorMaxSide;
// All frames of a configuration together, decoded (4 bytes a pixel).
constexpr uint64_t MaxConfigPixelBytes = uint64_t{256} << 20;
// Largest number of lines with an image: libXcursor's table of contents.
constexpr size_t MaxConfigImages = 0x10000;
// Largest delay: xcursorgen reads it as an int.
constexpr uint32_t MaxConfigDelayMs = 0x7fffffff;
// The delay xcursorgen writes when a line has none.
constexpr uint32_t DefaultConfigDelayMs = 50;

struct TConfigLine {
  uint32_t Nominal = 0;
  uint32_t HotX = 0;
  uint32_t HotY = 0;
  std::string File;  // as written: relative to the configuration's folder unless absolute
  uint32_t DelayMs = DefaultConfigDelayMs;
  size_t LineNumber = 0;  // from 1
};

// Content recognition: text without NUL bytes whose first line that is
// neither blank nor a comment starts with a digit.
bool LooksLikeConfig(const std::vector<uint8_t>& Bytes);

// The image lines of a configuration. Blank lines and lines whose first
// non-blank character is '#' are skipped; fields are separated by spaces or
// tabs; a line may end in CR LF. EInputRefused naming the line when a line
// has fewer than 4 or more than 5 fields, a number is not decimal digits or
// lies outside its range (nominal size 1 to 32767, hotspot 0 to 32767, delay
// 0 to 2147483647 ms), when there are more than MaxConfigImages lines, or
// none.
std::vector<TConfigLine> ParseConfig(const std::vector<uint8_t>& Text);

// Gives the bytes of the PNG or SVG file a line names (as written in the line).
using TFrameReader = std::function<std::vector<uint8_t>(const std::string& File)>;

// The Xcursor images of Lines in their order, each PNG decoded (1 to
// MaxConfigSide pixels a side, checked before its pixels are allocated)
// and each SVG rendered at the line's size (at most MaxConfigSide),
// its hotspot at most its width and height (as libXcursor allows), pixels
// premultiplied. EInputRefused naming the line and file when a frame cannot
// be read or decoded, or when the frames together pass MaxPixelBytes
// (checked on each PNG header, before its pixels are allocated).
std::vector<TXcursorImage> LoadConfigImages(const std::vector<TConfigLine>& Lines, const TFrameReader& ReadFrame,
                                            uint64_t MaxPixelBytes = MaxConfigPixelBytes);

// The images of the configuration file Path with its Text (ConfigTextOf):
// relative file names are taken from Path's folder, each file read with
// ReadFileUpTo at most MaxFrameFileBytes.
std::vector<TXcursorImage> ReadConfigImages(const std::string& Path, const std::vector<uint8_t>& Text);

// Lines as xcursorgen reads them: "SIZE XHOT YHOT FILE MS", delay always
// written, no comment (xcursorgen 1.0.7 refuses comments and blank lines).
std::string ConfigText(const std::vector<TConfigLine>& Lines);

// --to png: a cursor as PNG files and the configuration that builds it.
struct TNamedBytes {
  std::string Name;  // a file name without folder
  std::vector<uint8_t> Bytes;
};

// The configuration's writer: Images as PNG files "NAME-SIZE-FRAME.png"
// (SIZE the nominal size, FRAME counting from 1 among the images of that
// size), straight (not premultiplied) RGBA, followed by "NAME.cfg" naming
// them in their order: xcursorgen builds the same images from it. Each
// image's pixels are released once its PNG is made.
std::vector<TNamedBytes> ConfigFilesOf(std::vector<TXcursorImage> Images, const std::string& Name);

// The configuration's reader: the cursor of the configuration file Path
// with its Text (ReadConfigImages), fitted to Target as
// CursorFromXcursorImages fits it.
TCursor ReadConfigCursor(const std::string& Path, const std::vector<uint8_t>& Text, const TFormatHolds& Target,
                         TNotes& Notes);

}  // namespace tandor
