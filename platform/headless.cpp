// The headless backend: scripted answers, recorded boxes and errors.
#include "platform/headless.h"

#include <algorithm>
#include <stdexcept>

#include "platform/form.h"

namespace tandor {

// Answers dialogs from queues and runs timers on a clock of its own, so code that waits for a user
// can run without one. Each dialog call notes what it was asked to show, then takes the front
// entry of its queue or, when that is empty, falls back to a default or a cancel. StartTimer
// stores an absolute due time counted from Clock, and AdvanceTime removes and calls the timers as
// Clock reaches them.
int THeadlessBackend::MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) {
  int answer;
  if (!Answers.empty()) {
    answer = Answers.front();
    Answers.pop_front();
  } else {
    // The low four bits of Flags name the set of buttons; flags combined above them do not change
    // the default answer.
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

bool THeadlessBackend::FileDialog(TFileDialog& Dialog) {
  FileDialogs.push_back(Dialog);
  if (FileAnswers.empty()) return false;
  const TFileAnswer answer = FileAnswers.front();
  FileAnswers.pop_front();
  if (!answer.Accept) return false;
  Dialog.FileName = answer.FileName;
  if (answer.FilterIndex >= 0) Dialog.FilterIndex = answer.FilterIndex;
  return true;
}

bool THeadlessBackend::FormDialog(const std::string& Caption, std::vector<TDialogField>& Fields) {
  FormDialogs.push_back(TShownForm{Caption, Fields});
  if (FormAnswers.empty()) return false;
  const TFormAnswer answer = FormAnswers.front();
  FormAnswers.pop_front();
  if (!answer.Accept) return false;
  // The values go into a copy first: a refused one throws before Fields has changed, though the
  // answer has already left the queue.
  std::vector<TDialogField> fields = Fields;
  for (size_t i = 0; i < answer.Values.size() && i < fields.size(); ++i) {
    if (answer.Values[i].empty()) continue;
    if (!fields[i].SetFromText(answer.Values[i]))
      throw std::invalid_argument("the field " + fields[i].Label + " refuses " + answer.Values[i]);
  }
  Fields = std::move(fields);
  return true;
}

void THeadlessBackend::ShowPointer(const TCursorImage* Image) { Pointer = Image; }

int THeadlessBackend::StartTimer(double Seconds, std::function<void()> Callback) {
  const int id = FNextTimer++;
  FTimers[id] = TTimer{Clock + (Seconds > 0 ? Seconds : 0), std::move(Callback)};
  return id;
}

void THeadlessBackend::CancelTimer(int Id) { FTimers.erase(Id); }

void THeadlessBackend::AdvanceTime(double Seconds) {
  const double end = Clock + Seconds;
  for (;;) {
    // The earliest due timer (the first started among equals).
    auto next = FTimers.end();
    for (auto it = FTimers.begin(); it != FTimers.end(); ++it)
      if (it->second.Due <= end && (next == FTimers.end() || it->second.Due < next->second.Due)) next = it;
    if (next == FTimers.end()) break;
    // With end 3 and timers due at 2 and 1, Clock reads 1 and then 2 in their callbacks, and 3 at
    // the end.
    Clock = std::max(Clock, next->second.Due);
    // The callback is moved out and its entry erased before the call, so it may start or cancel
    // timers while it runs; the next pass searches the map afresh.
    const std::function<void()> callback = std::move(next->second.Callback);
    FTimers.erase(next);
    callback();
  }
  Clock = end;
}

}  // namespace tandor
