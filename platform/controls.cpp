// The controls' properties, their own pictures and what a user's click on
// a button, the check box or an up-down arrow does.
#include "platform/controls.h"

#include <algorithm>

#include "base/printable.h"
#include "platform/dispatcher.h"

namespace tandor {

namespace {

// Copies Picture onto Surface with its top-left corner at (Left, Top),
// clipped to Width x Height and to the surface.
void CopyClipped(const TBitmap& Picture, TBitmap& Surface, int Left, int Top, int Width, int Height, int FromX = 0,
                 int FromY = 0) {
  // The copied area ends at the smaller of the control's size and what the picture has left past
  // FromX and FromY. A picture scrolled beyond its end gives a limit of zero or less, so the loops
  // copy nothing.
  const int w = std::min(Width, Picture.Width() - FromX);
  const int h = std::min(Height, Picture.Height() - FromY);
  // A negative Top skips the rows above the surface: with Top = -3 the loop starts at y = 3, which
  // lands on surface row 0. The columns work the same way with Left.
  for (int y = std::max(0, -Top); y < h; ++y) {
    if (Top + y >= Surface.Height()) break;
    for (int x = std::max(0, -Left); x < w; ++x) {
      if (Left + x >= Surface.Width()) break;
      Surface.SetPixel(Left + x, Top + y, Picture.Pixel(FromX + x, FromY + y));
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- TControl

TControl::TControl(IControlOwner& Owner, TControlKind Kind, std::string Name)
    : FOwner(Owner), FKind(Kind), FName(std::move(Name)) {}

void TControl::SetBounds(int Left, int Top, int Width, int Height) {
  // Clamping comes before the comparison, so a negative width given to a control already 0 wide
  // counts as no change.
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  if (Left == FLeft && Top == FTop && Width == FWidth && Height == FHeight) return;
  FLeft = Left;
  FTop = Top;
  FWidth = Width;
  FHeight = Height;
  Invalidate();
  // Runs last, so that an override sees the new bounds; TPaintBox requests its repaint from here.
  BoundsChanged();
}

TRect BoundsOf(const TControl& Control) {
  return {Control.Left(), Control.Top(), Control.Left() + std::max(0, Control.Width()),
          Control.Top() + std::max(0, Control.Height())};
}

void TControl::Invalidate() { FOwner.ControlChanged(*this); }

void TControl::RenderTo(TBitmap& Surface) const {
  if (FKind == TControlKind::Label || FWidth == 0 || FHeight == 0) return;
  // A plain face for the controls that the window system draws itself.
  TCanvas& canvas = Surface.Canvas();
  // The pen and brush belong to the surface's canvas, which other drawing shares, so they are put
  // back afterwards.
  const TPen pen = canvas.Pen;
  const TBrush brush = canvas.Brush;
  canvas.Pen.Color = clGray;
  canvas.Brush = TBrush{clBtnFace, TBrushStyle::bsSolid};
  canvas.Rectangle(FLeft, FTop, FLeft + FWidth, FTop + FHeight);
  canvas.Pen = pen;
  canvas.Brush = brush;
}

// ---------------------------------------------------------------- TImage

void TImage::SetScroll(int X, int Y) {
  if (X == FScrollX && Y == FScrollY) return;
  FScrollX = X;
  FScrollY = Y;
  Invalidate();
}

void TImage::RenderTo(TBitmap& Surface) const {
  CopyClipped(Bitmap, Surface, Left(), Top(), Width(), Height(), FScrollX, FScrollY);
}

// ---------------------------------------------------------------- TShape

void TShape::SetPenColor(TColor Color) {
  Pen.Color = Color;
  Invalidate();
}

void TShape::RenderTo(TBitmap& Surface) const {
  int x = Left(), y = Top(), w = Width(), h = Height();
  if (Shape == TShapeType::stCircle) {
    // A circle: the largest square centred in the bounds.
    if (w < h) {
      // Bounds 10 wide and 20 high give a 10 x 10 square moved down by 5.
      y += (h - w) / 2;
      h = w;
    } else {
      x += (w - h) / 2;
      w = h;
    }
  }
  TCanvas& canvas = Surface.Canvas();
  const TPen pen = canvas.Pen;
  const TBrush brush = canvas.Brush;
  canvas.Pen = Pen;
  canvas.Brush = Brush;
  if (Shape == TShapeType::stCircle)
    canvas.Ellipse(x, y, x + w, y + h);
  else
    canvas.Rectangle(x, y, x + w, y + h);
  canvas.Pen = pen;
  canvas.Brush = brush;
}

// ---------------------------------------------------------------- TPaintBox

TCanvas& TPaintBox::Canvas() { return FSurface.Canvas(); }

void TPaintBox::Repaint() {
  // Cleared before OnPaint runs, so that a RequestPaint made by the handler stays pending instead
  // of being lost.
  FPaintPending = false;
  FSurface.SetSize(Width(), Height());
  // Like a window system, the area is erased to the form's colour first.
  TCanvas& canvas = FSurface.Canvas();
  const TBrush brush = canvas.Brush;
  canvas.Brush = TBrush{Owner().BackgroundColor(), TBrushStyle::bsSolid};
  canvas.FillRect(TRect{0, 0, FSurface.Width(), FSurface.Height()});
  canvas.Brush = brush;
  Invalidate();
  // Called directly, not through the dispatcher, so an exception from the handler reaches
  // Repaint's caller.
  if (OnPaint) OnPaint(this);
}

void TPaintBox::RequestPaint() {
  FPaintPending = true;
  Invalidate();
}

void TPaintBox::RenderTo(TBitmap& Surface) const { CopyClipped(FSurface, Surface, Left(), Top(), Width(), Height()); }

// ---------------------------------------------------------------- TLabel

std::string_view TLabel::ShownCaption() const {
  // The width is held at 0 or more because a negative one would become a huge size_t.
  return Utf8Prefix(FCaption, static_cast<size_t>(std::max(0, Width())));
}

void TLabel::SetCaption(const std::string& Caption) {
  if (Caption == FCaption) return;
  FCaption = Caption;
  Invalidate();
}

// ---------------------------------------------------------------- TButton

void TButton::Click() {
  Owner().Dispatcher().Dispatch([this] {
    if (OnClick) OnClick(this);
  });
}

// ---------------------------------------------------------------- TCheckBox

void TCheckBox::SetChecked(bool Checked) {
  if (Checked == FChecked) return;
  FChecked = Checked;
  Invalidate();
}

void TCheckBox::Click() {
  // The state changes before the handler runs, so OnClick reads the new value; an exception in it
  // does not undo the toggle.
  SetChecked(!FChecked);
  Owner().Dispatcher().Dispatch([this] {
    if (OnClick) OnClick(this);
  });
}

// ---------------------------------------------------------------- TUpDown

void TUpDown::ArrowPress(TUDBtnType Button) {
  // Wrapping needs Position exactly at the limit: with Min 0, Max 9 and Wrap set, btNext at 9
  // gives 0. A Position already above Max stays where it is on btNext.
  int next = Position;
  if (Button == TUDBtnType::btNext) {
    if (Position < Max)
      next = Position + 1;
    else if (Wrap && Position == Max)
      next = Min;
  } else {
    if (Position > Min)
      next = Position - 1;
    else if (Wrap && Position == Min)
      next = Max;
  }
  if (next == Position) return;
  // The cast loses nothing, as next lies between two int16_t values.
  Position = static_cast<int16_t>(next);
  Invalidate();
  Owner().Dispatcher().Dispatch([this, Button] {
    if (OnClick) OnClick(this, Button);
  });
}

// ---------------------------------------------------------------- TScrollBar

void TScrollBar::SetRange(int Position, int PageSize, int Total) {
  // Each limit depends on the one before, so the order matters: Total 100, PageSize 30 and
  // Position 90 store position 70. It also keeps FTotal - FPageSize from going negative, which
  // both clamps of the position rely on.
  FTotal = std::max(Total, 0);
  FPageSize = std::clamp(PageSize, 0, FTotal);
  FPosition = std::clamp(Position, 0, FTotal - FPageSize);
  Invalidate();
}

void TScrollBar::Scroll(int Position) {
  const int position = std::clamp(Position, 0, FTotal - FPageSize);
  // Dragging on past an end clamps to the same position and so raises no further OnChange.
  if (position == FPosition) return;
  FPosition = position;
  Invalidate();
  Owner().Dispatcher().Dispatch([this] {
    if (OnChange) OnChange(this);
  });
}

}  // namespace tandor
