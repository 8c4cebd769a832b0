// The headless backend: scripted answers, recorded boxes and errors.
#include "platform/headless.h"

#include "platform/form.h"

namespace tandor {

int THeadlessBackend::MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) {
  int answer;
  if (!Answers.empty()) {
    answer = Answers.front();
    Answers.pop_front();
  } else {
    switch (Flags & 0xFu) {
      case MB_OK:
        answer = IDOK;
        break;
      case MB_YESNO:
        answer = IDNO;
        break;
      default:
        answer = IDCANCEL;
        break;
    }
  }
  Boxes.push_back(TShownBox{Text, Caption, Flags, answer});
  return answer;
}

void THeadlessBackend::ShowError(const std::string& Message) { Errors.push_back(Message); }

void THeadlessBackend::Run(TForm& MainForm) {
  if (Session) Session(MainForm);
}

void THeadlessBackend::ControlChanged(TControl&) { ++ControlChanges; }

void THeadlessBackend::CaptionChanged(TForm&) {}

void THeadlessBackend::ShowPointer(const TCursorImage* Image) { Pointer = Image; }

}  // namespace tandor
