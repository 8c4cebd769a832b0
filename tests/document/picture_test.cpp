// The rules that every view and export of a picture shares: the XOR pixel
// rule and premultiplication (the editor's display colour:
// tests/render/display_colors_test.cpp).
#include <gtest/gtest.h>

#include "document/picture.h"

namespace tandor {
namespace {

// The flagged pixel becomes 255 minus each part: 10, 200, 255 turn into 245, 55, 0. The second
// pixel has no flag and keeps its half alpha. The result carries no flags, so it cannot be
// inverted a second time.
TEST(Xor, BecomesTheInvertedColourOpaque) {
  TPicture picture(2, 1);
  picture.At(0, 0) = TRgba{10, 200, 255, 255};
  picture.Xor[0] = 1;
  picture.At(1, 0) = TRgba{10, 200, 255, 128};
  const TPicture resolved = ResolveXor(picture);
  EXPECT_EQ(resolved.At(0, 0), (TRgba{245, 55, 0, 255}));
  EXPECT_EQ(resolved.At(1, 0), (TRgba{10, 200, 255, 128}));
  EXPECT_TRUE(resolved.Xor.empty());
}

TEST(Premultiplication, OpaqueAndTransparent) {
  // Alpha is the highest byte, then red, green and blue: 10, 20, 30 are 0A, 14, 1E.
  EXPECT_EQ(PremultipliedArgb(TRgba{10, 20, 30, 255}), 0xFF0A141Eu);
  EXPECT_EQ(PremultipliedArgb(TRgba{10, 20, 30, 0}), 0u);
  EXPECT_EQ(StraightRgba(0xFF0A141Eu), (TRgba{10, 20, 30, 255}));
  // At alpha 0 no colour can be recovered, so all parts become 0 even where the colour bytes are
  // set.
  EXPECT_EQ(StraightRgba(0x00FFFFFFu), (TRgba{0, 0, 0, 0}));
}

TEST(Premultiplication, HalfAlphaRoundsToNearest) {
  // 255 x 128 / 255 = 128; 1 x 128 / 255 = 0.502 -> 1; 100 x 128 / 255 = 50.2 -> 50
  EXPECT_EQ(PremultipliedArgb(TRgba{255, 1, 100, 128}), 0x80800132u);
  // back: 128 x 255 / 128 = 255; 1 x 255 / 128 = 1.99 -> 2; 50 x 255 / 128 = 99.6 -> 100
  EXPECT_EQ(StraightRgba(0x80800132u), (TRgba{255, 2, 100, 128}));
}

// Red 255 at alpha 16 would come back as 255 x 255 / 16, about 4064, far beyond a byte.
TEST(Premultiplication, ColourAboveAlphaIsCapped) { EXPECT_EQ(StraightRgba(0x10FF0000u), (TRgba{255, 0, 0, 0x10})); }

// The first trip may change a colour, as 1 at alpha 128 comes back as 2, but 2 then stays 2. Alpha
// 0 is left out, as it keeps no colour.
TEST(Premultiplication, SecondRoundTripChangesNothing) {
  for (int a = 1; a < 256; ++a)
    for (int c = 0; c < 256; ++c) {
      const TRgba once = StraightRgba(PremultipliedArgb(TRgba{static_cast<uint8_t>(c), 0, 0, static_cast<uint8_t>(a)}));
      ASSERT_EQ(StraightRgba(PremultipliedArgb(once)), once) << c << " " << a;
      ASSERT_EQ(PremultipliedArgb(once),
                PremultipliedArgb(TRgba{static_cast<uint8_t>(c), 0, 0, static_cast<uint8_t>(a)}));
    }
}

// round(c a / 255), halves rounding up.
TEST(Premultiplication, RoundsToTheNearest) {
  struct Case {
    uint8_t C, A, Expected;
  };
  // The pair 1, 128 gives 0.502 and 1, 127 gives 0.498, so they lie on either side of the rounding
  // point.
  for (const Case c : {Case{255, 255, 255}, Case{255, 0, 0}, Case{0, 200, 0}, Case{255, 128, 128}, Case{16, 128, 8},
                       Case{1, 128, 1}, Case{1, 127, 0}, Case{100, 51, 20}})
    EXPECT_EQ(Premultiply(c.C, c.A), c.Expected) << int(c.C) << " " << int(c.A);
}

}  // namespace
}  // namespace tandor
