// The contact sheet, pixel by pixel: each expected sheet is painted here
// from the layout the header documents (margins, padding, label lines),
// the cursor pixels blended over the background by hand.
#include "render/contact_sheet.h"

#include <gtest/gtest.h>

namespace tandor {
namespace {

TRgba Opaque(TColor C) { return TRgba{C.R, C.G, C.B, 255}; }

// The background's colour at a pixel of the sheet, from its constants.
TColor Background(TBackdrop Backdrop, int32_t X, int32_t Y) {
  switch (Backdrop) {
    case TBackdrop::Dark: return DarkBackdrop;
    case TBackdrop::Checkerboard: return ((X / 8) + (Y / 8)) % 2 == 0 ? CheckerLight : CheckerDark;
    default: return LightBackdrop;
  }
}

// "Source over" on an opaque background, straight alpha, rounded.
uint8_t Over(uint8_t Top, uint8_t Alpha, uint8_t Under) {
  return static_cast<uint8_t>((Top * Alpha + Under * (255 - Alpha) + 127) / 255);
}

// An expected sheet painted by hand.
struct TExpected {
  TPicture Sheet;
  TBackdrop Backdrop;
  TExpected(int32_t Width, int32_t Height, TBackdrop B) : Sheet(Width, Height), Backdrop(B) {
    for (int32_t y = 0; y < Height; ++y)
      for (int32_t x = 0; x < Width; ++x) Sheet.At(x, y) = Opaque(Background(B, x, y));
  }
  void Put(int32_t X, int32_t Y, TColor C) { Sheet.At(X, Y) = Opaque(C); }
  void Blend(int32_t X, int32_t Y, TRgba P) {
    TRgba& u = Sheet.At(X, Y);
    u = TRgba{Over(P.R, P.A, u.R), Over(P.G, P.A, u.G), Over(P.B, P.A, u.B), 255};
  }
  void Text(int32_t X, int32_t Y, const std::string& S, TColor C) {
    for (size_t i = 0; i < S.size(); ++i)
      for (int32_t r = 0; r < 9; ++r)
        for (int32_t c = 0; c < 5; ++c)
          if (GlyphRows(S[i])[r] & (0x10 >> c)) Put(X + static_cast<int32_t>(i) * 6 + c, Y + r, C);
  }
  // The cross: 3 pixels on each side, from 2 to 4 pixels away.
  void Hotspot(int32_t X, int32_t Y) {
    for (int32_t d = 2; d <= 4; ++d) {
      Put(X - d, Y, HotspotMarkColor);
      Put(X + d, Y, HotspotMarkColor);
      Put(X, Y - d, HotspotMarkColor);
      Put(X, Y + d, HotspotMarkColor);
    }
  }
  void CrossedBox(int32_t X, int32_t Y, int32_t Side, TColor C) {
    for (int32_t i = 0; i < Side; ++i) {
      Put(X + i, Y, C);
      Put(X + i, Y + Side - 1, C);
      Put(X, Y + i, C);
      Put(X + Side - 1, Y + i, C);
      Put(X + i, Y + i, C);
      Put(X + Side - 1 - i, Y + i, C);
    }
  }
};

void ExpectSamePixels(const TPicture& Actual, const TPicture& Expected) {
  ASSERT_EQ(Actual.Width, Expected.Width);
  ASSERT_EQ(Actual.Height, Expected.Height);
  int wrong = 0;
  for (int32_t y = 0; y < Actual.Height; ++y) {
    for (int32_t x = 0; x < Actual.Width; ++x) {
      const TRgba a = Actual.At(x, y);
      const TRgba e = Expected.At(x, y);
      if (a == e) continue;
      ADD_FAILURE() << "pixel " << x << "," << y << ": " << int{a.R} << " " << int{a.G} << " " << int{a.B} << " "
                    << int{a.A} << ", expected " << int{e.R} << " " << int{e.G} << " " << int{e.B} << " " << int{e.A};
      if (++wrong == 10) return;
    }
  }
}

// A 3 x 2 picture: opaque red, half blue, transparent; green at a quarter,
// white at 1/255, opaque black.
TPicture SmallPicture() {
  TPicture p(3, 2);
  p.At(0, 0) = {255, 0, 0, 255};
  p.At(1, 0) = {0, 0, 255, 128};
  p.At(2, 0) = {90, 90, 90, 0};
  p.At(0, 1) = {0, 255, 0, 64};
  p.At(1, 1) = {255, 255, 255, 1};
  p.At(2, 1) = {0, 0, 0, 255};
  return p;
}

// A 5 x 4 picture of a grey ramp, one XOR pixel at (0, 0).
TPicture RampPicture() {
  TPicture p(5, 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x)
      p.At(x, y) = TRgba{static_cast<uint8_t>(40 * x), static_cast<uint8_t>(50 * y), 7, static_cast<uint8_t>(60 * y + 15)};
  p.At(0, 0) = {10, 20, 30, 255};
  p.Xor[0] = 1;
  return p;
}

class SheetOnEachBackground : public ::testing::TestWithParam<TBackdrop> {};

// Three cells in two columns at size 6: a picture with its hotspot inside,
// a missing cursor, a picture with an XOR pixel and its hotspot at its
// bottom-right corner.
TEST_P(SheetOnEachBackground, MatchesTheDocumentedLayout) {
  const TBackdrop backdrop = GetParam();
  const std::vector<TSheetCell> cells = {
      {{"Arrow", "default"}, SmallPicture(), 1, 1},
      {{"Help", "missing"}, std::nullopt, 0, 0},
      {{"Wait", "watch", "a third line is not shown"}, RampPicture(), 4, 3},
  };
  TSheetOptions options;
  options.Size = 6;
  options.Columns = 2;
  options.Background = backdrop;
  const TPicture sheet = ContactSheet(cells, options);

  // The picture area is 6 (the size: no picture is larger); the widest
  // label is "default", 7 characters of 6 pixels but the last blank column.
  const int32_t area = 6;
  const int32_t labels = 7 * 6 - 1;
  const int32_t cellW = labels + 2 * 8;
  const int32_t cellH = 8 + area + 8 + 2 * 11;
  TExpected expected(8 + 2 * cellW + 8, 8 + 2 * cellH + 8, backdrop);
  const TColor text = backdrop == TBackdrop::Dark ? TColor{255, 255, 255} : TColor{0, 0, 0};
  const auto areaX = [&](int column) { return 8 + column * cellW + (cellW - area) / 2; };
  const auto areaY = [&](int row) { return 8 + row * cellH + 8; };
  const auto label = [&](int column, int row, int line, const std::string& s) {
    const int32_t width = static_cast<int32_t>(s.size()) * 6 - 1;
    expected.Text(8 + column * cellW + (cellW - width) / 2, areaY(row) + area + 8 + line * 11, s, text);
  };

  // Cell 0: the 3 x 2 picture centred in the area, at (1, 2) in it.
  const TPicture small = SmallPicture();
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) expected.Blend(areaX(0) + 1 + x, areaY(0) + 2 + y, small.At(x, y));
  expected.Hotspot(areaX(0) + 1 + 1, areaY(0) + 2 + 1);
  label(0, 0, 0, "Arrow");
  label(0, 0, 1, "default");
  // Cell 1: the box of the size, filling the area.
  expected.CrossedBox(areaX(1), areaY(0), 6, text);
  label(1, 0, 0, "Help");
  label(1, 0, 1, "missing");
  // Cell 2, on the second row: the 5 x 4 ramp at (0, 1), its XOR pixel
  // inverted and opaque.
  const TPicture ramp = RampPicture();
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) expected.Blend(areaX(0) + x, areaY(1) + 1 + y, ramp.At(x, y));
  expected.Put(areaX(0), areaY(1) + 1, TColor{245, 235, 225});
  expected.Hotspot(areaX(0) + 4, areaY(1) + 1 + 3);
  label(0, 1, 0, "Wait");
  label(0, 1, 1, "watch");

