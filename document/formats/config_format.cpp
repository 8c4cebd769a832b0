/*
 * Turns cursor configuration text into Xcursor images and back. Reading runs ParseConfig over the
 * whole text first, then LoadConfigImages reads, decodes and premultiplies the frame of each line,
 * so a malformed line is refused before a frame is opened. Writing goes through ConfigFilesOf,
 * which encodes each image as a PNG and lets ConfigText produce the lines naming them. Each parsed
 * line keeps its line number, so that an error found while loading can still point into the text.
 */
#include "document/formats/config_format.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "base/file_io.h"
#include "base/streams.h"
#include "document/picture.h"
#include "document/formats/png_codec.h"
#include "document/formats/svg_format.h"
#include "document/stream_window.h"
#include "document/formats/xcursor_format.h"
#include "document/reading.h"

namespace tandor {

namespace {

constexpr size_t MinFields = 4;  // size, xhot, yhot, file
constexpr size_t MaxFields = 5;  // and the delay
// Enough digits for MaxConfigDelayMs; longer runs of digits are refused
// before they are added up, so that nothing overflows.
constexpr size_t MaxDigits = 10;
constexpr size_t BytesPerPixel = 4;

// The carriage return counts as blank so that the last field of a line ending in CR LF does not
// keep it.
bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r'; }

// Splits at runs of blanks, with no quoting: "32 4 4 a b.png" gives five fields, and ParseConfig
// then refuses "b.png" as a delay.
std::vector<std::string> Fields(const std::string& Line) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (pos < Line.size()) {
    while (pos < Line.size() && IsBlank(Line[pos])) ++pos;
    const size_t start = pos;
    while (pos < Line.size() && !IsBlank(Line[pos])) ++pos;
    // Trailing blanks leave start at the end of the line; the test keeps them from adding an empty
    // field.
    if (pos > start) fields.push_back(Line.substr(start, pos - start));
  }
  return fields;
}

// True when Line holds no image: blank, or a comment.
bool Skipped(const std::string& Line) {
  const size_t first = Line.find_first_not_of(" \t\r");
  return first == std::string::npos || Line[first] == '#';
}

// Takes plain digits only, so signs and decimal points are refused. Ten digits reach 9999999999,
// too large for 32 bits, hence the 64-bit sum compared with High before it is narrowed. Leading
// zeros count as digits.
uint32_t Number(const std::string& Field, uint32_t High, const std::string& What, const std::string& Where) {
  if (Field.empty() || Field.size() > MaxDigits || Field.find_first_not_of("0123456789") != std::string::npos)
    throw EInputRefused(Where + "the " + What + " \"" + Field + "\" is not a number of 0 to " + std::to_string(High));
  uint64_t value = 0;
  for (const char digit : Field) value = value * 10 + static_cast<uint64_t>(digit - '0');
  if (value > High)
    throw EInputRefused(Where + "the " + What + " " + Field + " is larger than " + std::to_string(High));
  return static_cast<uint32_t>(value);
}

std::string Where(const TConfigLine& Line) { return "line " + std::to_string(Line.LineNumber) + ": "; }

// The document's image errors start "Entry N: "; here the line names the
// frame instead.
std::string WithoutEntryPrefix(const std::string& What) {
  // "Entry 3: bad data" becomes "bad data"; text without that start, or without a colon and space,
  // is returned whole.
  const size_t colon = What.find(": ");
  return What.rfind("Entry ", 0) == 0 && colon != std::string::npos ? What.substr(colon + 2) : What;
}

}  // namespace

// Judges by the first line that is neither blank nor comment: it must start with a digit. A NUL
// byte anywhere rules the bytes out. A true result is only a guess, and ParseConfig may still
// refuse the text.
bool LooksLikeConfig(const std::vector<uint8_t>& Bytes) {
  if (std::find(Bytes.begin(), Bytes.end(), uint8_t{0}) != Bytes.end()) return false;
  size_t pos = 0;
  while (pos < Bytes.size()) {
    size_t end = pos;
    while (end < Bytes.size() && Bytes[end] != '\n') ++end;
    const std::string line(Bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                           Bytes.begin() + static_cast<std::ptrdiff_t>(end));
    if (!Skipped(line)) {
      const size_t first = line.find_first_not_of(" \t");
      return line[first] >= '0' && line[first] <= '9';
    }
    pos = end + 1;
  }
  return false;
}

