// Flips, quarter turns and shifts of a grid: what each undoes, and the
// refusal to turn an entry that is not square.
#include <gtest/gtest.h>

#include "document/errors.h"
#include "document/operations/transforms.h"

namespace tandor {
namespace {

// Each pixel's value is its own index, so no two are alike and any misplaced one shows. The second
// member is set on every third pixel, to check that it travels along with the value.
TPixelGrid Numbered(int32_t W, int32_t H) {
  TPixelGrid grid(W, H);
  for (size_t i = 0; i < grid.Values.size(); ++i) grid.Values[i] = TPixelValue{static_cast<uint32_t>(i), i % 3 == 0};
  return grid;
}

// Applies Steps from left to right. Grid is taken by value, so the caller's grid stays as it was
// for the comparison.
TPixelGrid Apply(TPixelGrid Grid, std::initializer_list<TTransform> Steps) {
  for (TTransform t : Steps) Grid = Transformed(Grid, t);
  return Grid;
}

TEST(Transforms, EachIsUndoneByItsOpposite) {
  using T = TTransform;
  const TPixelGrid square = Numbered(7, 7);
  const TPixelGrid wide = Numbered(5, 3);
  EXPECT_EQ(Apply(square, {T::RotateLeft, T::RotateRight}), square);
  EXPECT_EQ(Apply(square, {T::RotateRight, T::RotateRight, T::RotateRight, T::RotateRight}), square);
  // Two quarter turns make a half turn, which is the same as flipping both ways.
  EXPECT_EQ(Apply(square, {T::RotateRight, T::RotateRight}), Apply(square, {T::FlipHorizontal, T::FlipVertical}));
  EXPECT_EQ(Apply(wide, {T::FlipHorizontal, T::FlipHorizontal}), wide);
  EXPECT_EQ(Apply(wide, {T::FlipVertical, T::FlipVertical}), wide);
  EXPECT_EQ(Apply(wide, {T::ShiftLeft, T::ShiftRight}), wide);
  EXPECT_EQ(Apply(wide, {T::ShiftUp, T::ShiftDown}), wide);
  // As shifts wrap around, a full circle takes as many steps as there are columns, 5 here, or
  // rows, 3 below.
  EXPECT_EQ(Apply(wide, {T::ShiftRight, T::ShiftRight, T::ShiftRight, T::ShiftRight, T::ShiftRight}), wide);
  EXPECT_EQ(Apply(wide, {T::ShiftDown, T::ShiftDown, T::ShiftDown}), wide);
}

TEST(Transforms, OnePixelAndOneRowEntries) {
  const TPixelGrid one = Numbered(1, 1);
  for (TTransform t : {TTransform::FlipHorizontal, TTransform::RotateLeft, TTransform::ShiftDown})
    EXPECT_EQ(Transformed(one, t), one);
  const TPixelGrid row = Numbered(4, 1);
  EXPECT_EQ(Transformed(row, TTransform::ShiftUp), row);
  // The last pixel, in column 3, comes round to column 0.
  EXPECT_EQ(Transformed(row, TTransform::ShiftRight).At(0, 0), row.At(3, 0));
}

TEST(Transforms, QuarterTurnOfANonSquareEntryIsRefused) {
  for (TTransform t : {TTransform::RotateLeft, TTransform::RotateRight}) {
    try {
      Transformed(Numbered(5, 3), t);
      // Reached only if nothing was thrown. The expected text also fixes the order of the sizes,
      // width before height.
      ADD_FAILURE() << "no error";
    } catch (const ENotSquareError& error) {
      EXPECT_STREQ(error.what(), "Only square entries can be turned a quarter turn; this one is 5 x 3 pixels");
    }
  }
}

}  // namespace
}  // namespace tandor
