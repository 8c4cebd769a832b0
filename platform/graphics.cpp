// Bitmaps and the exact drawing rules of their canvases.
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace tandor {

// Keeps pictures as rows of three-byte RGB pixels and draws on them with integer-exact, clipped
// shapes. Rectangles here exclude their right and bottom edges. A canvas draws into the bitmap it
// belongs to: each shape ends up in Plot, FillSpan or a direct row copy, and gathers the pixels it
// touched in a local box. When that box goes out of scope it is merged into the bitmap's damage,
// which TakeDamage hands out and clears. Resizing or assigning a bitmap damages the whole of it.
TRect Intersect(const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
  return r.Empty() ? TRect{} : r;
}

TRect Unite(const TRect& A, const TRect& B) {
  // An empty rectangle adds nothing, wherever its corners are. Without these two checks, uniting
  // {0, 0, 0, 0} with {5, 5, 8, 8} would stretch to {0, 0, 8, 8} instead of staying {5, 5, 8, 8}.
  if (A.Empty()) return B;
  if (B.Empty()) return A;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

TRect Offset(const TRect& R, int Dx, int Dy) { return {R.Left + Dx, R.Top + Dy, R.Right + Dx, R.Bottom + Dy}; }

bool SameRect(const TRect& A, const TRect& B) {
  return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

namespace {

// Lets callers give two opposite corners in any order; Empty then tests only for a zero width or
// height.
TRect Normalized(int X1, int Y1, int X2, int Y2) {
  return TRect{std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
}

// Rounds Num / Den (Den > 0) to the nearest integer, halves upwards.
int64_t RoundedQuotient(__int128 Num, __int128 Den) {
  // Computes floor(Num / Den + 1/2) in integers. For -5 / 3: twice is -7, -7 / 6 truncates to -1
  // with remainder -1, so q becomes -2. For -3 / 2: twice is -4, -4 / 4 is exactly -1, the half
  // rounded upwards.
  __int128 twice = 2 * Num + Den;
  __int128 q = twice / (2 * Den);
  if (twice % (2 * Den) < 0) --q;  // floor for negative numerators
  return static_cast<int64_t>(q);
}

}  // namespace

// ---------------------------------------------------------------- TBitmap

TBitmap::TBitmap(int Width, int Height) : FCanvas(*this) { Resize(Width, Height); }

TBitmap::TBitmap(const TBitmap& Other)
    : FWidth(Other.FWidth), FHeight(Other.FHeight), FRgb(Other.FRgb), FCanvas(*this) {
  // The canvas is bound to this bitmap in the initializer list, and only the pen and brush are
  // taken over. Copying the canvas's target as well would make drawing on the copy change the
  // other bitmap. The pen position is not carried over.
  FCanvas.Pen = Other.FCanvas.Pen;
  FCanvas.Brush = Other.FCanvas.Brush;
  FDamage = TRect{0, 0, FWidth, FHeight};
}

TBitmap& TBitmap::operator=(const TBitmap& Other) {
  if (this != &Other) {
    FWidth = Other.FWidth;
    FHeight = Other.FHeight;
    FRgb = Other.FRgb;
    FCanvas.Pen = Other.FCanvas.Pen;
    FCanvas.Brush = Other.FCanvas.Brush;
    // The old damage is dropped first because it may lie outside the new size. AddDamage clips to
    // FWidth and FHeight, so both must already hold their new values.
    FDamage = TRect{};
    AddDamage(TRect{0, 0, FWidth, FHeight});
  }
  return *this;
}

void TBitmap::SetWidth(int Width) { Resize(Width, FHeight); }
void TBitmap::SetHeight(int Height) { Resize(FWidth, Height); }
void TBitmap::SetSize(int Width, int Height) { Resize(Width, Height); }

void TBitmap::Resize(int Width, int Height) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  // Thrown before any member changes, so a refused size leaves the bitmap as it was. Negative
  // sides have already become 0.
  if (Width > MaxSide || Height > MaxSide) throw std::length_error("Bitmap size out of range");
  if (Width == FWidth && Height == FHeight) return;
  // Pixels that the old picture does not cover start white. The cast makes the product size_t,
  // beyond the range of int, and the buffer is allocated before the members change, so a failed
  // allocation also leaves the bitmap intact.
  std::vector<uint8_t> rgb(static_cast<size_t>(Width) * Height * 3, 255);
  const int keepW = std::min(Width, FWidth);
  const int keepH = std::min(Height, FHeight);
  // Copied row by row because the row length changes: going from width 4 to 6, row 1 moves from
  // byte 12 to byte 18.
  for (int y = 0; y < keepH; ++y) {
    std::copy_n(FRgb.begin() + static_cast<ptrdiff_t>(y) * FWidth * 3, keepW * 3,
                rgb.begin() + static_cast<ptrdiff_t>(y) * Width * 3);
  }
  FRgb.swap(rgb);
  FWidth = Width;
  FHeight = Height;
  // The picture changed shape: all of it is shown anew.
  FDamage = TRect{};
  AddDamage(TRect{0, 0, FWidth, FHeight});
}

TColor TBitmap::Pixel(int X, int Y) const {
  // Reading outside the picture gives black rather than an error, so black alone does not tell
  // whether the point was inside.
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clBlack;
  const uint8_t* p = &FRgb[(static_cast<size_t>(Y) * FWidth + X) * 3];
  return TColor{p[0], p[1], p[2]};
}

// Ignores points outside and records no damage. TCanvas::Plot and TCanvas::SetPixel add the damage
// for pixels drawn through the canvas.
void TBitmap::SetPixel(int X, int Y, TColor Color) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  uint8_t* p = &FRgb[(static_cast<size_t>(Y) * FWidth + X) * 3];
  p[0] = Color.R;
  p[1] = Color.G;
  p[2] = Color.B;
}

void TBitmap::AddDamage(const TRect& Rect) {
  const TRect r = Intersect(Rect, TRect{0, 0, FWidth, FHeight});
  if (r.Empty()) return;
  if (FDamage.Empty()) {
    FDamage = r;
  } else {
    // Damage is one bounding rectangle, not a list: two changed pixels in opposite corners damage
    // the whole picture.
    FDamage = TRect{std::min(FDamage.Left, r.Left), std::min(FDamage.Top, r.Top), std::max(FDamage.Right, r.Right),
                    std::max(FDamage.Bottom, r.Bottom)};
  }
}

// Reading the damage also clears it, so each change is handed out once.
TRect TBitmap::TakeDamage() {
  const TRect r = FDamage;
  FDamage = TRect{};
  return r;
}

// ---------------------------------------------------------------- TCanvas

class TCanvas::TDamageBox {
public:
  explicit TDamageBox(TBitmap& Target) : FTarget(Target) {}
  ~TDamageBox() {
    // Reports once per shape, when the drawing method leaves its scope, rather than once per
    // pixel. A shape that was clipped away entirely reports nothing.
    if (FAny) FTarget.AddDamage(FBox);
  }
  // Not copyable, as each copy's destructor would report the box again.
  TDamageBox(const TDamageBox&) = delete;
  TDamageBox& operator=(const TDamageBox&) = delete;

  void Add(int X, int Y) { AddSpan(Y, X, X + 1); }
  void AddSpan(int Y, int XFrom, int XTo) {
    // The first span sets the box outright; merging it with the initial FBox would pull in an area
    // that was never drawn.
    if (!FAny) {
      FBox = TRect{XFrom, Y, XTo, Y + 1};
      FAny = true;
      return;
    }
    FBox.Left = std::min(FBox.Left, XFrom);
    FBox.Right = std::max(FBox.Right, XTo);
    FBox.Top = std::min(FBox.Top, Y);
    FBox.Bottom = std::max(FBox.Bottom, Y + 1);
  }

private:
  TBitmap& FTarget;
  TRect FBox;
  bool FAny = false;
};

void TCanvas::Plot(int X, int Y, TColor Color, TDamageBox& Box) {
  // Callers may pass points outside the bitmap; they are dropped before the box grows, so damage
  // covers only pixels really written.
  if (X < 0 || Y < 0 || X >= FTarget.FWidth || Y >= FTarget.FHeight) return;
  FTarget.SetPixel(X, Y, Color);
  Box.Add(X, Y);
}

// Columns XFrom..XTo-1 of row Y, clipped.
void TCanvas::FillSpan(int Y, int XFrom, int XTo, TColor Color, TDamageBox& Box) {
  if (Y < 0 || Y >= FTarget.FHeight) return;
  // Clipped before the pointer is formed, so that p and the loop stay within row Y of the buffer.
  XFrom = std::max(XFrom, 0);
  XTo = std::min(XTo, FTarget.FWidth);
  if (XFrom >= XTo) return;
  uint8_t* p = &FTarget.FRgb[(static_cast<size_t>(Y) * FTarget.FWidth + XFrom) * 3];
  for (int x = XFrom; x < XTo; ++x) {
    *p++ = Color.R;
    *p++ = Color.G;
    *p++ = Color.B;
  }
  Box.AddSpan(Y, XFrom, XTo);
}

// The pixels of a line from (X1, Y1) towards (X2, Y2): one per step along the
// longer axis, the other coordinate rounded to the nearest pixel (halves
// upwards); the start point is covered, the end point is not. Only the steps
// that fall inside the bitmap are visited.
void TCanvas::Line(int X1, int Y1, int X2, int Y2, TColor Color, TDamageBox& Box) {
  // Widened first, because the difference of two int coordinates can overflow int.
  const int64_t dx = static_cast<int64_t>(X2) - X1;
  const int64_t dy = static_cast<int64_t>(Y2) - Y1;
  const int64_t adx = dx < 0 ? -dx : dx;
  const int64_t ady = dy < 0 ? -dy : dy;
  if (adx == 0 && ady == 0) return;
  const bool xMajor = adx >= ady;
  const int64_t steps = xMajor ? adx : ady;
  const int64_t major0 = xMajor ? X1 : Y1;
  const int64_t majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t minor0 = xMajor ? Y1 : X1;
  const int64_t minorDelta = xMajor ? dy : dx;
  const int64_t limit = xMajor ? FTarget.FWidth : FTarget.FHeight;
  // Steps i in [0, steps) whose major coordinate major0 + majorDir*i lies in
  // [0, limit).
  int64_t iFrom, iTo;
  if (majorDir > 0) {
    // For a line from X 0-5 = -5 to 10 on a bitmap 8 wide, steps is 15, iFrom is 5 and iTo is 13,
    // which visits X 0 to 7.
    iFrom = std::max<int64_t>(0, -major0);
    iTo = std::min<int64_t>(steps, limit - major0);
  } else {
    // The same line run backwards, from 10 to -5, gives iFrom 3 and iTo 11, which visits X 7 down
    // to 0.
    iFrom = std::max<int64_t>(0, major0 - (limit - 1));
    iTo = std::min<int64_t>(steps, major0 + 1);
  }
  for (int64_t i = iFrom; i < iTo; ++i) {
    const int64_t major = major0 + majorDir * i;
    // i counts from the true start, not from the clipped one, so clipping never shifts the pixels.
    // From (0, 0) to (5, 2), Y runs 0, 0, 1, 1, 2. The product of two 33-bit values, doubled in
    // the rounding, needs more than 64 bits.
    const int64_t minor = minor0 + RoundedQuotient(static_cast<__int128>(i) * minorDelta, steps);
    // The clamp keeps a minor coordinate outside the bitmap outside it (-1 or the size itself),
    // where Plot drops it.
    if (xMajor)
      Plot(static_cast<int>(major), static_cast<int>(std::clamp<int64_t>(minor, -1, FTarget.FHeight)), Color, Box);
    else
      Plot(static_cast<int>(std::clamp<int64_t>(minor, -1, FTarget.FWidth)), static_cast<int>(major), Color, Box);
  }
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  const TRect r = Normalized(X1, Y1, X2, Y2);
  if (r.Empty()) return;
  TDamageBox box(FTarget);
  if (Brush.Style == TBrushStyle::bsSolid) {
    // The fill leaves out the one-pixel border: for {0, 0, 4, 3} it covers only row 1, columns 1
    // and 2. Rows are clipped in the loop bounds so that a huge rectangle costs no more than the
    // visible rows.
    for (int y = std::max(r.Top + 1, 0); y < std::min(r.Bottom - 1, FTarget.FHeight); ++y)
      FillSpan(y, r.Left + 1, r.Right - 1, Brush.Color, box);
  }
  FillSpan(r.Top, r.Left, r.Right, Pen.Color, box);
  FillSpan(r.Bottom - 1, r.Left, r.Right, Pen.Color, box);
  for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, FTarget.FHeight); ++y) {
    Plot(r.Left, y, Pen.Color, box);
    Plot(r.Right - 1, y, Pen.Color, box);
  }
}

