#include "platform/fltk/scene.h"

#include <algorithm>
#include <cstring>

namespace tandor {

bool IsDrawnControl(const TControl& Control) {
  switch (Control.Kind()) {
    case TControlKind::Image:
    case TControlKind::Shape:
    case TControlKind::PaintBox:
      return true;
    default:
      return false;
  }
}

TScene::TScene(const TForm& Form)
    : FForm(Form),
      FWidth(std::max(0, Form.ClientWidth)),
      FHeight(std::max(0, Form.ClientHeight)),
      FRgb(static_cast<size_t>(FWidth) * FHeight * 3) {
  Compose({0, 0, FWidth, FHeight});
}

TColor TScene::Pixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clBlack;
  const uint8_t* p = &FRgb[(static_cast<size_t>(Y) * FWidth + X) * 3];
  return {p[0], p[1], p[2]};
}

void TScene::Compose(const TRect& Area) {
  const TRect area = Intersect(Area, {0, 0, FWidth, FHeight});
  if (area.Empty()) return;
  Fill(area, FForm.Color);
  for (const auto& control : FForm.Controls()) {
    if (!IsDrawnControl(*control)) continue;
    const TRect part = Intersect(area, BoundsOf(*control));
    if (part.Empty()) continue;
    switch (control->Kind()) {
      case TControlKind::Image: {
        const auto& image = static_cast<const TImage&>(*control);
        CopyBitmap(image.Bitmap, control->Left() - image.ScrollX(), control->Top() - image.ScrollY(), part);
        break;
      }
      case TControlKind::PaintBox:
        CopyBitmap(static_cast<const TPaintBox&>(*control).Surface(), control->Left(), control->Top(), part);
        break;
      default:
        RenderControl(*control, part);
        break;
    }
  }
}

void TScene::Fill(const TRect& Area, TColor Color) {
  if (Area.Empty()) return;
  // The first row pixel by pixel, the others copied from it: a large
  // window's background is filled at memory speed.
  const size_t bytes = static_cast<size_t>(Area.Right - Area.Left) * 3;
  uint8_t* first = &FRgb[(static_cast<size_t>(Area.Top) * FWidth + Area.Left) * 3];
  for (uint8_t* p = first; p < first + bytes; p += 3) {
    p[0] = Color.R;
    p[1] = Color.G;
    p[2] = Color.B;
  }
  for (int y = Area.Top + 1; y < Area.Bottom; ++y)
    std::memcpy(&FRgb[(static_cast<size_t>(y) * FWidth + Area.Left) * 3], first, bytes);
}

// A bitmap shown at 1:1 from (Left, Top); the part of Area it does not
// cover keeps what lies below.
void TScene::CopyBitmap(const TBitmap& Source, int Left, int Top, const TRect& Area) {
  const TRect part = Intersect(Area, {Left, Top, Left + Source.Width(), Top + Source.Height()});
  if (part.Empty()) return;
  const size_t bytes = static_cast<size_t>(part.Right - part.Left) * 3;
  for (int y = part.Top; y < part.Bottom; ++y) {
    const uint8_t* from = &Source.Rgb()[(static_cast<size_t>(y - Top) * Source.Width() + (part.Left - Left)) * 3];
    std::memcpy(&FRgb[(static_cast<size_t>(y) * FWidth + part.Left) * 3], from, bytes);
  }
}

// A control without a bitmap draws itself over what lies below it, on the
// scratch surface; Area of the result is taken back.
void TScene::RenderControl(const TControl& Control, const TRect& Area) {
  // The scratch surface grows to what the areas reach, not the whole window.
  if (FScratch.Width() < Area.Right || FScratch.Height() < Area.Bottom)
    FScratch.SetSize(std::max(FScratch.Width(), Area.Right), std::max(FScratch.Height(), Area.Bottom));
  for (int y = Area.Top; y < Area.Bottom; ++y)
    for (int x = Area.Left; x < Area.Right; ++x) FScratch.SetPixel(x, y, Pixel(x, y));
  Control.RenderTo(FScratch);
  FScratch.TakeDamage();
  const size_t bytes = static_cast<size_t>(Area.Right - Area.Left) * 3;
  for (int y = Area.Top; y < Area.Bottom; ++y) {
    const size_t at = (static_cast<size_t>(y) * FWidth + Area.Left) * 3;
    const size_t from = (static_cast<size_t>(y) * FScratch.Width() + Area.Left) * 3;
    std::memcpy(&FRgb[at], &FScratch.Rgb()[from], bytes);
  }
}

}  // namespace tandor
