// The headless backend: no window. Tests inject input through the form and
// the controls, answer message boxes with a script, and read what was shown.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace tandor {

class THeadlessBackend : public IBackend {
public:
  struct TShownBox {
    std::string Text;
    std::string Caption;
    unsigned Flags = 0;
    int Answer = 0;
  };

  // Answers for the coming message boxes, in order. A box with no answer
  // left is answered IDCANCEL (IDNO for MB_YESNO).
  std::deque<int> Answers;
  std::vector<TShownBox> Boxes;           // every message box shown
  std::vector<std::string> Errors;        // every error box's message
  const TCursorImage* Pointer = nullptr;  // the pointer shown (null: default)
  // Run() calls it with the main form, if set (the user's session).
  std::function<void(TForm&)> Session;
  int ControlChanges = 0;
  // The screen the window is laid out for: the one the window tests run on.
  TRect Screen{0, 0, 1280, 1024};

  int MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) override;
  void ShowError(const std::string& Message) override;
  void Run(TForm& MainForm) override;
  void ControlChanged(TControl& Control) override;
  void CaptionChanged(TForm& Form) override;
  void ShowPointer(const TCursorImage* Image) override;
  TRect WorkArea(int, int) const override { return Screen; }
};

}  // namespace tandor