void TCanvas::FillRect(const TRect& Rect) {
  // Corners in the wrong order are not swapped here as they are in Rectangle: such a rectangle
  // draws nothing. The pen plays no part.
  if (Rect.Empty() || Brush.Style == TBrushStyle::bsClear) return;
  TDamageBox box(FTarget);
  for (int y = std::max(Rect.Top, 0); y < std::min(Rect.Bottom, FTarget.FHeight); ++y)
    FillSpan(y, Rect.Left, Rect.Right, Brush.Color, box);
}

// Pixel (X, Y) stands for the point (X, Y), as for lines. Interior: the
// pixels inside the polygon by the even-odd rule, row by row (an edge counts
// for the rows from its upper end to just above its lower end); outline:
// every edge drawn as a line, and every vertex.
void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  if (Points.empty()) return;
  TDamageBox box(FTarget);
  const size_t n = Points.size();
  // With fewer than three points there is no interior, and only the outline below is drawn.
  if (Brush.Style == TBrushStyle::bsSolid && n >= 3) {
    int64_t yMin = Points[0].Y, yMax = Points[0].Y;
    for (const TPoint& p : Points) {
      yMin = std::min<int64_t>(yMin, p.Y);
      yMax = std::max<int64_t>(yMax, p.Y);
    }
    const int64_t rowFrom = std::max<int64_t>(yMin, 0);
    const int64_t rowTo = std::min<int64_t>(yMax, FTarget.FHeight);
    std::vector<double> crossings;
    for (int64_t y = rowFrom; y < rowTo; ++y) {
      crossings.clear();
      for (size_t k = 0; k < n; ++k) {
        const TPoint& a = Points[k];
        const TPoint& b = Points[(k + 1) % n];
        // A horizontal edge adds no crossing, and would divide by zero in t below.
        if (a.Y == b.Y) continue;
        const int64_t lo = std::min(a.Y, b.Y), hi = std::max(a.Y, b.Y);
        // The lower end is left out so that a vertex passed on the way down counts once. With
        // edges (0, 0)-(4, 4) and (4, 4)-(0, 8), row 4 belongs to the second alone. This keeps the
        // number of crossings even, as the pairing below needs.
        if (y < lo || y >= hi) continue;
        // t is the fraction of the edge covered at this row: for (0, 0)-(10, 4) at row 2 it is
        // 0.5, so the crossing is at X 5.
        const double t = static_cast<double>(y - a.Y) / (static_cast<double>(b.Y) - a.Y);
        crossings.push_back(a.X + t * (static_cast<double>(b.X) - a.X));
      }
      // Edges come in polygon order; sorted, each pair of crossings bounds one stretch of the
      // interior.
      std::sort(crossings.begin(), crossings.end());
      for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        // Pixels x with left <= x <= right.
        const double w = FTarget.FWidth;
        // Clamped while still double, since converting a value out of int's range is undefined.
        // Crossings 2.3 and 6.0 give xFrom 3 and xTo 7, so pixels 3 to 6 are filled.
        const int xFrom = static_cast<int>(std::clamp(std::ceil(crossings[k]), 0.0, w));
        const int xTo = static_cast<int>(std::clamp(std::floor(crossings[k + 1]) + 1.0, 0.0, w));
        FillSpan(static_cast<int>(y), xFrom, xTo, Brush.Color, box);
      }
    }
  }
  // Drawn after the fill so that the pen lies on top. The separate Plot matters when neighbouring
  // points coincide, as with a single point: Line then covers nothing.
  for (size_t k = 0; k < n; ++k) {
    const TPoint& a = Points[k];
    const TPoint& b = Points[(k + 1) % n];
    Line(a.X, a.Y, b.X, b.Y, Pen.Color, box);
    Plot(a.X, a.Y, Pen.Color, box);
  }
}