std::vector<TConfigLine> ParseConfig(const std::vector<uint8_t>& Text) {
  std::vector<TConfigLine> lines;
  size_t pos = 0;
  size_t number = 0;
  while (pos < Text.size()) {
    size_t end = pos;
    while (end < Text.size() && Text[end] != '\n') ++end;
    const std::string line(Text.begin() + static_cast<std::ptrdiff_t>(pos),
                           Text.begin() + static_cast<std::ptrdiff_t>(end));
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the number matches the line's place
    // in the text.
    ++number;
    if (Skipped(line)) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.find('\0') != std::string::npos) throw EInputRefused(where + "holds a NUL byte");
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() < MinFields || fields.size() > MaxFields)
      throw EInputRefused(where + "has " + std::to_string(fields.size()) +
                          " fields; a line is \"SIZE XHOT YHOT FILE [MS]\"");
    // Tested before the line is added: exactly MaxConfigImages images are accepted and the next
    // one is refused.
    if (lines.size() == MaxConfigImages)
      throw EInputRefused(where + "more than " + std::to_string(MaxConfigImages) + " images (an Xcursor file's limit)");
    TConfigLine parsed;
    parsed.LineNumber = number;
    parsed.Nominal = Number(fields[0], MaxConfigNominal, "size", where);
    if (parsed.Nominal == 0) throw EInputRefused(where + "the size is 0; nominal sizes run from 1");
    // Only the format's limit can be checked here; LoadConfigImages compares the hotspot with the
    // real sides once the frame is decoded.
    parsed.HotX = Number(fields[1], XcursorMaxSide, "hotspot x", where);
    parsed.HotY = Number(fields[2], XcursorMaxSide, "hotspot y", where);
    parsed.File = fields[3];
    if (fields.size() == MaxFields) parsed.DelayMs = Number(fields[4], MaxConfigDelayMs, "delay", where);
    lines.push_back(std::move(parsed));
  }
  if (lines.empty()) throw EInputRefused("names no image (lines \"SIZE XHOT YHOT FILE [MS]\")");
  return lines;
}

// Gives one image per line, in line order. A single bad frame throws, so no partial list is
// returned.
std::vector<TXcursorImage> LoadConfigImages(const std::vector<TConfigLine>& Lines, const TFrameReader& ReadFrame,
                                            uint64_t MaxPixelBytes) {
  std::vector<TXcursorImage> images;
  uint64_t pixelBytes = 0;
  // Each SVG file parsed once, however many lines render it.
  std::map<std::string, std::unique_ptr<TSvgImage>> svgs;
  for (const TConfigLine& line : Lines) {
    const std::string where = Where(line) + line.File + ": ";
    TPicture picture;
    try {
      // A new name inserts a null pointer. It stays null for a PNG, so another line naming the
      // same PNG reads and decodes it again.
      std::unique_ptr<TSvgImage>& parsed = svgs[line.File];
      // For an SVG already parsed the file is not read again; the empty bytes are harmless because
      // parsed is tested first below.
      const std::vector<uint8_t> bytes = parsed ? std::vector<uint8_t>() : ReadFrame(line.File);
      // An SVG is rendered at the line's size.
      const bool svg = parsed || LooksLikeSvg(bytes.data(), bytes.size());
      if (!svg && !StartsWithPngSignature(bytes.data(), bytes.size()))
        throw EInputRefused("is neither a PNG nor an SVG image");
      if (svg && line.Nominal > static_cast<uint32_t>(MaxConfigSide))
        throw EInputRefused("is an SVG image, rendered at the line's size, which is above " +
                            std::to_string(MaxConfigSide));
      // The budget is checked on the header's sides (an SVG's: the line's
      // size), before any pixel is allocated; sides above MaxConfigSide are
      // refused by the decoder.
      TPngSides sides;
      if (svg) {
        // The sum runs over all lines, repeated files included: an SVG at size 64 adds 64 * 64 * 4
        // = 16384 bytes.
        pixelBytes += uint64_t{line.Nominal} * line.Nominal * BytesPerPixel;
      } else if (PngDeclaredSides(bytes.data(), bytes.size(), sides)) {
        const uint64_t width = sides.Width;
        const uint64_t height = sides.Height;
        // Each side below 2^32: the product fits in 64 bits.
        if (width <= MaxConfigSide && height <= MaxConfigSide) pixelBytes += width * height * BytesPerPixel;
      }
      // A total equal to MaxPixelBytes still passes. The check must stay ahead of Render and
      // DecodePng, which produce the pixels.
      if (pixelBytes > MaxPixelBytes)
        throw EInputRefused("the frames together pass " + std::to_string(MaxPixelBytes >> 20) + " MB of pixels");
      // Stored through the reference into svgs, which is how later lines find it.
      if (svg && !parsed) parsed = std::make_unique<TSvgImage>(bytes);
      picture = svg ? parsed->Render(static_cast<int32_t>(line.Nominal))
                    : DecodePng(bytes.data(), bytes.size(), MaxConfigSide, static_cast<int>(line.LineNumber));
    } catch (const Exception& e) {
      // Also catches the refusals thrown inside the try block, which is why their texts leave out
      // the line and file.
      throw EInputRefused(where + WithoutEntryPrefix(e.what()));
    }
    const auto width = static_cast<uint32_t>(picture.Width);
    const auto height = static_cast<uint32_t>(picture.Height);
    // libXcursor lets a hotspot sit just past the last column or row.
    if (line.HotX > width || line.HotY > height)
      throw EInputRefused(where + "the hotspot " + std::to_string(line.HotX) + "," + std::to_string(line.HotY) +
                          " lies outside the image of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels");
    TXcursorImage image;
    image.Nominal = line.Nominal;
    image.Width = width;
    image.Height = height;
    image.HotX = line.HotX;
    image.HotY = line.HotY;
    image.DelayMs = line.DelayMs;
    image.Pixels.reserve(picture.Pixels.size());
    // The decoded picture has straight alpha, while Xcursor pixels have their colours multiplied
    // by it.
    for (const TRgba& pixel : picture.Pixels) image.Pixels.push_back(PremultipliedArgb(pixel));
    images.push_back(std::move(image));
  }
  return images;
}

