// The picture of a form's drawn controls (images, shapes, paint boxes) on
// the form's colour, kept up to date region by region. A region is composed
// exactly as TForm::RenderTo composes the whole client area, so the window
// shows the same pixels as the headless rendering.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/form.h"
#include "platform/graphics.h"

namespace tandor {

// Images, shapes and paint boxes are drawn from our own pixels; the other
// controls are window-system widgets.
bool IsDrawnControl(const TControl& Control);

class TScene {
public:
  // A scene of the form's client size, composed whole.
  explicit TScene(const TForm& Form);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // 3 bytes (R, G, B) per pixel, rows top first, no padding.
  const std::vector<uint8_t>& Rgb() const { return FRgb; }
  TColor Pixel(int X, int Y) const;

  // Composes Area (client coordinates) anew from the controls; what lies
  // outside the client area is ignored.
  void Compose(const TRect& Area);

private:
  void Fill(const TRect& Area, TColor Color);
  void CopyBitmap(const TBitmap& Source, int Left, int Top, const TRect& Area);
  void RenderControl(const TControl& Control, const TRect& Area);

  const TForm& FForm;
  int FWidth;
  int FHeight;
  std::vector<uint8_t> FRgb;
  // Controls without a bitmap of their own (shapes) draw through RenderTo
  // on this surface, as large as the areas composed through it reach.
  TBitmap FScratch;
};

}  // namespace tandor
