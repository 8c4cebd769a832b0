/*
 * Recognises a file by its leading bytes and words the answer for the user. SniffFileKind runs its
 * tests in a fixed order and the first match wins, so the order is part of the result.
 * NotOpenedMessage passes that kind, with the same bytes, to FileKindPhrase, which reads the bytes
 * again only to name a RIFF file's form.
 */
#include "document/file_kind.h"

#include <algorithm>
#include <cstring>

#include "document/ani_format.h"
#include "document/records.h"

namespace tandor {

namespace {

constexpr uint8_t PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t RiffFormAt = 8;
constexpr size_t RiffHeaderBytes = 12;

// The length is compared first, so memcmp does not read past a short buffer.
bool StartsWith(const uint8_t* Bytes, size_t Size, const void* Prefix, size_t Length) {
  return Size >= Length && std::memcmp(Bytes, Prefix, Length) == 0;
}

// A cursor or icon file header: reserved 0, type 1 or 2, at least one entry.
bool LooksLikeCursorFile(const uint8_t* Bytes, size_t Size) {
  if (Size < TCursorFileHeader::Size) return false;
  const TCursorFileHeader header = ReadFileHeader(Bytes);
  return header.Reserved == 0 &&
         (header.ImageType == static_cast<uint16_t>(TImageType::Icon) ||
          header.ImageType == static_cast<uint16_t>(TImageType::Cursor)) &&
         header.EntryCount != 0;
}

// Printable text: UTF-8 or ASCII with the usual white space, no control
// characters (a byte order mark counts as text).
bool LooksLikeText(const uint8_t* Bytes, size_t Size) {
  // Bytes of 0x80 and above pass, which lets UTF-8 sequences and a byte order mark through without
  // decoding them.
  return std::all_of(Bytes, Bytes + Size, [](uint8_t c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; }) &&
         !std::any_of(Bytes, Bytes + Size, [](uint8_t c) { return c == 0x7F; });
}

}  // namespace

TFileKind SniffFileKind(const uint8_t* Bytes, size_t Size) {
  if (Size == 0) return TFileKind::Empty;
  if (StartsWith(Bytes, Size, PngSignature, sizeof PngSignature)) return TFileKind::Png;
  // An animated cursor is itself a RIFF file, so this test must precede the general RIFF one.
  if (LooksLikeAni(Bytes, Size)) return TFileKind::Ani;
  if (StartsWith(Bytes, Size, "RIFF", 4)) return TFileKind::OtherRiff;
  if (StartsWith(Bytes, Size, "Xcur", 4)) return TFileKind::Xcursor;
  // The letters BM alone could begin a text: the three bytes "BMW" fail the size test and end up
  // as Text.
  if (StartsWith(Bytes, Size, "BM", 2) && Size >= 14) return TFileKind::Bmp;
  if (LooksLikeCursorFile(Bytes, Size)) return TFileKind::CursorOrIcon;
  if (LooksLikeText(Bytes, std::min(Size, SniffBytes))) return TFileKind::Text;
  return TFileKind::Unknown;
}

std::string FileKindPhrase(TFileKind Kind, const uint8_t* Bytes, size_t Size) {
  switch (Kind) {
    case TFileKind::Empty:
      return "empty";
    case TFileKind::CursorOrIcon:
      return "a Windows cursor or icon";
    case TFileKind::Ani:
      return "an animated cursor";
    case TFileKind::Png:
      return "a PNG image";
    case TFileKind::Bmp:
      return "a BMP image";
    case TFileKind::Xcursor:
      return "an X cursor (Xcursor)";
    case TFileKind::OtherRiff: {
      std::string form;
      // Stops at Size: with 10 bytes given, form gets two characters and the phrase becomes "a
      // RIFF file cut short".
      for (size_t i = RiffFormAt; i < RiffHeaderBytes && i < Size; ++i)
        form += Bytes[i] >= 0x20 && Bytes[i] < 0x7F ? static_cast<char>(Bytes[i]) : '?';
      return form.size() == 4 ? "a RIFF '" + form + "' file, not an animated cursor" : "a RIFF file cut short";
    }
    case TFileKind::Text:
      return "a text file";
    case TFileKind::Unknown:
      break;
  }
  return "of an unknown kind";
}

std::string NotOpenedMessage(const std::string& Name, const uint8_t* Bytes, size_t Size) {
  return Name + " is " + FileKindPhrase(SniffFileKind(Bytes, Size), Bytes, Size) +
         "; tandor opens Windows cursors and icons (.cur, .ico) and animated cursors (.ani)";
}

}  // namespace tandor