// The pixels whose centre lies inside the ellipse inscribed in the rectangle;
// those of them with a side neighbour outside form the outline.
void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  const TRect r = Normalized(X1, Y1, X2, Y2);
  if (r.Empty()) return;
  const double cx = (static_cast<double>(r.Left) + r.Right) / 2.0;
  const double cy = (static_cast<double>(r.Top) + r.Bottom) / 2.0;
  const double rx = (static_cast<double>(r.Right) - r.Left) / 2.0;
  const double ry = (static_cast<double>(r.Bottom) - r.Top) / 2.0;
  auto inside = [&](int64_t x, int64_t y) {
    // Everything beyond the rectangle counts as outside, so an ellipse pixel on its border is part
    // of the outline.
    if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) return false;
    // The half moves from the pixel's corner to its centre. For {0, 0, 4, 4}, pixel (0, 0) gives u
    // = v = -0.75, sum 1.125, outside; pixel (1, 0) gives 0.0625 + 0.5625, inside.
    const double u = (static_cast<double>(x) + 0.5 - cx) / rx;
    const double v = (static_cast<double>(y) + 0.5 - cy) / ry;
    return u * u + v * v <= 1.0;
  };
  const TRect visible = Intersect(r, TRect{0, 0, FTarget.FWidth, FTarget.FHeight});
  TDamageBox box(FTarget);
  for (int y = visible.Top; y < visible.Bottom; ++y) {
    for (int x = visible.Left; x < visible.Right; ++x) {
      if (!inside(x, y)) continue;
      // Neighbours are tested against the whole ellipse, not the visible part, so no outline
      // appears where the bitmap's edge cuts it.
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, static_cast<int64_t>(y) - 1) ||
                        !inside(x, static_cast<int64_t>(y) + 1);
      if (edge)
        Plot(x, y, Pen.Color, box);
      else if (Brush.Style == TBrushStyle::bsSolid)
        Plot(x, y, Brush.Color, box);
    }
  }
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = TPoint{X, Y}; }