// Relative frame names are looked up from the configuration's own folder, not the working
// directory; names starting with '/' are used as they are.
std::vector<TXcursorImage> ReadConfigImages(const std::string& Path, const std::vector<uint8_t>& Text) {
  const std::string folder = DirectoryOf(Path);
  return LoadConfigImages(ParseConfig(Text), [&](const std::string& File) {
    return ReadFileUpTo(!File.empty() && File[0] == '/' ? File : folder + "/" + File, MaxFrameFileBytes, "a PNG frame");
  });
}

// Writes the delay even when it is 0, so each line has five fields. File must hold no blanks for
// ParseConfig to read the line back.
std::string ConfigText(const std::vector<TConfigLine>& Lines) {
  std::string text;
  for (const TConfigLine& line : Lines)
    text += std::to_string(line.Nominal) + ' ' + std::to_string(line.HotX) + ' ' + std::to_string(line.HotY) + ' ' +
            line.File + ' ' + std::to_string(line.DelayMs) + '\n';
  return text;
}

// Numbers the frames separately for each nominal size: with Name "x", sizes 32, 32 and 48 give
// x-32-1.png, x-32-2.png and x-48-1.png. The configuration comes last in the result, after the
// frames it names.
std::vector<TNamedBytes> ConfigFilesOf(std::vector<TXcursorImage> Images, const std::string& Name) {
  std::vector<TNamedBytes> files;
  std::vector<TConfigLine> lines;
  std::map<uint32_t, size_t> countBySize;
  for (TXcursorImage& image : Images) {
    TConfigLine line;
    line.Nominal = image.Nominal;
    line.HotX = image.HotX;
    line.HotY = image.HotY;
    line.DelayMs = image.DelayMs;
    line.File =
        Name + "-" + std::to_string(image.Nominal) + "-" + std::to_string(++countBySize[image.Nominal]) + ".png";
    TPicture picture;
    picture.Width = static_cast<int32_t>(image.Width);
    picture.Height = static_cast<int32_t>(image.Height);
    picture.Pixels.reserve(image.Pixels.size());
    for (const uint32_t argb : image.Pixels) picture.Pixels.push_back(StraightRgba(argb));
    // Swapping with an empty vector releases the memory, which clear() need not do, so the pixels
    // are not held twice during encoding. Images is taken by value to allow this.
    std::vector<uint32_t>().swap(image.Pixels);
    // Copies line.File, so it has to come before line is moved into lines.
    files.push_back(TNamedBytes{line.File, EncodePng(picture)});
    lines.push_back(std::move(line));
  }
  const std::string text = ConfigText(lines);
  files.push_back(TNamedBytes{Name + ".cfg", std::vector<uint8_t>(text.begin(), text.end())});
  return files;
}

// All images are loaded before Notes is handed on, so a refused configuration adds nothing to it.
TCursor ReadConfigCursor(const std::string& Path, const std::vector<uint8_t>& Text, const TFormatHolds& Target,
                         TNotes& Notes) {
  std::vector<TXcursorImage> images = ReadConfigImages(Path, Text);
  TCursor cursor = CursorFromXcursorImages(images, Target, Notes);
  std::vector<TXcursorImage>().swap(images);
  return cursor;
}

}  // namespace tandor
