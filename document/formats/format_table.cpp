#include "document/formats/format_table.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "document/formats/ani_format.h"
#include "document/formats/config_format.h"
#include "document/formats/hyprcursor_format.h"
#include "document/formats/ico_format.h"
#include "document/formats/png_codec.h"
#include "document/formats/records.h"
#include "document/formats/svg_format.h"
#include "document/formats/xcursor_format.h"
#include "document/stream_window.h"

namespace tandor {

namespace {

constexpr char RiffTag[] = {'R', 'I', 'F', 'F'};
constexpr char BmpTag[] = {'B', 'M'};
// A BMP file header is 14 bytes; a shorter "BM" start is not told as one.
constexpr size_t BmpFileHeaderBytes = 14;
// The RIFF header: "RIFF", the size, then the form ("ACON", "WAVE", ...).
constexpr size_t RiffFormAt = 8;
constexpr size_t RiffHeaderBytes = 12;
// A PNG image's width and height reach 2^31 - 1 (the PNG rules).
constexpr int32_t LargestPngSide = std::numeric_limits<int32_t>::max();

// An SVG image is a drawing without a hotspot or sizes: it becomes a
// cursor through a recipe (document/cursor_recipe.h), not as a file of its own.
TCursor RefuseSvgAsCursor(const TFormatSource&, const TFormatHolds&, TNotes&) {
  throw EInputRefused("is an SVG image, which has no hotspot: it is rendered as a cursor with one given");
}

bool LooksLikeRiff(const uint8_t* Bytes, size_t) { return std::memcmp(Bytes, RiffTag, sizeof RiffTag) == 0; }
bool LooksLikeBmp(const uint8_t* Bytes, size_t) { return std::memcmp(Bytes, BmpTag, sizeof BmpTag) == 0; }

// A cursor or icon file header: reserved 0, type 1 or 2 (an entry count of
// 0 is left to the reader to refuse, with its own message).
bool LooksLikeCursorFile(const uint8_t* Bytes, size_t) {
  const TCursorFileHeader header = ReadFileHeader(Bytes);
  return header.Reserved == 0 && (header.ImageType == static_cast<uint16_t>(TImageType::Icon) ||
                                  header.ImageType == static_cast<uint16_t>(TImageType::Cursor));
}

// The whole text of a configuration read from In, at most MaxConfigBytes.
std::vector<uint8_t> ConfigTextIn(TStream& In) {
  return BytesAt(In, 0, static_cast<size_t>(std::min(In.Size(), MaxConfigBytes)));
}

// Printable text: UTF-8 or ASCII with the usual white space, no control
// characters (a byte order mark counts as text).
bool LooksLikeText(const uint8_t* Bytes, size_t Size) {
  return std::all_of(Bytes, Bytes + Size, [](uint8_t c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; }) &&
         !std::any_of(Bytes, Bytes + Size, [](uint8_t c) { return c == 0x7F; });
}

}  // namespace

const std::vector<TFormat>& FormatTable() {
  // What each format holds, in TFormatHolds' order: several sizes,
  // animation, nominal sizes apart from pixel sizes, a hotspot per size,
  // title and artist, other texts, the largest side, the format and its
  // texts as notes name them. The Windows formats hold entries of up to 256
  // pixels told apart by their pixel size; only an .ani has steps, a title
  // and an artist.
  constexpr TFormatHolds CursorFileHolds{
      true, false, false, true, false, false, MaxEntrySide, "a Windows cursor", "an .ani's title and artist"};
  constexpr TFormatHolds AniHolds{
      true, true, false, true, true, false, MaxEntrySide, "a Windows cursor", "an .ani's title and artist"};
  constexpr TFormatHolds XcursorHolds{
      true, true, true, true, true, true, static_cast<int32_t>(XcursorMaxSide), "an Xcursor file", "every comment"};
  constexpr TFormatHolds ConfigHolds{true,        true, true, true, false, false, MaxConfigSide, "a configuration",
                                     "no comment"};
  constexpr TFormatHolds PngHolds{false, false, false, false, false, false, LargestPngSide, "a PNG image", "no text"};
  // A hyprcursor shape: sizes and an animation, each image of its own
  // side, one hotspot scaled to every size, no text.
  constexpr TFormatHolds HyprHolds{true, true, false, false, false, false, MaxHyprSide, "a hyprcursor shape", "no text"};
  // An SVG is one picture, rendered at any size up to MaxSvgSide.
  constexpr TFormatHolds SvgHolds{false, false, false, false, false, false, MaxSvgSide, "an SVG image", "no text"};
  constexpr TFormatHolds NothingHeld{};
  // RIFF 'ACON' before any other RIFF; text last, since it says only what
  // the bytes are not. A configuration is told by its whole text, not by
  // its start.
  static const std::vector<TFormat> table = {
      {TFileKind::Png, sizeof PngSignature, StartsWithPngSignature, "a PNG image", PngHolds, nullptr, nullptr, nullptr,
       nullptr, TEditedAs::Nothing},
      {TFileKind::Ani, RiffHeaderBytes, LooksLikeAni, "an animated cursor", AniHolds,
       [](const TFormatSource& Source, const TFormatHolds&, TNotes& Notes) {
         return ReadAniCursor(Source.Stream, Notes);
       },
       WriteAniCursor, AniThumbnail, AniListing, TEditedAs::AnimatedCursor},
      {TFileKind::OtherRiff, sizeof RiffTag, LooksLikeRiff, "a RIFF file", NothingHeld, nullptr, nullptr, nullptr,
       nullptr, TEditedAs::Nothing},
      {TFileKind::Xcursor, sizeof XcursorMagic, LooksLikeXcursor, "an X cursor (Xcursor)", XcursorHolds,
       [](const TFormatSource& Source, const TFormatHolds& Target, TNotes& Notes) {
         return ReadXcursorCursor(Source.Stream, Target, Notes);
       },
       WriteXcursorCursor, XcursorThumbnail, XcursorListing, TEditedAs::XcursorFile},
      {TFileKind::Config, 0, nullptr, "an xcursorgen configuration", ConfigHolds,
       [](const TFormatSource& Source, const TFormatHolds& Target, TNotes& Notes) {
         return ReadConfigCursor(Source.Path, ConfigTextIn(Source.Stream), Target, Notes);
       },
       nullptr, nullptr, nullptr, TEditedAs::Nothing},
      {TFileKind::Hyprcursor, ZipSignatureBytes, LooksLikeShape, "a hyprcursor shape (.hlc)", HyprHolds,
       [](const TFormatSource& Source, const TFormatHolds& Target, TNotes& Notes) {
         return ReadHyprCursor(Source.Stream, Target, Notes);
       },
       WriteHyprCursor, nullptr, HyprListing, TEditedAs::Nothing},
      {TFileKind::Svg, SvgShortestStart, LooksLikeSvg, "an SVG image", SvgHolds, RefuseSvgAsCursor, nullptr, nullptr, nullptr,
       TEditedAs::Nothing},
      {TFileKind::Bmp, BmpFileHeaderBytes, LooksLikeBmp, "a BMP image", NothingHeld, nullptr, nullptr, nullptr, nullptr,
       TEditedAs::Nothing},
      {TFileKind::CursorOrIcon, TCursorFileHeader::Size, LooksLikeCursorFile, "a Windows cursor or icon",
       CursorFileHolds,
       [](const TFormatSource& Source, const TFormatHolds&, TNotes& Notes) {
         return ReadIcoCursor(Source.Stream, Notes);
       },
       WriteCurCursor, IcoThumbnail, [](TStream& In, TNotes& Notes) { return IcoListing(In, false, "", Notes); },
       TEditedAs::CursorFile},
      {TFileKind::Text, 1, LooksLikeText, "a text file", NothingHeld, nullptr, nullptr, nullptr, nullptr,
       TEditedAs::Nothing},
  };
  return table;
}

const TFormat* FormatOf(TFileKind Kind) {
  if (Kind == TFileKind::Unknown) Kind = TFileKind::CursorOrIcon;
  for (const TFormat& format : FormatTable())
    if (format.Kind == Kind) return &format;
  return nullptr;
}

TFileKind SniffKind(const uint8_t* Bytes, size_t Size) {
  if (Size == 0) return TFileKind::Empty;
  Size = std::min(Size, SniffBytes);
  for (const TFormat& format : FormatTable())
    if (format.Sniff != nullptr && Size >= format.NeededBytes && format.Sniff(Bytes, Size)) return format.Kind;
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
         "; tandor opens Windows cursors and icons (.cur, .ico), animated cursors (.ani) and X cursors (Xcursor)";
}

EInputRefused UnreadKindRefusal() {
  return EInputRefused("not a Windows cursor, icon, animated cursor or Xcursor file");
}

TCursor ReadCursor(TStream& In, const std::string& Path, const TFormatHolds& Target, TNotes& Notes) {
  const TFileKind kind = DetectKind(In);
  for (const TFormat& format : FormatTable())
    if (format.Kind == kind && format.Read != nullptr) return format.Read(TFormatSource{In, Path}, Target, Notes);
  throw UnreadKindRefusal();
}

}  // namespace tandor
