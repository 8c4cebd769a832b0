// Shows a form as a real FLTK window and forwards the user's input to it.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/fltk/no_display.h"

namespace tandor {

class TFltkBackend : public IBackend {
public:
  // Opens the display; ENoDisplay when there is none.
  TFltkBackend();
  ~TFltkBackend() override;

  int MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) override;
  void ShowError(const std::string& Message) override;
  void Run(TForm& MainForm) override;
  void ControlChanged(TControl& Control) override;
  void CaptionChanged(TForm& Form) override;
  void ShowPointer(const TCursorImage* Image) override;
  TRect WorkArea(int X, int Y) const override;
  bool FileDialog(TFileDialog& Dialog) override;
  bool FormDialog(const std::string& Caption, std::vector<TDialogField>& Fields) override;
  int StartTimer(double Seconds, std::function<void()> Callback) override;
  void CancelTimer(int Id) override;
  double Now() const override;
  // The X CLIPBOARD selection (x_clipboard.h), opened at its first use.
  IClipboard& Clipboard() override;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace tandor
