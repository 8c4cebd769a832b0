/*
 * Keeps one FLTK window in step with one form by comparing what the window last showed with what
 * the form holds now. Input arrives through FLTK callbacks and an X event handler, goes to the
 * form or one of its controls, and is followed by Update. Update runs the form's pending paints,
 * brings each widget up to date and collects damaged rectangles in FDamage, which ShowArea then
 * composes into the scene and has redrawn. Images, shapes and paint boxes exist only as pictures
 * in that scene, while the other controls are FLTK widgets lying above it. Show must come before
 * any picture can appear, because it creates the scene.
 */
#include "platform/fltk/form_view.h"

#include <algorithm>
#include <cstring>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/x.H>

#include "platform/application.h"
#include "platform/fltk/key_map.h"
#include "platform/fltk/label_text.h"
#include "platform/fltk/updown_widget.h"
#include "platform/keys.h"

namespace tandor {

namespace {

// Small label sizes, so that captions fit controls laid out for an 8-point
// font ("Grid" in 38 pixels, "1/3" in 32).
constexpr int LabelSize = 11;
constexpr int ButtonLabelSize = 12;
constexpr int MenuTextSize = 13;

Fl_Color FltkColor(TColor Color) { return fl_rgb_color(Color.R, Color.G, Color.B); }

Fl_Align AlignOf(TAlignment Alignment) {
  // Inside keeps the label within the widget's box, and clip cuts off what is too long instead of
  // letting it run over the neighbours.
  const Fl_Align inside = FL_ALIGN_INSIDE | FL_ALIGN_CLIP;
  switch (Alignment) {
    case TAlignment::taCenter:
      return FL_ALIGN_CENTER | inside;
    case TAlignment::taRightJustify:
      return FL_ALIGN_RIGHT | inside;
    default:
      return FL_ALIGN_LEFT | inside;
  }
}

// The bounding box of the pixels that differ between two pictures of the
// same size (3 bytes a pixel); empty when they are equal.
TRect DifferingArea(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B, int Width) {
  // An empty result here does not mean the pictures are equal: a change of size has to be handled
  // by the caller, as DamagePicture does before it calls this.
  if (A.size() != B.size() || Width <= 0) return {};
  if (std::memcmp(A.data(), B.data(), A.size()) == 0) return {};
  TRect area;
  // With 24 bytes and a width of 4 this gives 24 / 3 / 4 = 2 rows.
  const int height = static_cast<int>(A.size() / 3 / static_cast<size_t>(Width));
  for (int y = 0; y < height; ++y) {
    const size_t row = static_cast<size_t>(y) * Width * 3;
    // Whole rows are compared first, so that single pixels are looked at only in rows that hold a
    // difference.
    if (std::memcmp(&A[row], &B[row], static_cast<size_t>(Width) * 3) == 0) continue;
    // Right and bottom are exclusive. In a picture 4 wide, differences at (1,0) and (3,1) give
    // {1,0,2,1} and {3,1,4,2}, united to {1,0,4,2}.
    for (int x = 0; x < Width; ++x)
      if (std::memcmp(&A[row + x * 3], &B[row + x * 3], 3) != 0) area = Unite(area, {x, y, x + 1, y + 1});
  }
  return area;
}

// FLTK's shortcut value of a key of ours (0: none it can show).
int FltkShortCut(const TShortCut& ShortCut) {
  // FLTK names a letter key by its lower-case code and wants Shift as a separate flag, so Ctrl+S
  // becomes 's' | FL_CTRL and Ctrl+Shift+S adds FL_SHIFT.
  int key = 0;
  const uint16_t k = ShortCut.Key;
  if (k >= 'A' && k <= 'Z')
    key = 'a' + (k - 'A');
  else if (k >= '0' && k <= '9')
    key = k;
  else if (k == VK_PRIOR)
    key = FL_Page_Up;
  else if (k == VK_NEXT)
    key = FL_Page_Down;
  else if (k == VK_OEM_PLUS || k == VK_ADD)
    key = '+';
  else if (k == VK_OEM_MINUS || k == VK_SUBTRACT)
    key = '-';
  else if (k == VK_DELETE)
    key = FL_Delete;
  else if (k == VK_INSERT)
    key = FL_Insert;
  else if (k == VK_SPACE)
    key = ' ';
  else if (k == VK_OEM_COMMA)
    key = ',';
  else if (k == VK_OEM_PERIOD)
    key = '.';
  else if (k == VK_LEFT)
    key = FL_Left;
  else if (k == VK_RIGHT)
    key = FL_Right;
  else if (k == VK_UP)
    key = FL_Up;
  else if (k == VK_DOWN)
    key = FL_Down;
  else if (k == VK_F1)
    key = FL_F + 1;
  // Must come before the modifiers are added, or an unknown key with Ctrl would become a shortcut
  // value made of the modifier alone.
  if (key == 0) return 0;
  if (ShortCut.Shift & ssCtrl) key |= FL_CTRL;
  if (ShortCut.Shift & ssShift) key |= FL_SHIFT;
  if (ShortCut.Shift & ssAlt) key |= FL_ALT;
  return key;
}

// '/', '&', '_' and '\\' mean something in FLTK's menu paths.
std::string MenuPathPart(const std::string& Text) {
  // A backslash before the character makes FLTK's path parser take it literally: "Cut/Copy"
  // becomes "Cut\/Copy" and stays one entry instead of a submenu "Cut" with an entry "Copy".
  std::string out;
  for (char c : Text) {
    if (c == '/' || c == '&' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Appends depth first, each item directly before its own children. BuildMenu records FMenuShown in
// the same order, and SyncMenu compares the two lists as a whole, so both must keep to it.
void CollectItems(const TMenuItem& Parent, std::vector<std::pair<const TMenuItem*, std::string>>& Items) {
  for (const auto& item : Parent.Items()) {
    Items.emplace_back(item.get(), item->Label());
    CollectItems(*item, Items);
  }
}

// Lets the constructor's initializer list run the pending paints before the window and the
// background read the form's size.
TForm& Painted(TForm& Form) {
  Form.ProcessPaints();
  return Form;
}

}  // namespace

// What the window shows of one control, to find what changed.
struct TFormView::TControlView {
  // The click callback is handed only this record, and finds its way back to the form view through
  // Owner.
  TFormView* Owner = nullptr;
  TControl* Control = nullptr;
  std::unique_ptr<Fl_Widget> Widget;
  // Points at the same object as Widget, which owns it; null for every kind but an up-down.
  TUpDownWidget* UpDown = nullptr;
  TRect Bounds;
  // Starts at 0 by 0, so the first picture with any size counts as a new one and is damaged whole.
  int PictureWidth = 0;
  int PictureHeight = 0;
  std::vector<uint8_t> Surface;  // a paint box's pixels as shown
  TPen Pen;                      // a shape's look as shown
  TBrush Brush;
  TShapeType Shape = TShapeType::stRectangle;
  std::string Caption;
  std::string Hint;
  bool Checked = false;
  // Set when the control asks to be shown anew or its bounds move; SyncControl clears it once it
  // has been acted on.
  bool Changed = false;
};

// Constructing the window makes it FLTK's current group, so each widget created up to
// FWindow.end() becomes its child. The background is constructed first and therefore lies below
// all the others. Sizes are raised to at least 1 so that an empty form still gets a real window.
TFormView::TFormView(TForm& Form)
    : FForm(Painted(Form)),
      FWindow(FForm.Left, FForm.Top, std::max(1, FForm.ClientWidth), std::max(1, FForm.ClientHeight)),
      FBackground(*this, TPictureWidget::TRole::Background,
                  {0, 0, std::max(1, FForm.ClientWidth), std::max(1, FForm.ClientHeight)}) {
  FWindow.color(FltkColor(FForm.Color));
  FWindow.callback(WindowCallback, this);
  FWindow.xclass("tandor");
  FCaption = FForm.Title();
  FWindow.copy_label(FCaption.c_str());
  if (!FForm.Resizable) {
    // Equal minimum and maximum sizes keep the user from resizing the window.
    FWindow.size_range(FWindow.w(), FWindow.h(), FWindow.w(), FWindow.h());
  } else {
    // The controls keep their places; the form places them anew itself.
    FWindow.resizable(nullptr);
    // No maximum is given, which FLTK takes as no upper limit.
    FWindow.size_range(std::max(1, FForm.MinClientWidth), std::max(1, FForm.MinClientHeight));
    FWindow.Resized = [this](int Width, int Height) { WindowResized(Width, Height); };
  }

  // Drawn controls first, then the window-system widgets on top of them;
  // each group in creation order (the later on top).
  for (bool drawn : {true, false}) {
    for (const auto& control : FForm.Controls()) {
      if (IsDrawnControl(*control) != drawn) continue;
      auto view = std::make_unique<TControlView>();
      view->Owner = this;
      view->Control = control.get();
      // The map points at the heap object and not into the vector, so it stays valid while FViews
      // grows.
      FViewOf[control.get()] = view.get();
      AddWidget(*view);
      FViews.push_back(std::move(view));
    }
  }
  if (FForm.Menu()) {
    FMenuBar = std::make_unique<Fl_Menu_Bar>(0, 0, std::max(1, FForm.ClientWidth), MenuBarHeight);
    FMenuBar->box(FL_FLAT_BOX);
    FMenuBar->color(FltkColor(FForm.Color));
    FMenuBar->textsize(MenuTextSize);
    FMenuBar->visible_focus(0);
    FMenuBar->callback(MenuCallback, this);
    BuildMenu();
  }
  // Ends the window's time as current group; widgets created later, such as those of a dialog,
  // would otherwise land in this window.
  FWindow.end();
  // AddWidget leaves captions and check states recorded as something they are not, so this first
  // pass finds them changed and writes them into the widgets.
  for (auto& view : FViews) SyncControl(*view);
  // The areas noted by the first pass are not needed: there is no scene yet, and Show composes all
  // of it.
  FDamage.clear();
  Fl::add_system_handler(SystemEvent, this);
}

TFormView::~TFormView() {
  // The event handler and the timeout both hold a bare pointer to this view, so they are taken
  // back before anything is torn down.
  Fl::remove_system_handler(SystemEvent);
  Fl::remove_timeout(DeferredMenuBuild, this);
  FViewOf.clear();
  FViews.clear();
}

// Creates the widget of one control and leaves most of its contents to SyncControl. It has to run
// while the window is the current group, since that alone puts the widget into the window.
void TFormView::AddWidget(TControlView& View) {
  TControl& c = *View.Control;
  View.Bounds = BoundsOf(c);
  const int x = c.Left(), y = c.Top(), w = std::max(0, c.Width()), h = std::max(0, c.Height());
  switch (c.Kind()) {
    case TControlKind::Image:
    case TControlKind::Shape:
    case TControlKind::PaintBox:
      View.Widget = std::make_unique<TPictureWidget>(*this, TPictureWidget::TRole::Control, View.Bounds);
      View.Changed = true;
      break;
    case TControlKind::Label: {
      auto box = std::make_unique<Fl_Box>(x, y, w, h);
      box->box(FL_FLAT_BOX);
      box->color(FltkColor(FForm.Color));
      box->labelsize(LabelSize);
      box->align(AlignOf(static_cast<TLabel&>(c).Alignment));
      View.Widget = std::move(box);
      break;
    }
    case TControlKind::Button: {
      auto button = std::make_unique<Fl_Button>(x, y, w, h);
      button->labelsize(ButtonLabelSize);
      button->callback(ClickCallback, &View);
      View.Widget = std::move(button);
      break;
    }
    case TControlKind::CheckBox: {
      auto check = std::make_unique<Fl_Check_Button>(x, y, w, h);
      check->box(FL_FLAT_BOX);
      check->color(FltkColor(FForm.Color));
      check->labelsize(LabelSize);
      check->callback(ClickCallback, &View);
      // Recorded as the opposite of the real state, so that the first SyncControl sees a
      // difference and sets the widget.
      View.Checked = !static_cast<TCheckBox&>(c).Checked();  // synced below
      View.Widget = std::move(check);
      break;
    }
    case TControlKind::ScrollBar: {
      auto bar = std::make_unique<Fl_Scrollbar>(x, y, w, h);
      bar->type(static_cast<TScrollBar&>(c).Horizontal ? FL_HORIZONTAL : FL_VERTICAL);
      bar->callback(ClickCallback, &View);
      View.Widget = std::move(bar);
      break;
    }
    case TControlKind::UpDown: {
      auto& upDown = static_cast<TUpDown&>(c);
      // The widget only reports which arrow was pressed. The control does the stepping, and Update
      // then shows whatever that changed elsewhere on the form.
      auto widget = std::make_unique<TUpDownWidget>(x, y, w, h, [this, &upDown](TUDBtnType Button) {
        upDown.ArrowPress(Button);
        Update();
      });
      View.UpDown = widget.get();
      View.Widget = std::move(widget);
      break;
    }
  }
  // FLTK does not give the keyboard focus to a widget without visible focus, which is how a
  // control that is no tab stop is passed over.
  View.Widget->visible_focus(c.TabStop ? 1 : 0);
  View.Caption = "\x01";  // differs from every caption: synced below
}

void TFormView::Show() {
  FWindow.show();
  // Without the flush the map request could wait in Xlib's output buffer for as long as the scene
  // takes to compose.
  XFlush(fl_display);
  FScene.emplace(FForm);
  FBackground.redraw();  // should anything have been drawn without the scene
}

bool TFormView::Open() { return FWindow.shown() && !FForm.Closed() && !FForm.Application().Terminated(); }

// The order matters: paints run first because they produce the pixels and states compared next,
// the comparison fills FDamage, and only then are the areas drawn. A nested call returns at once,
// since the outer one is still working on the same views.
void TFormView::Update() {
  if (FUpdating) return;  // a box opened while showing changes
  FUpdating = true;
  if (!FForm.Closed()) FForm.ProcessPaints();
  for (auto& view : FViews) SyncControl(*view);
  if (FMenuBar) SyncMenu();
  // The form gave itself another size (a document with larger entries).
  if (FForm.Resizable && (FForm.ClientWidth != FWindow.w() || FForm.ClientHeight != FWindow.h())) {
    // Resizing the window comes back through TFormWindow::resize and WindowResized into Update.
    // The flag must be down by then or that inner call would do nothing; it also does the rest of
    // this pass, title and damage included, hence the return.
    FUpdating = false;
    FWindow.size(std::max(1, FForm.ClientWidth), std::max(1, FForm.ClientHeight));
    return;
  }
  if (FForm.Title() != FCaption) {
    FCaption = FForm.Title();
    FWindow.copy_label(FCaption.c_str());
  }
  std::vector<TRect> damage;
  // Takes the list out of the member before drawing, so that each area is shown once and the next
  // pass starts empty.
  damage.swap(FDamage);
  for (const TRect& area : damage) ShowArea(area);
  FUpdating = false;
  // Comes last, after the final state has been synced. Hiding also makes Open return false.
  if (FForm.Closed() || FForm.Application().Terminated()) FWindow.hide();
}

void TFormWindow::resize(int X, int Y, int W, int H) {
  // Compared before the base class stores the new size; afterwards the two would be equal. A mere
  // move of the window is not reported, and a form of fixed size has no Resized function to call.
  const bool sized = W != w() || H != h();
  Fl_Double_Window::resize(X, Y, W, H);
  if (sized && Resized) Resized(W, H);
}

void TFormView::WindowResized(int Width, int Height) {
  // The form goes first because it places its controls anew, and the scene built below reads the
  // form. Update then moves the widgets to their new bounds. Before Show there is no scene to
  // rebuild.
  FForm.Resize(Width, Height);
  FBackground.resize(0, 0, Width, Height);
  if (FMenuBar) FMenuBar->size(Width, MenuBarHeight);
  if (FScene) FScene.emplace(FForm);
  FBackground.redraw();
  Update();
}

// Fills the bar and records in FMenuShown what it was built from. The closing SyncMenu compares
// that record with the form's menu and calls back here on a difference, so a record in another
// order or with entries left out would make the two call each other without end.
void TFormView::BuildMenu() {
  FMenuBar->clear();
  FMenuShown.clear();
  FMenuVersion = FForm.Menu()->Version();
  for (const auto& menu : FForm.Menu()->Items()) {
    FMenuShown.emplace_back(menu.get(), menu->Label());
    for (const auto& item : menu->Items()) {
      std::vector<std::pair<const TMenuItem*, std::string>> below;
      CollectItems(*item, below);
      FMenuShown.emplace_back(item.get(), item->Label());
      FMenuShown.insert(FMenuShown.end(), below.begin(), below.end());
      // The path alone places an entry: menu "Edit" and item "Undo" give "Edit/Undo", and FLTK
      // creates the menu "Edit" when it first meets it.
      const std::string path = MenuPathPart(menu->Caption) + "/" + MenuPathPart(item->Caption);
      int flags = item->SeparatorAfter ? FL_MENU_DIVIDER : 0;
      // The first match decides: an item with children is a submenu whatever else is set, and a
      // radio item is never built as a toggle.
      if (!item->Items().empty()) {
        flags |= FL_SUBMENU;
      } else if (item->RadioItem) {
        flags |= FL_MENU_RADIO;
      } else if (item->AutoCheck || item->Checked) {
        flags |= FL_MENU_TOGGLE;
      }
      // The item has no callback of its own, so FLTK calls the bar's, which is MenuCallback. The
      // TMenuItem goes along as user data, from which MenuCallback and SyncMenu find it again.
      const int index =
          FMenuBar->add(path.c_str(), FltkShortCut(item->ShortCut), nullptr, const_cast<TMenuItem*>(item.get()), flags);
      for (const auto& sub : item->Items()) {
        const std::string subPath = path + "/" + MenuPathPart(sub->Caption);
        FMenuBar->add(subPath.c_str(), FltkShortCut(sub->ShortCut), nullptr, const_cast<TMenuItem*>(sub.get()),
                      (sub->RadioItem ? FL_MENU_RADIO : 0) | (sub->SeparatorAfter ? FL_MENU_DIVIDER : 0));
      }
      (void)index;
    }
  }
  SyncMenu();
}

// Shows the items' enabled and checked states; a menu whose items or
// labels changed is built anew (outside the bar's own callback).
void TFormView::SyncMenu() {
  if (!FMenuBar) return;
  std::vector<std::pair<const TMenuItem*, std::string>> items;
  for (const auto& menu : FForm.Menu()->Items()) {
    items.emplace_back(menu.get(), menu->Label());
    CollectItems(*menu, items);
  }
  if (items != FMenuShown) {
    // Rebuilding frees the array of entries that FLTK is still working with while the bar's
    // callback runs, so the build waits for a timeout of zero, which fires once control is back in
    // the event loop.
    if (FInMenuCallback)
      Fl::add_timeout(0.0, DeferredMenuBuild, this);
    else
      BuildMenu();
    return;
  }
  FMenuVersion = FForm.Menu()->Version();
  // The size counts the end markers of the submenus too. Those, and the top-level menus FLTK made
  // from the paths, carry no user data and are skipped below.
  const int size = FMenuBar->size();
  for (int i = 0; i < size; ++i) {
    Fl_Menu_Item& shown = const_cast<Fl_Menu_Item&>(FMenuBar->menu()[i]);
    const auto* item = static_cast<const TMenuItem*>(shown.user_data());
    if (!item) continue;
    if (item->Enabled)
      shown.activate();
    else
      shown.deactivate();
    if (item->Checked)
      shown.set();
    else
      shown.clear();
  }
  FMenuBar->redraw();
}

void TFormView::DeferredMenuBuild(void* Data) {
  auto* self = static_cast<TFormView*>(Data);
  if (self->FMenuBar) self->BuildMenu();
}

void TFormView::MenuCallback(Fl_Widget* Bar, void* Data) {
  auto* self = static_cast<TFormView*>(Data);
  const Fl_Menu_Item* chosen = static_cast<Fl_Menu_Bar*>(Bar)->mvalue();
  if (!chosen || !chosen->user_data()) return;
  auto* item = static_cast<TMenuItem*>(chosen->user_data());
  // Stays set through Click and Update, because either may find the menu changed and must then put
  // off the rebuild.
  self->FInMenuCallback = true;
  item->Click(self->FForm.Application());
  self->FForm.Menu()->Changed();
  self->Update();
  self->FInMenuCallback = false;
}

// Only marks the view; the control is shown at the next Update. A control without a view is
// ignored.
void TFormView::ControlChanged(const TControl& Control) {
  auto it = FViewOf.find(&Control);
  if (it != FViewOf.end()) it->second->Changed = true;
}

// Compares one control with its record and touches the widget where they differ. Drawn controls
// add to FDamage instead, and ShowArea works that off later.
void TFormView::SyncControl(TControlView& View) {
  TControl& c = *View.Control;
  Fl_Widget& widget = *View.Widget;
  const TRect bounds = BoundsOf(c);
  if (!SameRect(bounds, View.Bounds)) {
    // Both places are damaged: the old one has to show what lay beneath the control, the new one
    // the control itself. A move from {10,10,50,30} to {20,10,60,30} adds both rectangles.
    FDamage.push_back(View.Bounds);
    FDamage.push_back(bounds);
    widget.resize(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
    View.Bounds = bounds;
    View.Changed = true;
  }
  switch (c.Kind()) {
    case TControlKind::Image:
    case TControlKind::PaintBox:
    case TControlKind::Shape:
      DamagePicture(View);
      break;
    case TControlKind::Label: {
      auto& label = static_cast<TLabel&>(c);
      // Compared as shown: a change of width changes what is shown.
      if (label.ShownCaption() != View.Caption) {
        View.Caption = std::string(label.ShownCaption());
        widget.copy_label(LabelText(View.Caption).c_str());
      }
      widget.align(AlignOf(label.Alignment));
      break;
    }
    case TControlKind::Button: {
      auto& button = static_cast<TButton&>(c);
      if (button.Caption != View.Caption) {
        View.Caption = button.Caption;
        widget.copy_label(LabelText(View.Caption, true).c_str());
      }
      break;
    }
    case TControlKind::CheckBox: {
      auto& check = static_cast<TCheckBox&>(c);
      if (check.Caption != View.Caption) {
        View.Caption = check.Caption;
        widget.copy_label(LabelText(View.Caption, true).c_str());
      }
      if (check.Checked() != View.Checked) {
        View.Checked = check.Checked();
        static_cast<Fl_Check_Button&>(widget).value(View.Checked ? 1 : 0);
      }
      break;
    }
    case TControlKind::ScrollBar: {
      auto& bar = static_cast<TScrollBar&>(c);
      auto& widget = static_cast<Fl_Scrollbar&>(*View.Widget);
      // A bar of zero size, or one with nothing to scroll, is hidden.
      if (bar.Width() == 0 || bar.Height() == 0 || bar.PageSize() >= bar.Total()) {
        widget.hide();
      } else {
        widget.show();
        // Only the position is compared. A new page size or total is passed on when the bar is
        // marked changed, by ControlChanged or by new bounds.
        if (widget.value() != bar.Position() || View.Changed)
          widget.value(bar.Position(), bar.PageSize(), 0, bar.Total());
      }
      break;
    }
    case TControlKind::UpDown:
      break;
  }
  if (c.Hint != View.Hint) {
    View.Hint = c.Hint;
    widget.copy_tooltip(View.Hint.empty() ? nullptr : View.Hint.c_str());
  }
  // Drawn controls are left out because DamagePicture has already turned the mark into damage. It
  // is cleared only here, after every reader of it.
  if (View.Changed && !IsDrawnControl(c)) widget.redraw();
  View.Changed = false;
}

// Finds what changed of a drawn control's picture: the damage of an
// image's bitmap, the pixels of a paint box that differ from those shown,
// a shape's new look; a control asked to be shown anew, or given another
// picture size, is damaged whole.
void TFormView::DamagePicture(TControlView& View) {
  TControl& c = *View.Control;
  const TRect bounds = View.Bounds;
  bool whole = View.Changed;
  if (c.Kind() == TControlKind::Image) {
    auto& image = static_cast<TImage&>(c);
    TBitmap& bitmap = image.Bitmap;
    const TRect damage = bitmap.TakeDamage();
    if (bitmap.Width() != View.PictureWidth || bitmap.Height() != View.PictureHeight) {
      View.PictureWidth = bitmap.Width();
      View.PictureHeight = bitmap.Height();
      whole = true;
    } else if (!damage.Empty()) {
      // Moves the damage from bitmap to form coordinates and cuts it to what the control shows.
      // For an image at (20,10) scrolled by (5,0), damage {8,4,12,6} moves by (15,10) to
      // {23,14,27,16}.
      FDamage.push_back(Intersect(Offset(damage, c.Left() - image.ScrollX(), c.Top() - image.ScrollY()), bounds));
    }
  } else if (c.Kind() == TControlKind::PaintBox) {
    const TBitmap& surface = static_cast<TPaintBox&>(c).Surface();
    if (surface.Width() != View.PictureWidth || surface.Height() != View.PictureHeight) {
      View.PictureWidth = surface.Width();
      View.PictureHeight = surface.Height();
      // Keeps a copy of the pixels, which the next pass compares with the surface.
      View.Surface = surface.Rgb();
      whole = true;
    } else {
      // The sizes are known to be equal here, as DifferingArea needs. Comparing pixels keeps the
      // damage small even if the paint box was painted all over again with few real changes.
      const TRect damage = DifferingArea(surface.Rgb(), View.Surface, surface.Width());
      if (!damage.Empty()) {
        View.Surface = surface.Rgb();
        FDamage.push_back(Intersect(Offset(damage, c.Left(), c.Top()), bounds));
      }
    }
  } else {
    const auto& shape = static_cast<TShape&>(c);
    if (shape.Pen.Color != View.Pen.Color || shape.Brush.Color != View.Brush.Color ||
        shape.Brush.Style != View.Brush.Style || shape.Shape != View.Shape) {
      View.Pen = shape.Pen;
      View.Brush = shape.Brush;
      View.Shape = shape.Shape;
      whole = true;
    }
  }
  // Added once at the end, whichever of the tests above asked for the whole control.
  if (whole) FDamage.push_back(bounds);
}

// Composes Area anew and sends it to the window: the background widget
// draws it, and window-system widgets lying in it draw themselves again.
void TFormView::ShowArea(const TRect& Area) {
  if (Area.Empty() || !FScene) return;
  // The scene is composed before the background is told to draw, since the background takes its
  // pixels from there. Widgets touching the area are redrawn as well, because the background
  // paints over them.
  FScene->Compose(Area);
  FBackground.DamageArea(Area);
  for (auto& view : FViews) {
    if (IsDrawnControl(*view->Control)) continue;
    if (!Intersect(Area, view->Bounds).Empty()) view->Widget->redraw();
  }
}

void TFormView::ShowPointer(const TCursorImage* Image) {
  // The X calls below need the window's id, which exists only while it is shown.
  if (!FWindow.shown()) return;
  // The pixel buffer must match the stated size exactly, 32 by 32 needing 4096 bytes, because the
  // image is read by its width and height alone. Widening to size_t first keeps the product from
  // overflowing an int.
  const bool usable = Image && Image->Width > 0 && Image->Height > 0 &&
                      Image->Rgba.size() == static_cast<size_t>(Image->Width) * Image->Height * 4;
  if (!usable) {
    // The window system's own pointer, as at start: the window defines
    // none and shows its parent's (FLTK's default would be its own arrow).
    XUndefineCursor(fl_display, fl_xid(&FWindow));
    return;
  }
  // Premultiplied RGBA, fully transparent pixels black: what the X
  // cursor code expects (FLTK passes it on unchanged). The image is copied
  // by the window system.
  Fl_RGB_Image picture(Image->Rgba.data(), Image->Width, Image->Height, 4);
  // The hot spot has to lie within the image: in one 32 wide, a HotX of 40 becomes 31 and one of
  // -3 becomes 0.
  FWindow.cursor(&picture, std::clamp(Image->HotX, 0, Image->Width - 1), std::clamp(Image->HotY, 0, Image->Height - 1));
}

// Forgets the last position, so that the first motion of a new press is delivered even where the
// previous press ended.
void TFormView::PressStarted() { FHasDrag = false; }

void TFormView::MouseDrag(int X, int Y, TShiftState Shift) {
  // If the X events bring (5,5), (6,5) and (7,5), each is forwarded; the merged drag FLTK then
  // reports at (7,5) equals the last one and stops here.
  if (FHasDrag && X == FDragX && Y == FDragY) return;
  FHasDrag = true;
  FDragX = X;
  FDragY = Y;
  FForm.MouseMove(X, Y, Shift);
  Update();
}

// A key pressed while the window has the focus (and no modal box is up)
// goes to the form first; a key the form used goes no further.
bool TFormView::KeyPressed(const XEvent& Key) {
  const XKeyEvent& Event = Key.xkey;
  if (!FWindow.shown() || Event.window != fl_xid(&FWindow)) return false;
  // While another window is modal, keys are left to FLTK so that they reach that box and not the
  // form behind it.
  if (Fl::modal() != nullptr && Fl::modal() != &FWindow) return false;
  // XLookupKeysym takes a pointer to a non-const event, hence the copy. Index 0 asks for the
  // unshifted symbol, which is what VirtualKeyOf expects.
  XKeyEvent event = Event;
  const uint16_t key = VirtualKeyOf(XLookupKeysym(&event, 0));
  TShiftState shift = 0;
  if (Event.state & ShiftMask) shift |= ssShift;
  if (Event.state & ControlMask) shift |= ssCtrl;
  if (Event.state & Mod1Mask) shift |= ssAlt;
  if (!FForm.KeyDown(key, shift)) return false;
  Update();
  return true;
}

// Sees every X event before FLTK does; passes each on but the keys the
// form used.
int TFormView::SystemEvent(void* Event, void* Data) {
  auto* self = static_cast<TFormView*>(Data);
  const auto* event = static_cast<const XEvent*>(Event);
  if (event->type == KeyPress) return self->KeyPressed(*event) ? 1 : 0;
  // Motion is taken from here only while a control of the form holds the capture; otherwise it is
  // left to FLTK alone.
  if (event->type != MotionNotify || !self->FWindow.shown() || !self->FForm.CaptureControl()) return 0;
  if (event->xmotion.window != fl_xid(&self->FWindow)) return 0;
  const unsigned state = event->xmotion.state;
  TShiftState shift = 0;
  if (state & ShiftMask) shift |= ssShift;
  if (state & ControlMask) shift |= ssCtrl;
  if (state & Mod1Mask) shift |= ssAlt;
  if (state & Button1Mask) shift |= ssLeft;
  if (state & Button2Mask) shift |= ssMiddle;
  if (state & Button3Mask) shift |= ssRight;
  self->MouseDrag(event->xmotion.x, event->xmotion.y, shift);
  // Returns 0 even for a motion already forwarded, so that FLTK still tracks the pointer.
  return 0;
}

void TFormView::BeforeModal() {
  for (auto& view : FViews)
    if (view->UpDown) view->UpDown->StopRepeat();
  Fl::pushed(nullptr);
}

void TFormView::WindowCallback(Fl_Widget*, void* Data) {
  // Escape calls this too (FL_SHORTCUT); only a close request closes.
  if (Fl::event() != FL_CLOSE) return;
  auto* self = static_cast<TFormView*>(Data);
  // With this callback set FLTK does not hide the window itself. The form decides, and Update
  // hides the window only if the form really counts as closed.
  self->FForm.Close();
  self->Update();
}

void TFormView::ClickCallback(Fl_Widget*, void* Data) {
  auto* view = static_cast<TControlView*>(Data);
  TControl& c = *view->Control;
  if (c.Kind() == TControlKind::Button) static_cast<TButton&>(c).Click();
  if (c.Kind() == TControlKind::ScrollBar)
    static_cast<TScrollBar&>(c).Scroll(static_cast<Fl_Scrollbar&>(*view->Widget).value());
  if (c.Kind() == TControlKind::CheckBox) {
    // The widget has toggled itself; the control decides.
    static_cast<TCheckBox&>(c).Click();
    // Recorded as the opposite of the control's state so that SyncControl always writes it back.
    // If the control stays unchecked while the widget has ticked itself, the record says true, the
    // control false, and the tick is removed.
    view->Checked = !static_cast<TCheckBox&>(c).Checked();
  }
  view->Owner->Update();
}

}  // namespace tandor
