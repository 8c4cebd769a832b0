// A widget showing part of the form's scene at 1:1. One covers the whole
// client area below everything else (the form's background); one lies on
// each drawn control (image, shape, paint box), carries its tooltip and
// forwards the mouse to the form in client coordinates.
#pragma once

#include <vector>

#include <FL/Fl_Widget.H>

#include "platform/controls.h"
#include "platform/graphics.h"

namespace tandor {

class TForm;
class TScene;

// What a picture widget asks of the view that holds it (the form view): the
// scene it shows, the form its mouse input goes to, and the view's handling
// of a press; an interface, so that the widget knows nothing of the view.
class IPictureHost {
public:
  // The scene shown; none before the window is shown.
  virtual const TScene* Scene() const = 0;
  virtual TForm& Form() = 0;
  // Shows what the last event changed.
  virtual void Update() = 0;
  // A press on a drawn control began; then each of its pointer motions.
  virtual void PressStarted() = 0;
  virtual void MouseDrag(int X, int Y, TShiftState Shift) = 0;

protected:
  ~IPictureHost() = default;
};

class TPictureWidget : public Fl_Widget {
public:
  enum class TRole { Background, Control };

  TPictureWidget(IPictureHost& View, TRole Role, const TRect& Bounds);

  // Shows Area (client coordinates) anew at the next redraw; only the
  // areas asked for are sent to the window system.
  void DamageArea(const TRect& Area);

  void draw() override;
  int handle(int Event) override;

private:
  void DrawArea(const TRect& Area);

  IPictureHost& FView;
  TRole FRole;
  std::vector<TRect> FPending;
};

}  // namespace tandor
