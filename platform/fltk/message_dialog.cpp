/*
 * Builds a modal box around a text, runs it until it is hidden and returns the answer. The flags
 * become a list of choices, the text and the number of choices give the layout, and the window and
 * its children are created at those sizes. The callbacks store an answer and hide the window,
 * which ends the event loop in Run. Each call builds its own dialog, so boxes share no state here.
 */
#include "platform/fltk/message_dialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "platform/backend.h"
#include "platform/fltk/label_text.h"

namespace tandor {

namespace {

constexpr int Margin = 12;
constexpr int IconSize = 48;
constexpr int TextSize = 14;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 26;
constexpr int ButtonGap = 8;
constexpr int MinTextWidth = 200;

enum class TIcon { NoIcon, Question, Error };

struct TChoice {
  const char* Label;
  int Answer;
  int Shortcut;
};

struct TBoxSpec {
  std::vector<TChoice> Choices;  // in Windows order, the default first
  int EscapeAnswer;
};

// The low four bits choose the set of buttons; the mask keeps other flags, such as the icon's, out
// of the comparison. A set not listed here gets OK alone.
TBoxSpec SpecOf(unsigned Flags) {
  switch (Flags & 0xF) {
    case MB_YESNOCANCEL:
      return {{{"Yes", IDYES, 'y'}, {"No", IDNO, 'n'}, {"Cancel", IDCANCEL, 0}}, IDCANCEL};
    case MB_YESNO:
      return {{{"Yes", IDYES, 'y'}, {"No", IDNO, 'n'}}, IDNO};
    default:
      return {{{"OK", IDOK, 0}}, IDOK};
  }
}

// Enter presses the button that has the keyboard focus, as in the boxes
// of Windows; a button without the focus leaves Enter to the default one.
template <class TBase>
class TDialogButton : public TBase {
public:
  using TBase::TBase;
  int handle(int Event) override {
    // Without the focus the key goes to the base class; if it stays unused, FLTK offers it again
    // as a shortcut, which Fl_Return_Button takes.
    if (Event == FL_KEYBOARD && Fl::focus() == this &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      this->do_callback();
      return 1;
    }
    return TBase::handle(Event);
  }
};

struct TLayout {
  int TextLeft, TextWidth, TextHeight, ButtonsTop, Width, Height;
};

TLayout LayoutOf(const std::string& Label, TIcon Icon, size_t ButtonCount) {
  // fl_measure works with the current font, so this must match the label size set in the
  // constructor. Starting from tw = 0 makes it measure without wrapping.
  fl_font(FL_HELVETICA, TextSize);
  int tw = 0, th = 0;
  fl_measure(Label.c_str(), tw, th);
  int sx = 0, sy = 0, sw = 0, sh = 0;
  Fl::screen_work_area(sx, sy, sw, sh);
  TLayout l{};
  l.TextLeft = Margin + (Icon == TIcon::NoIcon ? 0 : IconSize + Margin);
  // The last button has no gap after it: three buttons take 3 * 88 - 8 = 256 pixels.
  const int buttonsWidth = static_cast<int>(ButtonCount) * (ButtonWidth + ButtonGap) - ButtonGap;
  l.TextWidth = std::max(tw + 16, MinTextWidth);  // slack: wrapping measures tighter
  l.Width = std::max(l.TextLeft + l.TextWidth + Margin, buttonsWidth + 2 * Margin);
  l.Width = std::min(l.Width, std::max(sw - 2 * Margin, buttonsWidth + 2 * Margin));
  // Taken again from the final width, which the buttons may have widened or the screen narrowed.
  // With no icon, tw = 100 and three buttons, the text asks for 200, the window becomes 256 + 24 =
  // 280 wide and the text gets 256.
  l.TextWidth = l.Width - l.TextLeft - Margin;
  l.TextHeight = std::max(th + 4, Icon == TIcon::NoIcon ? 0 : IconSize);
  l.ButtonsTop = Margin + l.TextHeight + Margin;
  l.Height = l.ButtonsTop + ButtonHeight + Margin;
  return l;
}

class TMessageDialog {
public:
  // Constructing FWindow makes it the current group, so the icon, the text and the buttons become
  // its children until end() is called.
  TMessageDialog(const std::string& Text, const std::string& Caption, TIcon Icon, TBoxSpec Spec)
      : FLabel(LabelText(Text)),
        FCaption(Caption),
        FSpec(std::move(Spec)),
        FLayout(LayoutOf(FLabel, Icon, FSpec.Choices.size())),
        FWindow(FLayout.Width, FLayout.Height),
        FIcon(Margin, Margin, IconSize, IconSize),
        FText(FLayout.TextLeft, Margin, FLayout.TextWidth, FLayout.TextHeight),
        FAnswer(FSpec.EscapeAnswer) {
    FWindow.copy_label(FCaption.c_str());
    FWindow.callback(WindowCallback, this);
    SetIcon(Icon);
    // FLTK keeps only the pointer here, so FLabel has to live as long as FText.
    FText.label(FLabel.c_str());
    FText.labelsize(TextSize);
    FText.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
    const int count = static_cast<int>(FSpec.Choices.size());
    int x = (FLayout.Width - (count * (ButtonWidth + ButtonGap) - ButtonGap)) / 2;
    for (const TChoice& choice : FSpec.Choices) {
      std::unique_ptr<Fl_Button> button;
      if (FButtons.empty())
        button = std::make_unique<TDialogButton<Fl_Return_Button>>(x, FLayout.ButtonsTop, ButtonWidth, ButtonHeight);
      else
        button = std::make_unique<TDialogButton<Fl_Button>>(x, FLayout.ButtonsTop, ButtonWidth, ButtonHeight);
      button->label(choice.Label);
      if (choice.Shortcut) button->shortcut(choice.Shortcut);
      button->callback(ButtonCallback, this);
      FButtons.push_back(std::move(button));
      x += ButtonWidth + ButtonGap;
    }
    FWindow.end();
    FWindow.set_modal();
  }

