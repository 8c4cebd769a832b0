/*
 * Builds the cursor entries that the tool tests paint on and translates between pictures and rows
 * of letters. AddEntryOfKind either makes a blank entry or loads one from file bytes built in
 * memory, then lets Draw paint the letters through the entry's own ValueFor and Store. PNG entries
 * take another path: PictureOf turns the letters into pixels, which are encoded with an extra text
 * chunk and loaded with no painting afterwards. RowsOf goes the opposite way, so a test can
 * compare an entry's picture with the letters it expects.
 */
#include "tool_entries.h"

#include <cctype>

#include "tests/document/test_support.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor::testing {

namespace {

// CRC-32 of PNG chunks (PNG standard, ISO/IEC 15948, annex D).
uint32_t PngCrc(const uint8_t* Bytes, size_t Size) {
  // The register starts as all ones and is inverted at the end; both are part of the PNG checksum,
  // as is taking the bits lowest first.
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < Size; ++i) {
    crc ^= Bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

// Png with a tEXt chunk before its IEND chunk (the last 12 bytes), which an
// encoder of its pixels would not write: a stream kept byte for byte shows.
std::vector<uint8_t> WithTextChunk(std::vector<uint8_t> Png) {
  // The zero byte that parts keyword and text is added as a character, since inside a literal it
  // would end the string. The length is 7 + 1 + 12 = 20.
  const std::string text = std::string("Comment") + '\0' + "made by hand";
  // The length comes first, in four bytes with the highest first. Only the last one is filled in,
  // so the text must stay below 256 bytes.
  std::vector<uint8_t> chunk = {0, 0, 0, static_cast<uint8_t>(text.size()), 't', 'E', 'X', 't'};
  chunk.insert(chunk.end(), text.begin(), text.end());
  // The checksum covers the chunk's type and data but not its length, hence the 4 bytes skipped.
  const uint32_t crc = PngCrc(chunk.data() + 4, chunk.size() - 4);
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(crc >> shift));
  Png.insert(Png.end() - 12, chunk.begin(), chunk.end());
  return Png;
}

}  // namespace

const std::vector<TKindCase>& EveryKind() {
  static const std::vector<TKindCase> kinds = {
      {"Bits1", TKind::Bits1},
      {"Bits4", TKind::Bits4},
      {"Bits8", TKind::Bits8},
      {"Bits16", TKind::Bits16},
      {"Bits24", TKind::Bits24},
      {"Bits32", TKind::Bits32},
      {"Bits32ZeroAlpha", TKind::Bits32ZeroAlpha},
      {"Png", TKind::Png},
  };
  return kinds;
}

namespace {

struct TLetter {
  char Letter;
  TRgba Color;
};
constexpr TLetter Letters[] = {
    {'K', {0, 0, 0, 255}},   {'R', {255, 0, 0, 255}},   {'G', {0, 255, 0, 255}},
    {'B', {0, 0, 255, 255}}, {'Y', {255, 255, 0, 255}}, {'W', {255, 255, 255, 255}},
};

}  // namespace

TRgba ColorOfLetter(char Letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(Letter)));
  for (const TLetter& l : Letters)
    if (l.Letter == upper) return l.Color;
  // Reached for '.', and also for any character missing from Letters, so a mistyped letter becomes
  // a transparent pixel rather than an error.
  return TRgba{};
}

TPicture PictureOf(const std::vector<std::string>& Rows) {
  // The first row sets the width, so every other row must be at least as long. No rows give a 0 x
  // 0 picture.
  TPicture picture(static_cast<int32_t>(Rows.empty() ? 0 : Rows[0].size()), static_cast<int32_t>(Rows.size()));
  for (int32_t y = 0; y < picture.Height; ++y)
    for (int32_t x = 0; x < picture.Width; ++x) {
      const char letter = Rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      picture.At(x, y) = ColorOfLetter(letter);
      picture.Xor[picture.IndexOf(x, y)] = std::islower(static_cast<unsigned char>(letter)) ? 1 : 0;
    }
  return picture;
}

