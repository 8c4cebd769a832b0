// Controls of a form: plain objects holding the properties and events the
// editor uses. They know nothing of any window system; a backend shows them
// and forwards the user's input to them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/graphics.h"

namespace tandor {

class IDispatcher;
class TControl;

class TObject {
public:
  virtual ~TObject() = default;
};

// What a control asks of the form that holds it (TForm); an interface, so
// that the controls know nothing of the form.
class IControlOwner {
public:
  // The form's colour, on which a paint box is erased.
  virtual TColor BackgroundColor() const = 0;
  // Called by controls when they need to be shown anew.
  virtual void ControlChanged(TControl& Control) = 0;
  // Runs the controls' event handlers.
  virtual IDispatcher& Dispatcher() = 0;

protected:
  ~IControlOwner() = default;
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Shift state bits.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;
// A press that is the second of a double click.
constexpr TShiftState ssDouble = 1u << 6;

enum class TUDBtnType { btNext, btPrev };
enum class TAlignment { taLeftJustify, taCenter, taRightJustify };
enum class TShapeType { stRectangle, stCircle };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
// A turn of the mouse wheel over a control: DeltaY steps down (negative:
// up), DeltaX steps right (a tilted wheel, or Shift with the wheel).
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int DeltaX, int DeltaY, int X, int Y)>;
// Key is a virtual-key code (VK_* in platform/keys.h); a handler that uses
// the key sets it to 0.
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;

// Kinds, so that a backend knows what to show.
enum class TControlKind { Image, Shape, PaintBox, Label, Button, CheckBox, UpDown, ScrollBar };

class TControl : public TObject {
public:
  TControl(IControlOwner& Owner, TControlKind Kind, std::string Name);
  // A copy would name its form without being one of the form's controls
  // (which the form owns and finds by name), and would slice a derived one.
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  IControlOwner& Owner() const { return FOwner; }
  TControlKind Kind() const { return FKind; }
  const std::string& Name() const { return FName; }

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetBounds(int Left, int Top, int Width, int Height);
  void SetLeft(int V) { SetBounds(V, FTop, FWidth, FHeight); }
  void SetTop(int V) { SetBounds(FLeft, V, FWidth, FHeight); }
  void SetWidth(int V) { SetBounds(FLeft, FTop, V, FHeight); }
  void SetHeight(int V) { SetBounds(FLeft, FTop, FWidth, V); }

  int Tag = 0;
  std::string Hint;
  int TabOrder = 0;
  bool TabStop = true;

  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TMouseWheelEvent OnMouseWheel;