  ExpectSamePixels(sheet, expected.Sheet);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, SheetOnEachBackground,
                         ::testing::Values(TBackdrop::Light, TBackdrop::Dark, TBackdrop::Checkerboard),
                         [](const auto& Info) {
                           return Info.param == TBackdrop::Light ? "Light"
                                  : Info.param == TBackdrop::Dark ? "Dark"
                                                                  : "Checker";
                         });

// A picture larger than the size widens the area for every cell; a title
// moves the grid down by two lines; a long label is cut.
TEST(ContactSheet, LargerPictureTitleAndLongLabel) {
  TPicture big(12, 9);
  for (TRgba& p : big.Pixels) p = {0, 0, 0, 255};
  const std::vector<TSheetCell> cells = {
      {{"Hand", "e29285e634086352946a0e7090d73106"}, big, 0, 0},
      {{"Pin"}, std::nullopt, 0, 0},
  };
  TSheetOptions options;
  options.Size = 4;
  options.Title = "Sea, 4 px";
  const TPicture sheet = ContactSheet(cells, options);

  const int32_t area = 12;
  const int32_t cellW = (16 * 6 - 1) + 2 * 8;  // the cut label is the widest
  const int32_t cellH = 8 + area + 8 + 2 * 11;
  const int32_t top = 8 + 2 * 11;
  TExpected expected(8 + 2 * cellW + 8, top + cellH + 8, TBackdrop::Light);
  expected.Text(8, 8, "Sea, 4 px", TColor{0, 0, 0});
  const int32_t areaX = 8 + (cellW - area) / 2;
  for (int32_t y = 0; y < 9; ++y)
    for (int32_t x = 0; x < 12; ++x) expected.Put(areaX + x, top + 8 + 1 + y, TColor{0, 0, 0});
  expected.Hotspot(areaX, top + 8 + 1);
  expected.Text(8 + (cellW - 4 * 6 + 1) / 2, top + 8 + area + 8, "Hand", TColor{0, 0, 0});
  expected.Text(8 + (cellW - 16 * 6 + 1) / 2, top + 8 + area + 8 + 11, "e29285e6340863..", TColor{0, 0, 0});
  // The missing box keeps the size, centred in the larger area.
  expected.CrossedBox(8 + cellW + (cellW - area) / 2 + 4, top + 8 + 4, 4, TColor{0, 0, 0});
  expected.Text(8 + cellW + (cellW - 3 * 6 + 1) / 2, top + 8 + area + 8, "Pin", TColor{0, 0, 0});
  ExpectSamePixels(sheet, expected.Sheet);
}

