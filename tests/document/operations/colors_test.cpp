// The colour rules of each entry kind: what painting a straight RGBA colour
// stores (nearest palette colour, exact RGBA, opaque colour, transparent,
// XOR), and what the eyedropper takes back from a pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/operations/colors.h"
#include "tool_entries.h"

namespace tandor {
namespace {

using testing::AddEntryOfKind;
using testing::TKind;

constexpr TPaintMode Opaque = TPaintMode::Opaque;
constexpr TPaintMode Masked = TPaintMode::Masked;
constexpr TRgba Transparent{0, 0, 0, 0};
constexpr TRgba Red{255, 0, 0, 255};

struct TColorCase {
  const char* Name;
  TKind Kind;
  TRgba Color;
  TPaintMode Mode;
  TRgba Shown;           // the pixel painted, as the entry's picture shows it
  bool Xor;              // shown as an XOR pixel
  int32_t PaletteIndex;  // stored palette index; -1 on entries without a palette
};

const TColorCase ColorCases[] = {
    {"PaletteExact", TKind::Bits4, Red, Opaque, Red, false, 9},
    {"PaletteNearest", TKind::Bits4, {250, 10, 5, 255}, Opaque, Red, false, 9},
    // (64, 0, 0) lies as far from black (index 0) as from maroon (index 1).
    {"PaletteTieTakesLowestIndex", TKind::Bits4, {64, 0, 0, 255}, Opaque, {0, 0, 0, 255}, false, 0},
    {"PaletteAlphaAboveZeroIsOpaque", TKind::Bits4, {255, 0, 0, 1}, Opaque, Red, false, 9},
    {"PaletteAlphaZeroErases", TKind::Bits4, {255, 0, 0, 0}, Opaque, Transparent, false, 0},
    {"PaletteXor", TKind::Bits4, {250, 10, 5, 255}, Masked, Red, true, 9},
    {"PaletteBlackXorIsTransparent", TKind::Bits4, {0, 0, 0, 255}, Masked, Transparent, false, 0},
    {"Palette256Nearest", TKind::Bits8, {200, 200, 200, 255}, Opaque, {192, 192, 192, 255}, false, 7},
    // Black is index 0 and every unused index past the standard colours.
    {"Palette256ManyBlacks", TKind::Bits8, {10, 10, 10, 255}, Opaque, {0, 0, 0, 255}, false, 0},
    {"MonochromeNearestWhite", TKind::Bits1, {200, 200, 100, 255}, Opaque, {255, 255, 255, 255}, false, 1},
    {"MonochromeNearestBlack", TKind::Bits1, {200, 50, 50, 255}, Opaque, {0, 0, 0, 255}, false, 0},
    {"AlphaExact", TKind::Bits32, {10, 20, 30, 40}, Opaque, {10, 20, 30, 40}, false, -1},
    {"AlphaZeroErases", TKind::Bits32, {10, 20, 30, 0}, Opaque, Transparent, false, -1},
    {"AlphaHasNoXor", TKind::Bits32, Red, Masked, Transparent, false, -1},
    {"PngExact", TKind::Png, {10, 20, 30, 40}, Opaque, {10, 20, 30, 40}, false, -1},
    {"PngAlphaZeroErases", TKind::Png, {10, 20, 30, 0}, Opaque, Transparent, false, -1},
    {"PngHasNoXor", TKind::Png, Red, Masked, Transparent, false, -1},
    {"TrueColorAlphaAboveZeroIsOpaque", TKind::Bits24, {10, 20, 30, 40}, Opaque, {10, 20, 30, 255}, false, -1},
    {"TrueColorAlphaZeroErases", TKind::Bits24, {10, 20, 30, 0}, Opaque, Transparent, false, -1},
    {"TrueColorXor", TKind::Bits24, Red, Masked, Red, true, -1},
    {"TrueColorBlackXorIsTransparent", TKind::Bits24, {0, 0, 0, 9}, Masked, Transparent, false, -1},
    // Five bits a channel: 128 is stored as 16 of 31, shown as 132.
    {"HighColorRounds", TKind::Bits16, {255, 128, 0, 7}, Opaque, {255, 132, 0, 255}, false, -1},
    {"HighColorAlphaZeroErases", TKind::Bits16, {255, 128, 0, 0}, Opaque, Transparent, false, -1},
    {"ZeroAlphaIsOpaque", TKind::Bits32ZeroAlpha, {10, 20, 30, 40}, Opaque, {10, 20, 30, 255}, false, -1},
    {"ZeroAlphaXor", TKind::Bits32ZeroAlpha, Red, Masked, Red, true, -1},
    {"ZeroAlphaErases", TKind::Bits32ZeroAlpha, {10, 20, 30, 0}, Opaque, Transparent, false, -1},
};

class ColorRules : public ::testing::TestWithParam<TColorCase> {};

TEST_P(ColorRules, PaintStoresTheKindsColourAndTheEyedropperTakesItBack) {
  const TColorCase& c = GetParam();
  TCursorData document;
  // A pixel painted red first, so that painting transparent changes it.
  AddEntryOfKind(document, c.Kind, std::vector<std::string>{"RR", "RR"});
  TCursorEntry& entry = document.GetEntry(0);
  const TRgba beside = PickColor(entry, 0, 0).Color;
  entry.Store(1, 0, ColorFor(entry, c.Color, c.Mode));

  const TPickedColor picked = PickColor(entry, 1, 0);
  EXPECT_EQ(picked.Color, c.Shown);
  EXPECT_EQ(picked.Xor, c.Xor);
  EXPECT_EQ(picked.PaletteIndex, c.PaletteIndex);
  // The picture, the one every view is made from, shows the same.
  const TPicture picture = entry.Picture();
  EXPECT_EQ(picture.At(1, 0), c.Shown);
  EXPECT_EQ(picture.IsXor(1, 0), c.Xor);
  // The pixels beside it are left as they were.
  EXPECT_EQ(PickColor(entry, 0, 0).Color, beside);
  EXPECT_EQ(PickColor(entry, 1, 1).Color, beside);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ColorRules, ::testing::ValuesIn(ColorCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

class Eyedropper : public ::testing::TestWithParam<testing::TKindCase> {};

// Painting the colour picked from a pixel (in XOR mode for an XOR pixel)
// stores that very pixel again, on every kind.
TEST_P(Eyedropper, PaintingThePickedColourGivesThePixelBack) {
  TCursorData document;
  AddEntryOfKind(document, GetParam().Kind, std::vector<std::string>{"RK.W", "bGyB", "..Wr", "YkB."});
  const TCursorEntry& entry = document.GetEntry(0);
  for (int32_t y = 0; y < entry.Height(); ++y)
    for (int32_t x = 0; x < entry.Width(); ++x) {
      const TPickedColor picked = PickColor(entry, x, y);
      const TPixelValue again = ColorFor(entry, picked.Color, picked.Xor ? Masked : Opaque);
      EXPECT_EQ(again, entry.Image().ValueAt(x, y)) << x << ", " << y;
    }
  EXPECT_EQ(PickColor(entry, -1, 0).Color, Transparent);
  EXPECT_EQ(PickColor(entry, 0, 4).Color, Transparent);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Eyedropper, ::testing::ValuesIn(testing::EveryKind()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor
