// The headless backend: no window. Tests inject input through the form and
// the controls, answer message boxes with a script, and read what was shown.
#pragma once

#include <deque>
#include <functional>
#include <map>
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

  // An answer for a file dialog: a file and the filter chosen (-1: the
  // one proposed), or a cancel.
  struct TFileAnswer {
    bool Accept = false;
    std::string FileName;
    int FilterIndex = -1;
    static TFileAnswer Choose(std::string FileName, int FilterIndex = -1) {
      return TFileAnswer{true, std::move(FileName), FilterIndex};
    }
    static TFileAnswer Cancel() { return TFileAnswer{}; }
  };
  // An answer for a form dialog: each field's value as typed (an empty
  // string keeps the field's value), or a cancel.
  struct TFormAnswer {
    bool Accept = false;
    std::vector<std::string> Values;
    static TFormAnswer Fill(std::vector<std::string> Values) { return TFormAnswer{true, std::move(Values)}; }
    static TFormAnswer Cancel() { return TFormAnswer{}; }
  };
  struct TShownForm {
    std::string Caption;
    std::vector<TDialogField> Fields;  // as proposed
  };

  // Answers for the coming file and form dialogs, in order; a dialog with
  // no answer left is cancelled. A scripted value a field refuses raises
  // std::invalid_argument (the real dialog would not accept it).
  std::deque<TFileAnswer> FileAnswers;
  std::deque<TFormAnswer> FormAnswers;
  std::vector<TFileDialog> FileDialogs;  // every file dialog shown
  std::vector<TShownForm> FormDialogs;   // every form dialog shown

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
  bool FileDialog(TFileDialog& Dialog) override;
  bool FormDialog(const std::string& Caption, std::vector<TDialogField>& Fields) override;

  // Timers run on a clock of their own that only AdvanceTime moves: a test
  // steps time and sees what each moment shows.
  int StartTimer(double Seconds, std::function<void()> Callback) override;
  void CancelTimer(int Id) override;
  double Now() const override { return Clock; }
  // Moves the clock Seconds on, running each timer that falls due on the
  // way at its own time, earliest first (and those they start).
  void AdvanceTime(double Seconds);
  size_t PendingTimers() const { return FTimers.size(); }
  double Clock = 0;
  // The clipboard, in memory: tests put a PNG there or read the one copied.
  TMemoryClipboard ClipboardStore;
  IClipboard& Clipboard() override { return ClipboardStore; }

private:
  struct TTimer {
    double Due;
    std::function<void()> Callback;
  };
  std::map<int, TTimer> FTimers;
  int FNextTimer = 1;
};

}  // namespace tandor