void TCanvas::LineTo(int X, int Y) {
  {
    TDamageBox box(FTarget);
    Line(FPenPos.X, FPenPos.Y, X, Y, Pen.Color, box);
  }
  // The end point was not drawn but becomes the next start, so chained calls cover each joint, and
  // the last point stays uncovered.
  FPenPos = TPoint{X, Y};
}

void TCanvas::StretchDraw(const TRect& Dest, const TBitmap& Source) {
  if (Dest.Empty() || Source.Width() == 0 || Source.Height() == 0) return;
  const int64_t destW = static_cast<int64_t>(Dest.Right) - Dest.Left;
  const int64_t destH = static_cast<int64_t>(Dest.Bottom) - Dest.Top;
  const TRect visible = Intersect(Dest, TRect{0, 0, FTarget.FWidth, FTarget.FHeight});
  if (visible.Empty()) return;
  // Source is only read; when it is the target itself, read a copy.
  const std::vector<uint8_t> copy = (&Source == &FTarget) ? Source.FRgb : std::vector<uint8_t>{};
  // Reading from the target itself while writing would pick up pixels already replaced.
  const std::vector<uint8_t>& src = (&Source == &FTarget) ? copy : Source.FRgb;
  const int64_t srcW = Source.Width(), srcH = Source.Height();
  TDamageBox box(FTarget);
  const size_t rowBytes = static_cast<size_t>(visible.Right - visible.Left) * 3;
  // -1 matches no source row, so the first visible row is always built in full; there is no
  // finished row above it to copy.
  int64_t lastSy = -1;
  for (int y = visible.Top; y < visible.Bottom; ++y) {
    // Measured from Dest.Top, not from the visible top, so clipping does not shift the picture.
    // With srcH 2 and destH 6, rows 0 to 2 read source row 0 and rows 3 to 5 read row 1.
    const int64_t sy = (y - static_cast<int64_t>(Dest.Top)) * srcH / destH;
    uint8_t* out = &FTarget.FRgb[(static_cast<size_t>(y) * FTarget.FWidth + visible.Left) * 3];
    box.AddSpan(y, visible.Left, visible.Right);
    // A row from the same source row as the one above is a copy of it: a
    // magnified picture is built at memory speed.
    if (sy == lastSy) {
      std::memcpy(out, out - static_cast<size_t>(FTarget.FWidth) * 3, rowBytes);
      continue;
    }
    lastSy = sy;
    for (int x = visible.Left; x < visible.Right; ++x) {
      // Rounds down, so no colours are mixed: enlarging repeats source columns and shrinking skips
      // some. From 3 columns to 2, columns 0 and 1 are read and column 2 is left out.
      const int64_t sx = (x - static_cast<int64_t>(Dest.Left)) * srcW / destW;
      const uint8_t* in = &src[static_cast<size_t>(sy * srcW + sx) * 3];
      *out++ = in[0];
      *out++ = in[1];
      *out++ = in[2];
    }
  }
}

TColor TCanvas::GetPixel(int X, int Y) const { return FTarget.Pixel(X, Y); }

void TCanvas::SetPixel(int X, int Y, TColor Color) {
  // Goes through a damage box, so unlike TBitmap::SetPixel a pixel set here is reported as
  // changed.
  TDamageBox box(FTarget);
  Plot(X, Y, Color, box);
}

}  // namespace tandor