  // Asks the backend to show the control anew.
  void Invalidate();
  // Draws the control's own picture at (Left, Top) on a surface of the
  // form's client area (images, shapes, paint boxes; a plain face for the
  // others), clipped to the control.
  virtual void RenderTo(TBitmap& Surface) const;

protected:
  // Called after SetBounds changed the place or the size.
  virtual void BoundsChanged() {}

private:
  IControlOwner& FOwner;
  TControlKind FKind;
  std::string FName;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
};

// Where a control lies in the client area.
TRect BoundsOf(const TControl& Control);

// Shows its bitmap at 1:1, the bitmap's point (ScrollX, ScrollY) at the
// control's top-left corner (0, 0 unless the picture is scrolled).
class TImage : public TControl {
public:
  TImage(IControlOwner& Owner, std::string Name) : TControl(Owner, TControlKind::Image, std::move(Name)) {}
  TBitmap Bitmap;
  int ScrollX() const { return FScrollX; }
  int ScrollY() const { return FScrollY; }
  void SetScroll(int X, int Y);
  void RenderTo(TBitmap& Surface) const override;

private:
  int FScrollX = 0;
  int FScrollY = 0;
};

class TShape : public TControl {
public:
  TShape(IControlOwner& Owner, std::string Name) : TControl(Owner, TControlKind::Shape, std::move(Name)) {}
  TShapeType Shape = TShapeType::stRectangle;
  TPen Pen;  // changing it: call Invalidate(), or use SetPenColor
  TBrush Brush;
  void SetPenColor(TColor Color);
  void RenderTo(TBitmap& Surface) const override;
};

// Painted by its OnPaint handler on a canvas of the paint box's size.
class TPaintBox : public TControl {
public:
  TPaintBox(IControlOwner& Owner, std::string Name) : TControl(Owner, TControlKind::PaintBox, std::move(Name)) {}
  TNotifyEvent OnPaint;
  // The canvas that OnPaint draws on; its bitmap has the control's size.
  TCanvas& Canvas();
  const TBitmap& Surface() const { return FSurface; }
  // Paints now (calls OnPaint).
  void Repaint();
  // Paints at the next chance (TForm::ProcessPaints).
  void RequestPaint();
  bool PaintPending() const { return FPaintPending; }
  void RenderTo(TBitmap& Surface) const override;

protected:
  // Like the window system, paints a paint box anew whose bounds changed.
  void BoundsChanged() override { RequestPaint(); }

private:
  friend class TForm;
  TBitmap FSurface;
  bool FPaintPending = true;
};

class TLabel : public TControl {
public:
  TLabel(IControlOwner& Owner, std::string Name) : TControl(Owner, TControlKind::Label, std::move(Name)) {}
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Caption);
  // What the window shows of the caption: no more characters than the
  // label is pixels wide, as no more can be seen; the rest is never sent
  // (an X request holds at most 256 KB without BIG-REQUESTS, and a longer
  // text ends the program with BadLength).
  std::string_view ShownCaption() const;
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool AutoSize = true;

private:
  std::string FCaption;
};

class TButton : public TControl {
public:
  TButton(IControlOwner& Owner, std::string Name) : TControl(Owner, TControlKind::Button, std::move(Name)) {}
  std::string Caption;
  TNotifyEvent OnClick;
  // What a user's click does: calls OnClick through the application.
  void Click();
};

class TCheckBox : public TControl {
public:
  TCheckBox(IControlOwner& Owner, std::string Name) : TControl(Owner, TControlKind::CheckBox, std::move(Name)) {}
  std::string Caption;
  bool Checked() const { return FChecked; }
  void SetChecked(bool Checked);  // no OnClick
  TNotifyEvent OnClick;
  // What a user's click does: toggles Checked, then calls OnClick.
  void Click();

private:
  bool FChecked = false;
};

// Horizontal up-down control: each arrow press moves Position by one within
// Min..Max (no wrap-around) and calls OnClick only when Position changed.
class TUpDown : public TControl {
public:
  TUpDown(IControlOwner& Owner, std::string Name) : TControl(Owner, TControlKind::UpDown, std::move(Name)) {}
  int16_t Min = 0;
  int16_t Max = 0;
  int16_t Position = 0;
  bool Wrap = false;
  bool Horizontal = true;
  TUDClickEvent OnClick;
  // What a user's press on an arrow does (btNext: right arrow, up).
  void ArrowPress(TUDBtnType Button);
};

// A scroll bar over a range of Total units of which PageSize show at once,
// the first shown at Position (0 to Total - PageSize). A bar of zero size
// is hidden.
class TScrollBar : public TControl {
public:
  TScrollBar(IControlOwner& Owner, std::string Name) : TControl(Owner, TControlKind::ScrollBar, std::move(Name)) {}
  bool Horizontal = true;
  int Position() const { return FPosition; }
  int PageSize() const { return FPageSize; }
  int Total() const { return FTotal; }
  // Sets the range without calling OnChange.
  void SetRange(int Position, int PageSize, int Total);
  TNotifyEvent OnChange;
  // What the user's move of the bar does: the position, kept within the
  // range, then OnChange through the application when it changed.
  void Scroll(int Position);

private:
  int FPosition = 0;
  int FPageSize = 0;
  int FTotal = 0;
};

}  // namespace tandor