std::vector<std::string> RowsOf(const TPicture& Picture) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < Picture.Height; ++y) {
    std::string row;
    for (int32_t x = 0; x < Picture.Width; ++x) {
      const TRgba c = Picture.At(x, y);
      // A picture may come without XOR flags, as ResolveXor returns it; its pixels then count as
      // ordinary ones.
      const bool isXor = !Picture.Xor.empty() && Picture.IsXor(x, y);
      // This is the answer when no letter matches. Any colour of alpha 0 reads as '.', whatever
      // its other parts, because the letters' colours are all opaque.
      char letter = c.A == 0 ? '.' : '?';
      for (const TLetter& l : Letters)
        if (c == l.Color) letter = isXor ? static_cast<char>(std::tolower(l.Letter)) : l.Letter;
      row += letter;
    }
    rows.push_back(row);
  }
  return rows;
}

void Draw(TCursorEntry& Entry, const std::vector<std::string>& Rows) {
  for (size_t y = 0; y < Rows.size(); ++y)
    for (size_t x = 0; x < Rows[y].size(); ++x) {
      const char letter = Rows[y][x];
      if (letter == ' ') continue;
      const TPaintMode mode =
          std::islower(static_cast<unsigned char>(letter)) ? TPaintMode::Masked : TPaintMode::Opaque;
      Entry.Store(static_cast<int32_t>(x), static_cast<int32_t>(y), Entry.ValueFor(ColorOfLetter(letter), mode));
    }
}

void AddEntryOfKind(TCursorData& Document, TKind Kind, int32_t Side) {
  AddEntryOfKind(Document, Kind, std::vector<std::string>(static_cast<size_t>(Side), std::string(Side, '.')));
}

void AddEntryOfKind(TCursorData& Document, TKind Kind, const std::vector<std::string>& Rows) {
  const int32_t side = static_cast<int32_t>(Rows.size());
  fixtures::EntrySpec spec;
  spec.Width = spec.Height = static_cast<uint8_t>(side);
  // Zero pixels under a full mask make the entry transparent before Draw. For Bits32ZeroAlpha they
  // also leave every alpha at 0, which sets it apart from Bits32.
  spec.Value = [](int, int) { return 0u; };
  spec.Masked = [](int, int) { return true; };
  switch (Kind) {
    case TKind::Bits1:
    case TKind::Bits4:
    case TKind::Bits8:
    case TKind::Bits32: {
      const uint16_t bits = Kind == TKind::Bits1 ? 1 : Kind == TKind::Bits4 ? 4 : Kind == TKind::Bits8 ? 8 : 32;
      Document.AddEntry(TCursorEntry::Blank(&Document, side, bits));
      break;
    }
    case TKind::Bits16:
    case TKind::Bits24:
    case TKind::Bits32ZeroAlpha:
      spec.BitCount = Kind == TKind::Bits16 ? 16 : Kind == TKind::Bits24 ? 24 : 32;
      LoadBytes(Document, fixtures::BuildCursorFile({spec}));
      break;
    case TKind::Png: {
      // The stream holds the picture as read, so that it is never encoded
      // by this program unless painted.
      const TPicture picture = PictureOf(Rows);
      spec.BitCount = 32;
      spec.Png = WithTextChunk(fixtures::BuildPng(side, side, [&picture](int X, int Y) {
        // XOR pixels are written as transparent. The value packs red in the lowest byte and alpha
        // in the highest, so opaque red is 0xFF0000FF.
        const TRgba c = picture.IsXor(X, Y) ? TRgba{} : picture.At(X, Y);
        return uint32_t{c.R} | uint32_t{c.G} << 8 | uint32_t{c.B} << 16 | uint32_t{c.A} << 24;
      }));
      LoadBytes(Document, fixtures::BuildCursorFile({spec}));
      // Leaves before Draw, since painting would have the stream encoded anew and lose the text
      // chunk.
      return;
    }
  }
  Draw(Document.GetEntry(0), Rows);
}

}  // namespace tandor::testing
