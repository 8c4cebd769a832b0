// A widget showing part of the form's scene at 1:1. One covers the whole
// client area below everything else (the form's background); one lies on
// each drawn control (image, shape, paint box), carries its tooltip and
// forwards the mouse to the form in client coordinates.
#pragma once

#include <vector>

#include <FL/Fl_Widget.H>

#include "platform/graphics.h"

namespace tandor {

class TFormView;

class TPictureWidget : public Fl_Widget {
public:
  enum class TRole { Background, Control };

  TPictureWidget(TFormView& View, TRole Role, const TRect& Bounds);

  // Shows Area (client coordinates) anew at the next redraw; only the
  // areas asked for are sent to the window system.
  void DamageArea(const TRect& Area);

  void draw() override;
  int handle(int Event) override;

private:
  void DrawArea(const TRect& Area);

  TFormView& FView;
  TRole FRole;
  std::vector<TRect> FPending;
};

}  // namespace tandor