  int Run(Fl_Window* Owner) {
    Place(Owner);
    FWindow.show();
    // Giving the X focus to a window that is not yet viewable is an X error, so the first exposure
    // is awaited before TakeKeyboard.
    FWindow.wait_for_expose();
    TakeKeyboard();
    while (FWindow.shown()) Fl::wait();
    return FAnswer;
  }

private:
  void SetIcon(TIcon Icon) {
    if (Icon == TIcon::NoIcon) {
      FIcon.hide();
      return;
    }
    FIcon.box(FL_THIN_UP_BOX);
    FIcon.color(FL_WHITE);
    FIcon.labelfont(FL_TIMES_BOLD);
    FIcon.labelsize(34);
    FIcon.label(Icon == TIcon::Question ? "?" : "!");
    FIcon.labelcolor(Icon == TIcon::Question ? FL_BLUE : FL_RED);
  }

  void Place(Fl_Window* Owner) {
    int cx = 0, cy = 0;
    if (Owner && Owner->shown()) {
      cx = Owner->x() + Owner->w() / 2;
      cy = Owner->y() + Owner->h() / 2;
    } else {
      int sx = 0, sy = 0, sw = 0, sh = 0;
      Fl::screen_work_area(sx, sy, sw, sh);
      cx = sx + sw / 2;
      cy = sy + sh / 2;
    }
    // Keeps the top left corner on the screen: a centre at 60 and a box 280 wide would give -80,
    // which becomes 0.
    FWindow.position(std::max(0, cx - FWindow.w() / 2), std::max(0, cy - FWindow.h() / 2));
  }

  // The box takes the keyboard, also without a window manager, so that
  // Enter and Escape reach it.
  void TakeKeyboard() {
    FButtons.front()->take_focus();
    if (fl_display && FWindow.shown() && FWindow.visible())
      XSetInputFocus(fl_display, fl_xid(&FWindow), RevertToParent, CurrentTime);
  }

  static void WindowCallback(Fl_Widget*, void* Data) {
    auto* self = static_cast<TMessageDialog*>(Data);
    self->FAnswer = self->FSpec.EscapeAnswer;
    self->FWindow.hide();
  }

  static void ButtonCallback(Fl_Widget* Button, void* Data) {
    auto* self = static_cast<TMessageDialog*>(Data);
    // FButtons was filled in the order of Choices, so the index of the pressed button is also that
    // of its answer.
    for (size_t i = 0; i < self->FButtons.size(); ++i)
      if (self->FButtons[i].get() == Button) self->FAnswer = self->FSpec.Choices[i].Answer;
    self->FWindow.hide();
  }

  // The order of the members matters: the layout needs FLabel and FSpec, and the window needs the
  // layout. On destruction the buttons, text and icon leave FWindow first; its destructor would
  // otherwise delete them as well.
  std::string FLabel;
  std::string FCaption;
  TBoxSpec FSpec;
  TLayout FLayout;
  Fl_Double_Window FWindow;
  Fl_Box FIcon;
  Fl_Box FText;
  std::vector<std::unique_ptr<Fl_Button>> FButtons;
  int FAnswer;
};

}  // namespace

int RunMessageDialog(const std::string& Text, const std::string& Caption, unsigned Flags, Fl_Window* Owner) {
  TMessageDialog dialog(Text, Caption, (Flags & MB_ICONQUESTION) ? TIcon::Question : TIcon::NoIcon, SpecOf(Flags));
  return dialog.Run(Owner);
}

void RunErrorDialog(const std::string& Message, Fl_Window* Owner) {
  TMessageDialog dialog(Message, "Error", TIcon::Error, SpecOf(MB_OK));
  dialog.Run(Owner);
}

}  // namespace tandor
