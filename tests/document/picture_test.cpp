// The rules that every view and export of a picture shares: the XOR pixel
// rule and premultiplication (the editor's display colour:
// tests/render/display_colors_test.cpp).
#include <gtest/gtest.h>

#include "document/picture.h"

namespace tandor {
namespace {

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

// round(c a / 255), halves rounding up.
TEST(Premultiplication, RoundsToTheNearest) {
  struct Case {
    uint8_t C, A, Expected;
  };
  for (const Case c : {Case{255, 255, 255}, Case{255, 0, 0}, Case{0, 200, 0}, Case{255, 128, 128}, Case{16, 128, 8},
                       Case{1, 128, 1}, Case{1, 127, 0}, Case{100, 51, 20}})
    EXPECT_EQ(Premultiply(c.C, c.A), c.Expected) << int(c.C) << " " << int(c.A);
}

}  // namespace
}  // namespace tandor
