// The drawing rules, pixel by pixel, and the damage every operation leaves.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>

#include "platform/graphics.h"
#include "tests/platform/test_support.h"

namespace tandor {
namespace {

using test::clRed;
using test::Picture;
using test::Rows;

// Draws on small bitmaps and compares the result with rows of text, where '#' is black, 'o' is red
// and '.' is white. The DrawCase tables pass through Drawn into one parameterized test,
// CanvasDrawing; the tests after it cover symmetry, stretching, damage and the bitmap's own rules.
// TakeDamage hands over the touched area and clears it, so a damage test calls it once before
// drawing to drop the damage left by construction.
struct DrawCase {
  const char* Name;
  int Width;
  int Height;
  TBrushStyle BrushStyle;
  std::function<void(TCanvas&)> Draw;
  // One string for each row from the top, one character for each column, so a case needs Height
  // strings of Width characters.
  std::vector<std::string> Expected;
};

// On a white bitmap, with a black pen and a red brush.
std::string Drawn(const DrawCase& Case) {
  TBitmap bitmap(Case.Width, Case.Height);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Pen.Color = clBlack;
  canvas.Brush = TBrush{clRed, Case.BrushStyle};
  Case.Draw(canvas);
  return Picture(bitmap);
}

class CanvasDrawing : public ::testing::TestWithParam<DrawCase> {};

// Both sides are whole pictures in text form, so a failure prints the drawn and the expected
// picture together.
TEST_P(CanvasDrawing, GivesExactPixels) { EXPECT_EQ(Drawn(GetParam()), Rows(GetParam().Expected)); }

const TBrushStyle Solid = TBrushStyle::bsSolid;
const TBrushStyle Clear = TBrushStyle::bsClear;

// LineTo starts at the current position and leaves it at its own end point, so a further LineTo
// can carry on from there.
void Line(TCanvas& C, int X1, int Y1, int X2, int Y2) {
  C.MoveTo(X1, Y1);
  C.LineTo(X2, Y2);
}

// Right and bottom are exclusive: Rectangle(1, 1, 5, 4) covers columns 1 to 4 and rows 1 to 3,
// with an outline one pixel wide and only columns 2 and 3 of row 2 inside. Clipping hides parts of
// the outline but never moves it to the bitmap's edge, which is why the rectangle covering
// everything shows brush colour alone. Its width, INT_MAX - INT_MIN, does not fit an int, so plain
// int arithmetic would overflow.
const DrawCase RectangleCases[] = {
    {"OutlineOnFirstAndLastColumnAndRow",
     8,
     6,
     Solid,
     [](TCanvas& c) { c.Rectangle(1, 1, 5, 4); },
     {"........", ".####...", ".#oo#...", ".####...", "........", "........"}},
    {"ReversedCornersDrawTheSame",
     8,
     6,
     Solid,
     [](TCanvas& c) { c.Rectangle(5, 4, 1, 1); },
     {"........", ".####...", ".#oo#...", ".####...", "........", "........"}},
    {"ZeroWidthDrawsNothing",
     8,
     6,
     Solid,
     [](TCanvas& c) { c.Rectangle(2, 1, 2, 5); },
     {"........", "........", "........", "........", "........", "........"}},
    {"OneColumnIsAllOutline",
     8,
     6,
     Solid,
     [](TCanvas& c) { c.Rectangle(2, 1, 3, 4); },
     {"........", "..#.....", "..#.....", "..#.....", "........", "........"}},
    {"TwoByTwoIsAllOutline",
     8,
     6,
     Solid,
     [](TCanvas& c) { c.Rectangle(3, 2, 5, 4); },
     {"........", "........", "...##...", "...##...", "........", "........"}},
    {"ClippedAtTopLeft",
     8,
     6,
     Solid,
     [](TCanvas& c) { c.Rectangle(-2, -2, 3, 3); },
     {"oo#.....", "oo#.....", "###.....", "........", "........", "........"}},
    {"ClippedAtBottomRight",
     8,
     6,
     Solid,
     [](TCanvas& c) { c.Rectangle(6, 4, 10, 8); },
     {"........", "........", "........", "........", "......##", "......#o"}},
    {"ClearBrushKeepsTheInside",
     8,
     6,
     Clear,
     [](TCanvas& c) { c.Rectangle(1, 1, 5, 4); },
     {"........", ".####...", ".#..#...", ".####...", "........", "........"}},
    {"FarOutsideDrawsNothing",
     8,
     6,
     Solid,
     [](TCanvas& c) { c.Rectangle(100, 100, INT_MAX, INT_MAX); },
     {"........", "........", "........", "........", "........", "........"}},
    {"CoveringAllLeavesOnlyTheInside",
     4,
     3,
     Solid,
     [](TCanvas& c) { c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
     {"oooo", "oooo", "oooo"}},
    {"FillRectHasNoOutline",
     8,
     4,
     Solid,
     [](TCanvas& c) {
       // Only the brush is used. The same exclusive edges apply, so columns 1 to 3 and rows 1 and
       // 2 are filled.
       c.FillRect(TRect{1, 1, 4, 3});
     },
     {"........", ".ooo....", ".ooo....", "........"}},
    {"FillRectReversedIsEmpty",
     8,
     4,
     Solid,
     [](TCanvas& c) {
       // Rectangle swaps reversed corners, but FillRect takes them as an empty area.
       c.FillRect(TRect{4, 3, 1, 1});
     },
     {"........", "........", "........", "........"}},
    {"FillRectWithClearBrushDrawsNothing",
     8,
     4,
     Clear,
     [](TCanvas& c) {
       c.FillRect(TRect{1, 1, 4, 3});
     },
     {"........", "........", "........", "........"}},
    {"FillRectClipped",
     8,
     4,
     Solid,
     [](TCanvas& c) {
       // Clipping leaves columns 0 to 7 of rows 2 and 3.
       c.FillRect(TRect{-5, 2, 100, 100});
     },
     {"........", "........", "oooooooo", "oooooooo"}},
};

// The start pixel is drawn and the end pixel is not, so direction matters: from 1 to 5 covers
// columns 1 to 4, from 5 to 1 covers 5 down to 2. For the shallow line the row is x * 2 / 7
// rounded to nearest: column 1 gives 0.29, row 0; column 2 gives 0.57, row 1; column 6 gives 1.71,
// row 2. The huge lines must keep this exact path after clipping, with products far beyond 32
// bits.
const DrawCase LineCases[] = {
    {"HorizontalCoversStartNotEnd",
     8,
     3,
     Solid,
     [](TCanvas& c) { Line(c, 1, 1, 5, 1); },
     {"........", ".####...", "........"}},
    {"HorizontalLeftwards", 8, 3, Solid, [](TCanvas& c) { Line(c, 5, 1, 1, 1); }, {"........", "..####..", "........"}},
    {"Vertical",
     4,
     6,
     Solid,
     [](TCanvas& c) { Line(c, 2, 0, 2, 4); },
     {"..#.", "..#.", "..#.", "..#.", "....", "...."}},
    {"Diagonal",
     6,
     6,
     Solid,
     [](TCanvas& c) { Line(c, 0, 0, 4, 4); },
     {"#.....", ".#....", "..#...", "...#..", "......", "......"}},
    {"DiagonalUpwards",
     6,
     6,
     Solid,
     [](TCanvas& c) { Line(c, 5, 5, 1, 1); },
     {"......", "......", "..#...", "...#..", "....#.", ".....#"}},
    {"ShallowRoundsToNearestRow",
     8,
     3,
     Solid,
     [](TCanvas& c) { Line(c, 0, 0, 7, 2); },
     {"##......", "..####..", "......#."}},
    {"ClippedAtBothEnds", 8, 3, Solid, [](TCanvas& c) { Line(c, -3, 2, 10, 2); }, {"........", "........", "########"}},
    {"ClippedUpwards", 8, 3, Solid, [](TCanvas& c) { Line(c, 7, 2, 7, -10); }, {".......#", ".......#", ".......#"}},
    {"ZeroLengthDrawsNothing", 4, 4, Solid, [](TCanvas& c) { Line(c, 2, 2, 2, 2); }, {"....", "....", "....", "...."}},
    {"PolylineGoesOnFromTheLastEnd",
     8,
     5,
     Solid,
     [](TCanvas& c) {
       // This call stops short of (5, 1), and the next one starts there and draws it. A path of
       // several lines therefore has no gap at its corners.
       Line(c, 1, 1, 5, 1);
       c.LineTo(5, 4);
     },
     {"........", ".#####..", ".....#..", ".....#..", "........"}},
    {"HugeCoordinatesAreClipped",
     8,
     5,
     Solid,
     [](TCanvas& c) { Line(c, INT_MIN, 3, INT_MAX, 3); },
     {"........", "........", "........", "########", "........"}},
    {"HugeDiagonal",
     6,
     4,
     Solid,
     [](TCanvas& c) { Line(c, -1000000000, -1000000000, 1000000000, 1000000000); },
     {"#.....", ".#....", "..#...", "...#.."}},
};

// The ruler's triangle at zoom 10: (c - 5, 1), (c + 5, 1), (c, 6) with c = 10.
const DrawCase PolygonCases[] = {
    {"TriangleOutlineAndInside",
     21,
     8,
     Solid,
     [](TCanvas& c) {
       // The last point is joined back to the first, and the corner points themselves are drawn,
       // so the outline reaches column 15 and row 6. On row 2 the sloping edges stand at columns 6
       // and 14, leaving 7 to 13 for the brush.
       c.Polygon({{5, 1}, {15, 1}, {10, 6}});
     },
     {".....................", ".....###########.....", "......#ooooooo#......", ".......#ooooo#.......",
      "........#ooo#........", ".........#o#.........", "..........#..........", "....................."}},
    {"TriangleWithClearBrush",
     21,
     8,
     Clear,
     [](TCanvas& c) {
       c.Polygon({{5, 1}, {15, 1}, {10, 6}});
     },
     {".....................", ".....###########.....", "......#.......#......", ".......#.....#.......",
      "........#...#........", ".........#.#.........", "..........#..........", "....................."}},
    {"PointsInEitherOrder",
     21,
     8,
     Solid,
     [](TCanvas& c) {
       c.Polygon({{10, 6}, {15, 1}, {5, 1}});
     },
     {".....................", ".....###########.....", "......#ooooooo#......", ".......#ooooo#.......",
      "........#ooo#........", ".........#o#.........", "..........#..........", "....................."}},
    // Zoom 2: h = 1 on a ruler two pixels thick.
    {"SmallTriangleClippedByRuler",
     6,
     2,
     Solid,
     [](TCanvas& c) {
       // The lower point lies on row 2, just below a bitmap of two rows, so only the top edge from
       // column 2 to column 4 remains.
       c.Polygon({{2, 1}, {4, 1}, {3, 2}});
     },
     {"......", "..###."}},
    // Zoom 1: h = 0, the three points coincide.
    {"ThreeEqualPointsGiveOnePixel",
     5,
     3,
     Solid,
     [](TCanvas& c) {
       // A line of zero length draws nothing, but a polygon includes its corner points, so one
       // pixel must still appear.
       c.Polygon({{2, 1}, {2, 1}, {2, 1}});
     },
     {".....", "..#..", "....."}},
    {"ThreeEqualPointsOutsideGiveNothing",
     5,
     1,
     Solid,
     [](TCanvas& c) {
       c.Polygon({{2, 1}, {2, 1}, {2, 1}});
     },
     {"....."}},
    {"SquareOutlineIncludesRightAndBottomEdges",
     6,
     5,
     Solid,
     [](TCanvas& c) {
       // Corners at 1 and 4 give a side of four pixels. Rectangle(1, 0, 4, 3) would cover only
       // three by three, as its right and bottom edges are exclusive.
       c.Polygon({{1, 0}, {4, 0}, {4, 3}, {1, 3}});
     },
     {".####.", ".#oo#.", ".#oo#.", ".####.", "......"}},
    {"HugeTriangleFillsTheBitmap",
     4,
     3,
     Solid,
     [](TCanvas& c) {
       // No edge comes near the bitmap, so the brush alone shows. The top edge is exactly INT_MAX
       // long, which leaves no room for multiplying in an int.
       c.Polygon({{INT_MIN / 2, -1000000}, {INT_MAX / 2, -1000000}, {0, 1000000}});
     },
     {"oooo", "oooo", "oooo"}},
    {"EllipseOutlineAndInside",
     7,
     6,
     Solid,
     [](TCanvas& c) { c.Ellipse(0, 0, 5, 5); },
     {".###...", "#ooo#..", "#ooo#..", "#ooo#..", ".###...", "......."}},
};

// GoogleTest accepts only letters, digits and underscores in these names and no two alike within
// one instantiation, so the Name of a new case must keep to that.
std::string CaseName(const ::testing::TestParamInfo<DrawCase>& Info) { return Info.param.Name; }

INSTANTIATE_TEST_SUITE_P(Rectangles, CanvasDrawing, ::testing::ValuesIn(RectangleCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Lines, CanvasDrawing, ::testing::ValuesIn(LineCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Polygons, CanvasDrawing, ::testing::ValuesIn(PolygonCases), CaseName);

TEST(Ellipse, SeventeenPixelCircleIsSymmetricAndInsideItsBounds) {
  TBitmap bitmap(19, 19);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clRed;
  canvas.Ellipse(1, 1, 18, 18);
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < 19; ++x) {
      // The bounds 1 to 18 hold columns 1 to 17 with 9 in the middle, so the partner of x is 18 -
      // x. This mirror together with the swap of x and y below also implies the mirror from top to
      // bottom.
      EXPECT_EQ(bitmap.Pixel(x, y), bitmap.Pixel(18 - x, y)) << x << "," << y;
      EXPECT_EQ(bitmap.Pixel(x, y), bitmap.Pixel(y, x)) << x << "," << y;
      // The bitmap is one pixel larger than the bounds on every side, so anything drawn beyond
      // them shows in this border.
      if (x == 0 || y == 0 || x == 18 || y == 18) EXPECT_EQ(bitmap.Pixel(x, y), clWhite);
    }
  }
  EXPECT_EQ(bitmap.Pixel(9, 1), clBlack);  // top of the outline
  EXPECT_EQ(bitmap.Pixel(9, 2), clRed);    // just inside
  EXPECT_EQ(bitmap.Pixel(9, 9), clRed);    // centre
  EXPECT_EQ(bitmap.Pixel(1, 1), clWhite);  // corner of the bounds
}

// A source whose every pixel has its own colour.
TBitmap NumberedSource(int Width, int Height) {
  TBitmap source(Width, Height);
  // Column and row go into the colour itself, so a wrong pixel in a failure tells where it was
  // taken from. The uint8_t casts keep colours distinct for sides up to 256.
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) source.SetPixel(x, y, TColor{uint8_t(x), uint8_t(y), 7});
  return source;
}

// Source and destination are squares of these sides. The sizes in use enlarge by whole factors,
// copy one to one, and scale unevenly both up and down.
struct StretchCase {
  int SourceSide;
  int DestSide;
};

class StretchDrawing : public ::testing::TestWithParam<StretchCase> {};

// The source position is the destination position times the source side, divided by the
// destination side and rounded down. From 3 to 7, columns 0 to 6 take source columns 0, 0, 0, 1,
// 1, 2, 2; from 7 to 3 they take 0, 2, 4. The multiplication has to come first, because 32 / 320
// is already 0 in integers.
TEST_P(StretchDrawing, DestinationPixelTakesScaledSourcePixel) {
  const StretchCase c = GetParam();
  const TBitmap source = NumberedSource(c.SourceSide, c.SourceSide);
  TBitmap dest(c.DestSide, c.DestSide);
  dest.Canvas().StretchDraw(TRect{0, 0, c.DestSide, c.DestSide}, source);
  for (int y = 0; y < c.DestSide; ++y)
    for (int x = 0; x < c.DestSide; ++x)
      ASSERT_EQ(dest.Pixel(x, y), source.Pixel(x * c.SourceSide / c.DestSide, y * c.SourceSide / c.DestSide))
          << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, StretchDrawing,
                         ::testing::Values(StretchCase{32, 320}, StretchCase{32, 32}, StretchCase{32, 32 * 7},
                                           StretchCase{3, 7}, StretchCase{7, 3}),
                         [](const auto& Info) {
                           return "From" + std::to_string(Info.param.SourceSide) + "To" +
                                  std::to_string(Info.param.DestSide);
                         });

// These values are worked out by hand, so they do not depend on the formula used in the test
// above.
TEST(StretchDraw, ThirtyTwoToThreeHundredTwentyGivesTenByTenCells) {
  const TBitmap source = NumberedSource(32, 32);
  TBitmap dest(320, 320);
  dest.Canvas().StretchDraw(TRect{0, 0, 320, 320}, source);
  EXPECT_EQ(dest.Pixel(0, 0), source.Pixel(0, 0));
  EXPECT_EQ(dest.Pixel(9, 9), source.Pixel(0, 0));
  // Column 10 starts the second cell while row 9 is still in the first, which pins the cell border
  // to the exact pixel.
  EXPECT_EQ(dest.Pixel(10, 9), source.Pixel(1, 0));
  EXPECT_EQ(dest.Pixel(319, 319), source.Pixel(31, 31));
  EXPECT_EQ(dest.Pixel(310, 300), source.Pixel(31, 30));
}

TEST(StretchDraw, OffsetAndClippedDestination) {
  const TBitmap source = NumberedSource(2, 2);
  TBitmap dest(8, 8);
  dest.TakeDamage();
  // The first cell spans -5 to -1 in both directions and is cut away whole, so the visible part is
  // source pixel (1, 1). Counting from the clipped corner instead of from -5 would wrongly show
  // source pixel (0, 0) at the top left.
  dest.Canvas().StretchDraw(TRect{-5, -5, 5, 5}, source);  // cells of 5 x 5
  EXPECT_EQ(dest.Pixel(0, 0), source.Pixel(1, 1));
  EXPECT_EQ(dest.Pixel(4, 4), source.Pixel(1, 1));
  EXPECT_EQ(dest.Pixel(5, 5), clWhite);
  const TRect damage = dest.TakeDamage();
  EXPECT_EQ(damage.Left, 0);
  EXPECT_EQ(damage.Top, 0);
  EXPECT_EQ(damage.Right, 5);
  EXPECT_EQ(damage.Bottom, 5);
}

TEST(StretchDraw, EmptySourceOrDestinationDrawsNothing) {
  TBitmap empty;
  TBitmap dest(4, 4);
  dest.TakeDamage();
  dest.Canvas().StretchDraw(TRect{0, 0, 4, 4}, empty);
  // Reversed corners make an empty destination here, not a mirrored picture.
  dest.Canvas().StretchDraw(TRect{4, 4, 0, 0}, NumberedSource(2, 2));
  EXPECT_EQ(Picture(dest), Rows({"....", "....", "....", "...."}));
  // A call that draws nothing must not report damage either.
  EXPECT_TRUE(dest.Damage().Empty());
}

// ---------------------------------------------------------------- damage

void ExpectRect(const TRect& R, int Left, int Top, int Right, int Bottom) {
  EXPECT_EQ(R.Left, Left);
  EXPECT_EQ(R.Top, Top);
  EXPECT_EQ(R.Right, Right);
  EXPECT_EQ(R.Bottom, Bottom);
}

TEST(Damage, NewOrResizedBitmapIsDamagedWhole) {
  TBitmap bitmap(8, 6);
  ExpectRect(bitmap.TakeDamage(), 0, 0, 8, 6);
  EXPECT_TRUE(bitmap.TakeDamage().Empty());
  // Only columns 8 and 9 are new, yet a resize damages the whole bitmap.
  bitmap.SetWidth(10);
  ExpectRect(bitmap.TakeDamage(), 0, 0, 10, 6);
}

// Damage is one rectangle around the touched pixels, clipped to the 20 by 10 bitmap, with right
// and bottom exclusive. The upward line from row 8 to row 2 leaves its end out, so it touches rows
// 3 to 8 and gives top 3, bottom 9. Two separate pixels at (1, 1) and (8, 5) are joined into 1, 1,
// 9, 6, including the untouched space between them.
TEST(Damage, EachOperationAddsWhatItTouched) {
  struct Case {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
    TRect Expected;
  };
  const Case cases[] = {
      {"rectangle", [](TCanvas& c) { c.Rectangle(1, 1, 5, 4); }, {1, 1, 5, 4}},
      {"clear rectangle",
       [](TCanvas& c) {
         // With a clear brush the inside keeps its pixels, but the damage is still the full
         // rectangle.
         c.Brush.Style = TBrushStyle::bsClear;
         c.Rectangle(1, 1, 5, 4);
       },
       {1, 1, 5, 4}},
      {"clipped rectangle", [](TCanvas& c) { c.Rectangle(-3, 2, 30, 30); }, {0, 2, 20, 10}},
      {"line", [](TCanvas& c) { Line(c, 2, 3, 7, 3); }, {2, 3, 7, 4}},
      {"line upwards", [](TCanvas& c) { Line(c, 4, 8, 4, 2); }, {4, 3, 5, 9}},
      {"fill",
       [](TCanvas& c) {
         c.FillRect(TRect{3, 3, 6, 9});
       },
       {3, 3, 6, 9}},
      {"pixel", [](TCanvas& c) { c.SetPixel(19, 9, clRed); }, {19, 9, 20, 10}},
      {"two operations",
       [](TCanvas& c) {
         c.SetPixel(1, 1, clRed);
         c.SetPixel(8, 5, clRed);
       },
       {1, 1, 9, 6}},
      {"polygon",
       [](TCanvas& c) {
         c.Polygon({{5, 1}, {15, 1}, {10, 6}});
       },
       {5, 1, 16, 7}},
      {"outside",
       [](TCanvas& c) {
         c.Rectangle(30, 30, 40, 40);
         c.SetPixel(-1, 0, clRed);
         Line(c, -5, -1, 30, -1);
       },
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new bitmap for each case keeps the brush and damage of one case from reaching the next.
    TBitmap bitmap(20, 10);
    bitmap.TakeDamage();
    c.Draw(bitmap.Canvas());
    const TRect d = bitmap.TakeDamage();
    // For an empty result only emptiness counts; its coordinates are left open.
    if (c.Expected.Empty()) {
      EXPECT_TRUE(d.Empty());
    } else {
      ExpectRect(d, c.Expected.Left, c.Expected.Top, c.Expected.Right, c.Expected.Bottom);
    }
  }
}

// ---------------------------------------------------------------- bitmap

TEST(Bitmap, ResizeKeepsTheOverlapAndWhitensTheRest) {
  TBitmap bitmap(3, 2);
  bitmap.Canvas().Pen.Color = clBlack;
  // Two rows are all outline, so the whole bitmap turns black and kept pixels can be told from new
  // white ones.
  bitmap.Canvas().Rectangle(0, 0, 3, 2);
  bitmap.SetSize(4, 3);
  EXPECT_EQ(Picture(bitmap), Rows({"###.", "###.", "...."}));
  bitmap.SetHeight(1);
  EXPECT_EQ(Picture(bitmap), Rows({"###."}));
}

TEST(Bitmap, PixelsOutsideReadBlackAndIgnoreWrites) {
  TBitmap bitmap(2, 2);
  bitmap.SetPixel(-1, 0, clRed);
  bitmap.SetPixel(2, 1, clRed);
  EXPECT_EQ(Picture(bitmap), Rows({"..", ".."}));
  // A new bitmap is white inside, so black can only be the answer for a position outside.
  EXPECT_EQ(bitmap.Pixel(2, 0), clBlack);
  EXPECT_EQ(bitmap.Canvas().GetPixel(0, -1), clBlack);
}

TEST(Bitmap, NegativeSizeIsEmptyAndAbsurdSizeIsRefused) {
  TBitmap bitmap(-5, 3);
  EXPECT_EQ(bitmap.Width(), 0);
  // The size is refused before anything changes, so the width checked after the exception is still
  // the old one.
  EXPECT_THROW(bitmap.SetSize(TBitmap::MaxSide + 1, 1), std::length_error);
  EXPECT_EQ(bitmap.Width(), 0);
}

TEST(Bitmap, CopyIsIndependent) {
  TBitmap a(2, 1);
  a.SetPixel(0, 0, clRed);
  TBitmap b(a);
  TBitmap c;
  c = a;
  a.SetPixel(0, 0, clBlack);
  // The canvas of a copy has to be tied to the copy. If it still pointed at the source bitmap,
  // this pixel would land on a and turn its picture into "##".
  b.Canvas().SetPixel(1, 0, clBlack);  // draws on b, not on a
  EXPECT_EQ(Picture(a), "#.");
  EXPECT_EQ(Picture(b), "o#");
  EXPECT_EQ(Picture(c), "o.");
}

TEST(Canvas, ServesAsTheDocumentsPixelSurface) {
  TBitmap bitmap(2, 2);
  // Drawing goes through the interface alone, and a position outside is ignored there just as with
  // SetPixel.
  IPixelSurface& surface = bitmap.Canvas();
  surface.SetPixelColor(1, 1, clRed);
  surface.SetPixelColor(5, 5, clRed);
  EXPECT_EQ(Picture(bitmap), Rows({"..", ".o"}));
}

}  // namespace
}  // namespace tandor
