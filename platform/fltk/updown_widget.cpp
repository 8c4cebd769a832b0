#include "platform/fltk/updown_widget.h"

namespace tandor {

namespace {
constexpr int ArrowLabelSize = 8;
}

// The members are created while this group is the current one, so they
// become its children; end() closes the group again.
TUpDownWidget::TUpDownWidget(int X, int Y, int W, int H, TArrowHandler OnArrow)
    : Fl_Group(X, Y, W, H),
      FOnArrow(std::move(OnArrow)),
      FPrev(X, Y, W / 2, H, "@<"),
      FNext(X + W / 2, Y, W - W / 2, H, "@>") {
  end();
  for (Fl_Repeat_Button* arrow : {&FPrev, &FNext}) {
    arrow->labelsize(ArrowLabelSize);
    arrow->labelcolor(FL_BLACK);
    arrow->callback(ArrowCallback, this);
  }
  box(FL_NO_BOX);
}

void TUpDownWidget::resize(int X, int Y, int W, int H) {
  Fl_Widget::resize(X, Y, W, H);
  FPrev.resize(X, Y, W / 2, H);
  FNext.resize(X + W / 2, Y, W - W / 2, H);
}

// A repeat button stops repeating on its release; the release is given
// here because the real one goes to the modal box.
void TUpDownWidget::StopRepeat() {
  FPrev.handle(FL_RELEASE);
  FNext.handle(FL_RELEASE);
}

void TUpDownWidget::ArrowCallback(Fl_Widget* Widget, void* Data) {
  auto* self = static_cast<TUpDownWidget*>(Data);
  self->FOnArrow(Widget == &self->FNext ? TUDBtnType::btNext : TUDBtnType::btPrev);
}

}  // namespace tandor
