/*
 * Carries the scene's pixels to the window and the window's mouse events to the form. DamageArea
 * gathers changed areas in FPending until FLTK calls draw, which sends them, or the whole widget,
 * through DrawArea and then empties the list. In the other direction handle translates button and
 * modifier state and calls the form, or the host for a drag; after a press, move, release or wheel
 * turn it asks the host to Update.
 */
#include "platform/fltk/picture_widget.h"

#include <optional>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "platform/fltk/scene.h"
#include "platform/form.h"

namespace tandor {

namespace {

// More pending areas than this are merged into one.
constexpr size_t MaxPendingAreas = 64;

std::optional<TMouseButton> MouseButtonOf(int FltkButton) {
  switch (FltkButton) {
    case FL_LEFT_MOUSE:
      return TMouseButton::mbLeft;
    case FL_MIDDLE_MOUSE:
      return TMouseButton::mbMiddle;
    case FL_RIGHT_MOUSE:
      return TMouseButton::mbRight;
    default:
      return std::nullopt;  // extra buttons are not ours
  }
}

TShiftState ShiftOf(int FltkState) {
  TShiftState shift = 0;
  if (FltkState & FL_SHIFT) shift |= ssShift;
  if (FltkState & FL_ALT) shift |= ssAlt;
  if (FltkState & FL_CTRL) shift |= ssCtrl;
  if (FltkState & FL_BUTTON1) shift |= ssLeft;
  if (FltkState & FL_BUTTON2) shift |= ssMiddle;
  if (FltkState & FL_BUTTON3) shift |= ssRight;
  return shift;
}

}  // namespace

TPictureWidget::TPictureWidget(IPictureHost& View, TRole Role, const TRect& Bounds)
    : Fl_Widget(Bounds.Left, Bounds.Top, Bounds.Right - Bounds.Left, Bounds.Bottom - Bounds.Top),
      FView(View),
      FRole(Role) {
  box(FL_NO_BOX);
}

void TPictureWidget::DamageArea(const TRect& Area) {
  const TRect part = Intersect(Area, {x(), y(), x() + w(), y() + h()});
  if (part.Empty()) return;
  // With 64 areas waiting, the next call replaces them with their union and then adds its own, so
  // two entries remain.
  if (FPending.size() >= MaxPendingAreas) {
    TRect all;
    for (const TRect& r : FPending) all = Unite(all, r);
    FPending.assign(1, all);
  }
  FPending.push_back(part);
  damage(FL_DAMAGE_USER1, part.Left, part.Top, part.Right - part.Left, part.Bottom - part.Top);
}

void TPictureWidget::draw() {
  // Equality, not a bit test: any further damage bit means FLTK wants more than the pending areas,
  // so the whole widget is drawn.
  if (damage() == FL_DAMAGE_USER1) {
    for (const TRect& r : FPending) DrawArea(r);
  } else {
    DrawArea({x(), y(), x() + w(), y() + h()});
  }
  FPending.clear();
}

// Sends the scene's pixels of Area, within the current clip, to the window.
void TPictureWidget::DrawArea(const TRect& Area) {
  int cx = 0, cy = 0, cw = 0, ch = 0;
  fl_clip_box(Area.Left, Area.Top, Area.Right - Area.Left, Area.Bottom - Area.Top, cx, cy, cw, ch);
  if (!FView.Scene()) return;  // not shown yet
  const TScene& scene = *FView.Scene();
  // The scene may be smaller than the widget; clipping to it keeps the index below inside the
  // pixel buffer.
  const TRect visible = Intersect({cx, cy, cx + cw, cy + ch}, {0, 0, scene.Width(), scene.Height()});
  if (visible.Empty()) return;
  // In a scene 100 pixels wide, a visible part starting at (10, 2) begins at byte (2 * 100 + 10) *
  // 3 = 630, and rows lie 300 bytes apart however narrow the part is.
  const uint8_t* first = &scene.Rgb()[(static_cast<size_t>(visible.Top) * scene.Width() + visible.Left) * 3];
  fl_draw_image(first, visible.Left, visible.Top, visible.Right - visible.Left, visible.Bottom - visible.Top, 3,
                scene.Width() * 3);
}

// A press is taken (return 1), so that every drag and the release of that
// press come here, also outside the window: the form's mouse capture.
int TPictureWidget::handle(int Event) {
  if (FRole == TRole::Background) return 0;
  TForm& form = FView.Form();
  switch (Event) {
    case FL_PUSH: {
      FView.PressStarted();
      // Other buttons are still taken and announced by PressStarted, but the form hears nothing of
      // them.
      if (auto button = MouseButtonOf(Fl::event_button()))
        form.MouseDown(Fl::event_x(), Fl::event_y(), *button,
                       ShiftOf(Fl::event_state()) | (Fl::event_clicks() ? ssDouble : 0));
      FView.Update();
      return 1;
    }
    case FL_DRAG:
      FView.MouseDrag(Fl::event_x(), Fl::event_y(), ShiftOf(Fl::event_state()));
      return 1;
    case FL_MOVE:
      form.MouseMove(Fl::event_x(), Fl::event_y(), ShiftOf(Fl::event_state()));
      FView.Update();
      return 1;
    case FL_RELEASE: {
      if (auto button = MouseButtonOf(Fl::event_button()))
        form.MouseUp(Fl::event_x(), Fl::event_y(), *button, ShiftOf(Fl::event_state()));
      FView.Update();
      return 1;
    }
    case FL_MOUSEWHEEL:
      form.MouseWheel(Fl::event_x(), Fl::event_y(), Fl::event_dx(), Fl::event_dy(), ShiftOf(Fl::event_state()));
      FView.Update();
      return 1;
    // FLTK sends FL_MOVE only to a widget that accepted FL_ENTER.
    case FL_ENTER:
    case FL_LEAVE:
      return 1;
    default:
      return Fl_Widget::handle(Event);
  }
}

}  // namespace tandor