// Wherever the hotspot is, its pixel and the eight around it show the
// picture; the arms are drawn in the mark's colour. A hotspot outside the
// picture is marked at the nearest pixel inside.
TEST(ContactSheet, HotspotMarkNeverHidesTheHotspot) {
  struct TCase {
    int32_t HotX, HotY, MarkedX, MarkedY;
  };
  const TCase cases[] = {{0, 0, 0, 0}, {2, 2, 2, 2}, {4, 4, 4, 4}, {4, 0, 4, 0}, {9, -3, 4, 0}};
  const TRgba cyan{0, 200, 200, 255};
  TPicture picture(5, 5);
  for (TRgba& p : picture.Pixels) p = cyan;
  for (const TCase& c : cases) {
    TSheetOptions options;
    options.Size = 5;
    const TPicture sheet = ContactSheet({{{}, picture, c.HotX, c.HotY}}, options);
    const int32_t cellW = 5 + 16;
    const int32_t x0 = 8 + (cellW - 5) / 2;
    const int32_t y0 = 8 + 8;
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const int32_t x = c.MarkedX + dx;
        const int32_t y = c.MarkedY + dy;
        if (x < 0 || y < 0 || x > 4 || y > 4) continue;
        EXPECT_EQ(sheet.At(x0 + x, y0 + y), cyan) << c.HotX << "," << c.HotY << " near " << x << "," << y;
      }
    for (int32_t d = 2; d <= 4; ++d) {
      EXPECT_EQ(sheet.At(x0 + c.MarkedX + d, y0 + c.MarkedY), Opaque(HotspotMarkColor)) << c.HotX << "," << c.HotY;
      EXPECT_EQ(sheet.At(x0 + c.MarkedX - d, y0 + c.MarkedY), Opaque(HotspotMarkColor)) << c.HotX << "," << c.HotY;
      EXPECT_EQ(sheet.At(x0 + c.MarkedX, y0 + c.MarkedY + d), Opaque(HotspotMarkColor)) << c.HotX << "," << c.HotY;
      EXPECT_EQ(sheet.At(x0 + c.MarkedX, y0 + c.MarkedY - d), Opaque(HotspotMarkColor)) << c.HotX << "," << c.HotY;
    }
  }
}

TEST(ContactSheet, FittedTextCutsWithTheEllipsis) {
  EXPECT_EQ(FittedText("left_ptr", 16), "left_ptr");
  EXPECT_EQ(FittedText("0123456789abcdefg", 16), "0123456789abcd..");
  EXPECT_EQ(FittedText("0123456789abcdef", 16), "0123456789abcdef");
  EXPECT_EQ(FittedText("abc", 1), "a");
  EXPECT_EQ(FittedText("abc", 0), "");
}

// Seventeen cells, six to a row: three rows, six columns.
TEST(ContactSheet, CellsFillRowsOfTheColumnsGiven) {
  const std::vector<TSheetCell> cells(17);
  const TSheetLayout layout = SheetLayout(cells, TSheetOptions{});
  EXPECT_EQ(layout.Columns, 6);
  EXPECT_EQ(layout.Rows, 3);
  EXPECT_EQ(layout.Width, 8 + 6 * (32 + 16) + 8);
  EXPECT_EQ(layout.Height, 8 + 3 * (32 + 16 + 22) + 8);
  EXPECT_EQ(layout.CellOrigin(16).X, 8 + 4 * 48);
  EXPECT_EQ(layout.CellOrigin(16).Y, 8 + 2 * 70);
}

TEST(ContactSheet, RefusesAbsurdSheets) {
  TSheetOptions options;
  EXPECT_THROW(ContactSheet({{{}, TPicture(MaxSheetSide, 1), 0, 0}}, options), ESheetSizeError);
  options.Columns = 1000;
  EXPECT_THROW(SheetLayout(std::vector<TSheetCell>(1000), options), ESheetSizeError);
  options.Columns = 0;
  EXPECT_THROW(SheetLayout({}, options), ESheetSizeError);
  options.Columns = 1;
  options.Size = 0;
  EXPECT_THROW(SheetLayout({}, options), ESheetSizeError);
}

}  // namespace
}  // namespace tandor
