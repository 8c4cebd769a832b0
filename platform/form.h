// A form: the client area with its controls, its events, and the routing of
// mouse input to the control under the pointer (with capture: the control
// that got the press gets every move and the release of that press).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dispatcher.h"
#include "platform/menus.h"

namespace tandor {

class TApplication;

class TForm : public TObject, public IControlOwner {
public:
  // Host is the application (TApplication) that owns the form.
  explicit TForm(IFormHost& Host);
  ~TForm() override;

  TApplication& Application() const { return FHost.Application(); }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Caption);
  // What the window's title bar shows: the caption, then the detail when
  // there is one ("Caption - Detail"), e.g. the frame of an animation.
  std::string Title() const { return FTitleDetail.empty() ? FCaption : FCaption + " - " + FTitleDetail; }
  void SetTitleDetail(const std::string& Detail);
  int Left = 0;
  int Top = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  bool ShowHint = false;
  bool Resizable = false;
  // The smallest client area the user may make a resizable form.
  int MinClientWidth = 1;
  int MinClientHeight = 1;
  TColor Color = clBtnFace;

  TNotifyEvent OnCreate;   // run by TApplication::CreateForm
  TNotifyEvent OnDestroy;  // run by TApplication before it deletes the form
  TCloseQueryEvent OnCloseQuery;
  // Keys pressed while the window has the focus reach OnKeyDown before any
  // control (the form's KeyPreview is always on: no control here uses keys).
  TKeyEvent OnKeyDown;
  // The client area took a new size (the user resized the window).
  TNotifyEvent OnResize;

  // The menu bar, when the form has one (CreateMenu): shown along the top
  // of the client area, MenuBarHeight high; the form lays its controls out
  // below it. Its shortcuts are tried before OnKeyDown.
  TMainMenu* Menu() const { return FMenu.get(); }
  TMainMenu& CreateMenu();

  // Creates a control owned by the form, in creation order.
  template <class T>
  T* Add(std::string Name) {
    auto control = std::make_unique<T>(*this, std::move(Name));
    T* raw = control.get();
    FControls.push_back(std::move(control));
    return raw;
  }
  const std::vector<std::unique_ptr<TControl>>& Controls() const { return FControls; }
  TControl* FindControl(const std::string& Name) const;

  // Mouse input in client coordinates, from the backend or a test. Each is
  // dispatched through the application (errors shown, never thrown out).
  void MouseDown(int X, int Y, TMouseButton Button, TShiftState Shift);
  void MouseMove(int X, int Y, TShiftState Shift);
  void MouseUp(int X, int Y, TMouseButton Button, TShiftState Shift);
  // A turn of the wheel goes to the control under the pointer (or the one
  // holding the capture).
  void MouseWheel(int X, int Y, int DeltaX, int DeltaY, TShiftState Shift);
  // A key press from the backend or a test, dispatched through the
  // application; true when a menu item's shortcut or OnKeyDown used it.
  bool KeyDown(uint16_t Key, TShiftState Shift);
  // The user gave the client area a new size (from the backend or a
  // test): sets it, then runs OnResize through the application. A size
  // below 1 x 1 is taken as 1 x 1.
  void Resize(int Width, int Height);
  // Drops a capture without a release (e.g. a modal box opened mid-drag).
  void CancelCapture();
  TControl* CaptureControl() const { return FCapture; }
  // The control under a client point (the last created on top), or null.
  TControl* ControlAt(int X, int Y) const;

  // The close request: asks OnCloseQuery; true when the form may close.
  bool CloseQuery();
  // Closes the form when CloseQuery allows it; the application's Run ends.
  void Close();
  bool Closed() const { return FClosed; }

  // Runs the pending paints of paint boxes.
  void ProcessPaints();
  // The whole client area as the user sees it (controls' own pictures on
  // the form's colour): the headless screenshot.
  void RenderTo(TBitmap& Surface);

  // Called by controls when they need to be shown anew.
  void ControlChanged(TControl& Control) override;
  TColor BackgroundColor() const override { return Color; }
  IDispatcher& Dispatcher() override { return FHost; }

private:
  IFormHost& FHost;
  std::string FCaption;
  std::string FTitleDetail;
  std::vector<std::unique_ptr<TControl>> FControls;
  std::unique_ptr<TMainMenu> FMenu;
  TControl* FCapture = nullptr;
  TMouseButton FCaptureButton = TMouseButton::mbLeft;
  // The last position (client coordinates) and shift state of the press.
  int FLastX = 0;
  int FLastY = 0;
  TShiftState FLastShift = 0;
  bool FClosed = false;
};

}  // namespace tandor
