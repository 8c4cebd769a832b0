// A form shown as a real FLTK window: the window, one widget per control
// and the scene of the drawn controls. After every event it forwards to
// the form, it runs the pending paints and shows what changed: bounds,
// captions, check state, tooltips, and the damaged areas of the pictures
// (never the whole window per event).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>

#include "platform/cursors.h"
#include "platform/fltk/picture_widget.h"
#include "platform/fltk/scene.h"
#include "platform/form.h"

union _XEvent;  // Xlib's XEvent

namespace tandor {

// The window, telling of each change of its size.
class TFormWindow : public Fl_Double_Window {
public:
  using Fl_Double_Window::Fl_Double_Window;
  std::function<void(int Width, int Height)> Resized;
  void resize(int X, int Y, int W, int H) override;
};

class TFormView : public IPictureHost {
public:
  explicit TFormView(TForm& Form);
  ~TFormView();
  TFormView(const TFormView&) = delete;
  TFormView& operator=(const TFormView&) = delete;

  TForm& Form() override { return FForm; }
  // The scene shown; none before Show.
  const TScene* Scene() const override { return FScene ? &*FScene : nullptr; }
  Fl_Window& Window() { return FWindow; }

  void Show();
  // The window is up and the form neither closed nor the program ended.
  bool Open();

  // Shows what the last event changed; hides the window once the form has
  // closed or the program has been ended.
  void Update() override;
  // A control asked to be shown anew (its whole picture).
  void ControlChanged(const TControl& Control);
  // The pointer over the window; null or an empty image: the default one.
  void ShowPointer(const TCursorImage* Image);
  // Mouse input of a press on a drawn control. Every pointer motion of the
  // press reaches the form once, in order: FLTK merges the motions it
  // reads together into one drag event, so each motion is also taken
  // straight from the X events, and the merged drag is then dropped.
  void PressStarted() override;
  void MouseDrag(int X, int Y, TShiftState Shift) override;

  // A modal box is about to open: ends a held arrow and forgets the
  // pressed widget, whose release goes to the box.
  void BeforeModal();

private:
  struct TControlView;

  // The form's menu bar: built from its items, their states shown anew
  // when the menu's version moved on.
  void BuildMenu();
  // The window took a new size (the user's, or the form's own): the form,
  // the scene and the menu bar follow.
  void WindowResized(int Width, int Height);
  void SyncMenu();
  static void MenuCallback(Fl_Widget* Bar, void* Data);
  static void DeferredMenuBuild(void* Data);

  void AddWidget(TControlView& View);
  void SyncControl(TControlView& View);
  void DamagePicture(TControlView& View);
  void ShowArea(const TRect& Area);
  void Clicked(TControlView& View);
  static void WindowCallback(Fl_Widget* Window, void* Data);
  bool KeyPressed(const ::_XEvent& Key);  // an X KeyPress
  static int SystemEvent(void* Event, void* Data);
  static void ClickCallback(Fl_Widget* Widget, void* Data);

  TForm& FForm;
  // Composed once the window's map request is on its way, so that the
  // window appears as early as a bare one would.
  std::optional<TScene> FScene;
  TFormWindow FWindow;
  TPictureWidget FBackground;
  // Destroyed before the window; each widget leaves it on destruction.
  std::vector<std::unique_ptr<TControlView>> FViews;
  std::unordered_map<const TControl*, TControlView*> FViewOf;
  std::vector<TRect> FDamage;
  std::unique_ptr<Fl_Menu_Bar> FMenuBar;
  std::vector<std::pair<const TMenuItem*, std::string>> FMenuShown;  // items and labels as built
  unsigned FMenuVersion = 0;
  bool FInMenuCallback = false;
  std::string FCaption;
  bool FUpdating = false;
  bool FHasDrag = false;  // the last position given during the press
  int FDragX = 0;
  int FDragY = 0;
};

}  // namespace tandor
