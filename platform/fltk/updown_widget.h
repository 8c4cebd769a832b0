// A horizontal up-down control: two arrow buttons side by side. A press on
// an arrow calls the handler at once and again while it is held.
#pragma once

#include <functional>

#include <FL/Fl_Group.H>
#include <FL/Fl_Repeat_Button.H>

#include "platform/controls.h"

namespace tandor {

class TUpDownWidget : public Fl_Group {
public:
  using TArrowHandler = std::function<void(TUDBtnType)>;

  TUpDownWidget(int X, int Y, int W, int H, TArrowHandler OnArrow);
  void resize(int X, int Y, int W, int H) override;
  // Ends a held arrow without a release (a modal box took the mouse).
  void StopRepeat();

private:
  static void ArrowCallback(Fl_Widget* Widget, void* Data);

  TArrowHandler FOnArrow;
  Fl_Repeat_Button FPrev;  // left arrow
  Fl_Repeat_Button FNext;  // right arrow
};

}  // namespace tandor
