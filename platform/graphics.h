// Bitmaps and canvases with exact drawing rules:
// - a rectangle from (X1, Y1) to (X2, Y2) covers columns X1..X2-1 and rows
//   Y1..Y2-1; its outline (pen) lies on its first and last column and row;
//   its inside is filled with the brush unless the brush is clear;
// - a line covers its start point and not its end point;
// - everything outside the bitmap is clipped.
#pragma once

#include <cstdint>
#include <vector>

#include "base/pixel_surface.h"

namespace tandor {

constexpr TColor clBlack{0, 0, 0};
constexpr TColor clWhite{255, 255, 255};
constexpr TColor clOlive{128, 128, 0};
constexpr TColor clGray{128, 128, 128};
constexpr TColor clBtnFace{240, 240, 240};

enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;   // exclusive
  int Bottom = 0;  // exclusive
  bool Empty() const { return Right <= Left || Bottom <= Top; }
};

// The overlap of two rectangles; empty (all zero) when they do not overlap.
TRect Intersect(const TRect& A, const TRect& B);
// The smallest rectangle holding both; an empty one adds nothing.
TRect Unite(const TRect& A, const TRect& B);
TRect Offset(const TRect& R, int Dx, int Dy);
bool SameRect(const TRect& A, const TRect& B);

class TBitmap;

// Draws on one bitmap. Every operation records what it touched in the
// bitmap's damage rectangle, so a window shows only what changed.
class TCanvas : public IPixelSurface {
public:
  explicit TCanvas(TBitmap& Target) : FTarget(Target) {}
  // A copy would draw on the same bitmap with a pen and brush of its own,
  // and outlive it; TBitmap's copy makes a canvas for the new bitmap.
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;

  void Rectangle(int X1, int Y1, int X2, int Y2);
  void FillRect(const TRect& Rect);  // brush only, no outline
  void Polygon(const std::vector<TPoint>& Points);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  // Copies Source stretched over Dest (nearest pixel).
  void StretchDraw(const TRect& Dest, const TBitmap& Source);

  TColor GetPixel(int X, int Y) const;  // black outside the bitmap
  void SetPixel(int X, int Y, TColor Color);
  void SetPixelColor(int X, int Y, TColor Color) override { SetPixel(X, Y, Color); }

  TPoint PenPos() const { return FPenPos; }

private:
  // Collects the bounding box of the pixels one operation touched.
  class TDamageBox;
  void Line(int X1, int Y1, int X2, int Y2, TColor Color, TDamageBox& Box);
  void FillSpan(int Y, int XFrom, int XTo, TColor Color, TDamageBox& Box);
  void Plot(int X, int Y, TColor Color, TDamageBox& Box);

  TBitmap& FTarget;
  TPoint FPenPos;
};

class TBitmap {
public:
  TBitmap() : FCanvas(*this) {}
  TBitmap(int Width, int Height);
  TBitmap(const TBitmap& Other);
  TBitmap& operator=(const TBitmap& Other);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Resizing keeps the pixels of the overlap; new pixels are white.
  void SetWidth(int Width);
  void SetHeight(int Height);
  void SetSize(int Width, int Height);

  TCanvas& Canvas() { return FCanvas; }

  TColor Pixel(int X, int Y) const;           // black outside the bitmap
  void SetPixel(int X, int Y, TColor Color);  // ignored outside
  // 3 bytes (R, G, B) per pixel, rows top first, no padding.
  const std::vector<uint8_t>& Rgb() const { return FRgb; }

  // The area changed since the last TakeDamage(); empty when none.
  void AddDamage(const TRect& Rect);
  TRect TakeDamage();
  const TRect& Damage() const { return FDamage; }

  // The largest width or height a bitmap may have; larger sizes raise
  // std::length_error.
  static constexpr int MaxSide = 1 << 15;

private:
  friend class TCanvas;
  void Resize(int Width, int Height);

  int FWidth = 0;
  int FHeight = 0;
  std::vector<uint8_t> FRgb;
  TRect FDamage;
  TCanvas FCanvas;
};

}  // namespace tandor
