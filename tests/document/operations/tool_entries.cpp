#include "tool_entries.h"

#include <cctype>

#include "tests/document/test_support.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor::testing {

const std::vector<TKindCase>& EveryKind() {
  static const std::vector<TKindCase> kinds = {
      {"Bits1", TKind::Bits1},   {"Bits4", TKind::Bits4},   {"Bits8", TKind::Bits8},
      {"Bits16", TKind::Bits16}, {"Bits24", TKind::Bits24}, {"Bits32", TKind::Bits32},
      {"Bits32ZeroAlpha", TKind::Bits32ZeroAlpha},          {"Png", TKind::Png},
  };
  return kinds;
}

void AddEntryOfKind(TCursorData& Document, TKind Kind, int32_t Side) {
  fixtures::EntrySpec spec;
  spec.Width = spec.Height = static_cast<uint8_t>(Side);
  spec.Value = [](int, int) { return 0u; };
  spec.Masked = [](int, int) { return true; };
  switch (Kind) {
    case TKind::Bits1:
      Document.AddEntry(TCursorEntry::Blank(&Document, Side, 1));
      return;
    case TKind::Bits4:
      Document.AddEntry(TCursorEntry::Blank(&Document, Side, 4));
      return;
    case TKind::Bits8:
      Document.AddEntry(TCursorEntry::Blank(&Document, Side, 8));
      return;
    case TKind::Bits32:
      Document.AddEntry(TCursorEntry::Blank(&Document, Side, 32));
      return;
    case TKind::Bits16:
      spec.BitCount = 16;
      break;
    case TKind::Bits24:
      spec.BitCount = 24;
      break;
    case TKind::Bits32ZeroAlpha:
      spec.BitCount = 32;
      break;
    case TKind::Png:
      spec.BitCount = 32;
      spec.Png = fixtures::BuildPng(Side, Side, [](int, int) { return 0u; });
      break;
  }
  LoadBytes(Document, fixtures::BuildCursorFile({spec}));
}

namespace {

struct TLetter {
  char Letter;
  TRgba Color;
};
constexpr TLetter Letters[] = {
    {'K', {0, 0, 0, 255}},       {'R', {255, 0, 0, 255}},   {'G', {0, 255, 0, 255}},   {'B', {0, 0, 255, 255}},
    {'Y', {255, 255, 0, 255}},   {'W', {255, 255, 255, 255}},
};

}  // namespace

TRgba ColorOfLetter(char Letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(Letter)));
  for (const TLetter& l : Letters)
    if (l.Letter == upper) return l.Color;
  return TRgba{};
}

TPicture PictureOf(const std::vector<std::string>& Rows) {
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
      const bool isXor = !Picture.Xor.empty() && Picture.IsXor(x, y);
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
      const TPaintMode mode = std::islower(static_cast<unsigned char>(letter)) ? TPaintMode::Masked : TPaintMode::Opaque;
      Entry.Store(static_cast<int32_t>(x), static_cast<int32_t>(y), Entry.ValueFor(ColorOfLetter(letter), mode));
    }
}

}  // namespace tandor::testing
