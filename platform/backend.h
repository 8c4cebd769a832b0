// What the application needs of a window system. Two implementations: the
// headless one for tests and the FLTK one in platform/fltk/.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"

namespace tandor {

class TForm;
class TControl;
struct TCursorImage;

// Message box flags and results.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class IBackend {
public:
  virtual ~IBackend() = default;
  // A modal message box; returns IDYES, IDNO, IDCANCEL (or IDOK).
  virtual int MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) = 0;
  // The standard error box showing an error's message.
  virtual void ShowError(const std::string& Message) = 0;
  // Shows the form and dispatches events until it has closed.
  virtual void Run(TForm& MainForm) = 0;
  // Something of the form changed (a control's picture, bounds, caption):
  // show it anew at the next redraw.
  virtual void ControlChanged(TControl& Control) = 0;
  virtual void CaptionChanged(TForm& Form) = 0;
  // The mouse pointer over the window: null for the window system's own.
  virtual void ShowPointer(const TCursorImage* Image) = 0;
  // The part of the screen holding point (X, Y) that windows may use (the
  // desktop's panels left out), in screen coordinates.
  virtual TRect WorkArea(int X, int Y) const = 0;
  // A modal file chooser (platform/dialogs.h); true with Dialog.FileName
  // (and FilterIndex) set when the user chose a file, false on cancel.
  virtual bool FileDialog(TFileDialog& Dialog) = 0;
  // A modal form of Fields; true with their values set when the user
  // accepted it, false (fields unchanged) on cancel.
  virtual bool FormDialog(const std::string& Caption, std::vector<TDialogField>& Fields) = 0;
  // Timers: Callback runs once from the event loop, Seconds from now (at
  // once for 0 or less), unless cancelled first; the window is shown anew
  // after it. The id is never 0. Now is a monotonic clock in seconds, so
  // that a caller schedules by absolute time and its steps do not drift.
  virtual int StartTimer(double Seconds, std::function<void()> Callback) = 0;
  virtual void CancelTimer(int Id) = 0;
  virtual double Now() const = 0;
  // The system clipboard (platform/clipboard.h).
  virtual IClipboard& Clipboard() = 0;
};

}  // namespace tandor
