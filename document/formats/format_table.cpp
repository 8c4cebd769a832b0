#include "document/formats/format_table.h"

#include <algorithm>
#include <cstring>

#include "document/formats/ani_format.h"
#include "document/formats/records.h"
#include "document/stream_window.h"

namespace tandor {

namespace {

constexpr uint8_t PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr char RiffTag[] = {'R', 'I', 'F', 'F'};
constexpr char XcursorMagic[] = {'X', 'c', 'u', 'r'};
constexpr char BmpTag[] = {'B', 'M'};
// A BMP file header is 14 bytes; a shorter "BM" start is not told as one.
constexpr size_t BmpFileHeaderBytes = 14;
// The RIFF header: "RIFF", the size, then the form ("ACON", "WAVE", ...).
constexpr size_t RiffFormAt = 8;
constexpr size_t RiffHeaderBytes = 12;

bool LooksLikePng(const uint8_t* Bytes, size_t) { return std::memcmp(Bytes, PngSignature, sizeof PngSignature) == 0; }
bool LooksLikeRiff(const uint8_t* Bytes, size_t) { return std::memcmp(Bytes, RiffTag, sizeof RiffTag) == 0; }
bool LooksLikeXcursorFile(const uint8_t* Bytes, size_t) {
  return std::memcmp(Bytes, XcursorMagic, sizeof XcursorMagic) == 0;
}
bool LooksLikeBmp(const uint8_t* Bytes, size_t) { return std::memcmp(Bytes, BmpTag, sizeof BmpTag) == 0; }

// A cursor or icon file header: reserved 0, type 1 or 2 (an entry count of
// 0 is left to the reader to refuse, with its own message).
bool LooksLikeCursorFile(const uint8_t* Bytes, size_t) {
  const TCursorFileHeader header = ReadFileHeader(Bytes);
  return header.Reserved == 0 && (header.ImageType == static_cast<uint16_t>(TImageType::Icon) ||
                                  header.ImageType == static_cast<uint16_t>(TImageType::Cursor));
}

// Printable text: UTF-8 or ASCII with the usual white space, no control
// characters (a byte order mark counts as text).
bool LooksLikeText(const uint8_t* Bytes, size_t Size) {
  return std::all_of(Bytes, Bytes + Size, [](uint8_t c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; }) &&
         !std::any_of(Bytes, Bytes + Size, [](uint8_t c) { return c == 0x7F; });
}

}  // namespace

const std::vector<TFormat>& FormatTable() {
  // RIFF 'ACON' before any other RIFF; text last, since it says only what
  // the bytes are not.
  static const std::vector<TFormat> table = {
      {TFileKind::Png, sizeof PngSignature, LooksLikePng, "a PNG image"},
      {TFileKind::Ani, RiffHeaderBytes, LooksLikeAni, "an animated cursor"},
      {TFileKind::OtherRiff, sizeof RiffTag, LooksLikeRiff, "a RIFF file"},
      {TFileKind::Xcursor, sizeof XcursorMagic, LooksLikeXcursorFile, "an X cursor (Xcursor)"},
      {TFileKind::Bmp, BmpFileHeaderBytes, LooksLikeBmp, "a BMP image"},
      {TFileKind::CursorOrIcon, TCursorFileHeader::Size, LooksLikeCursorFile, "a Windows cursor or icon"},
      {TFileKind::Text, 1, LooksLikeText, "a text file"},
  };
  return table;
}

TFileKind SniffKind(const uint8_t* Bytes, size_t Size) {
  if (Size == 0) return TFileKind::Empty;
  Size = std::min(Size, SniffBytes);
  for (const TFormat& format : FormatTable())
    if (Size >= format.NeededBytes && format.Sniff(Bytes, Size)) return format.Kind;
  return TFileKind::Unknown;
}

TFileKind DetectKind(TStream& In) {
  const std::vector<uint8_t> start = FirstBytes(In, SniffBytes);
  return SniffKind(start.data(), start.size());
}

std::string FileKindPhrase(TFileKind Kind, const uint8_t* Bytes, size_t Size) {
  if (Kind == TFileKind::Empty) return "empty";
  if (Kind == TFileKind::OtherRiff) {
    std::string form;
    for (size_t i = RiffFormAt; i < RiffHeaderBytes && i < Size; ++i)
      form += Bytes[i] >= 0x20 && Bytes[i] < 0x7F ? static_cast<char>(Bytes[i]) : '?';
    return form.size() == 4 ? "a RIFF '" + form + "' file, not an animated cursor" : "a RIFF file cut short";
  }
  for (const TFormat& format : FormatTable())
    if (format.Kind == Kind) return format.Phrase;
  return "of an unknown kind";
}

std::string NotOpenedMessage(const std::string& Name, const uint8_t* Bytes, size_t Size) {
  return Name + " is " + FileKindPhrase(SniffKind(Bytes, Size), Bytes, Size) +
         "; tandor opens Windows cursors and icons (.cur, .ico) and animated cursors (.ani)";
}

}  // namespace tandor
