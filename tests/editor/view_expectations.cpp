/*
 * Builds the expected picture of the magnified view and turns bitmap mismatches into text for test
 * failures. ExpectedMagnified derives each output pixel on its own from the source image, then
 * lets grid and hotspot frame override it; CompareBitmaps reports the differences, formatting
 * colours through Describe.
 */
#include "tests/editor/view_expectations.h"

#include <sstream>

namespace tandor::testing {

TBitmap ExpectedMagnified(const TBitmap& Image, int Zoom, bool Grid, int HotX, int HotY) {
  const int side = 32 * Zoom;
  TBitmap view(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Integer division maps a block to one source pixel: at Zoom 8, x from 16 to 23 reads column
      // 2. Zoom must not be 0.
      TColor color = Image.Pixel(x / Zoom, y / Zoom);
      if (Grid) {
        if (x % Zoom == 0 || y % Zoom == 0) color = clBlack;
        const int left = HotX * Zoom;
        const int top = HotY * Zoom;
        // Both ends count, so the frame is Zoom + 1 pixels wide: HotX 3 at Zoom 8 covers 24 to 32,
        // including the next cell's grid line.
        const bool inFrame = x >= left && x <= left + Zoom && y >= top && y <= top + Zoom;
        const bool onOutline = x == left || x == left + Zoom || y == top || y == top + Zoom;
        if (inFrame && onOutline) color = clWhite;
      }
      view.SetPixel(x, y, color);
    }
  }
  return view;
}

std::string Describe(TColor Color) {
  std::ostringstream text;
  text << "(" << int{Color.R} << "," << int{Color.G} << "," << int{Color.B} << ")";
  return text.str();
}

std::string CompareBitmaps(const TBitmap& Actual, const TBitmap& Expected) {
  std::ostringstream text;
  // Must come first: the loops below use Actual's bounds to read Expected.
  if (Actual.Width() != Expected.Width() || Actual.Height() != Expected.Height()) {
    text << "size " << Actual.Width() << "x" << Actual.Height() << ", expected " << Expected.Width() << "x"
         << Expected.Height();
    return text.str();
  }
  int differences = 0;
  for (int y = 0; y < Actual.Height(); ++y) {
    for (int x = 0; x < Actual.Width(); ++x) {
      if (Actual.Pixel(x, y) == Expected.Pixel(x, y)) continue;
      // Counts every difference but describes only five, keeping the total right.
      if (++differences <= 5) {
        text << "pixel " << x << "," << y << " is " << Describe(Actual.Pixel(x, y)) << ", expected "
             << Describe(Expected.Pixel(x, y)) << "; ";
      }
    }
  }
  if (differences > 0) text << differences << " pixels differ";
  return text.str();
}

}  // namespace tandor::testing
