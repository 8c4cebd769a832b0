/*
 * Runs two modal FLTK dialogs and writes their results back into the caller's structures only when
 * the user accepts. The file dialog wraps FLTK's native chooser: it is set up from the request,
 * shown, and its answer is copied back. The field dialog builds one row per field, then runs its
 * own event loop until its window is hidden. OK checks a copy of the fields before replacing the
 * caller's list, while Cancel, Escape and the close button just hide the window, so the result
 * stays false.
 */
#include "platform/fltk/form_dialog.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Return_Button.H>
#include <FL/x.H>

namespace tandor {

namespace {

constexpr int Margin = 12;
constexpr int LabelWidth = 110;
constexpr int FieldWidth = 160;
constexpr int RowHeight = 26;
constexpr int RowGap = 8;
constexpr int ButtonWidth = 80;
constexpr int TextSize = 14;

// "Cursor files\t*.cur\nIcon files\t*.ico": FLTK's filter text.
std::string FilterText(const std::vector<TFileFilter>& Filters) {
  // Newlines go between filters, not after the last; an empty list gives an empty text.
  std::string text;
  for (const TFileFilter& filter : Filters) {
    if (!text.empty()) text += "\n";
    text += filter.Name + "\t" + filter.Pattern;
  }
  return text;
}

// Lives for one run of the dialog on the caller's stack. FWidgets[i] belongs to field i, and
// Accept relies on that when it casts a widget by its field's kind.
class TFormWindow {
public:
  // Two fields give a window 294 wide (24 + 110 + 160) and 118 high (12 + 2 * 34 + 26 + 12).
  // Constructing FWindow makes it FLTK's current group, so the widgets made before FWindow.end()
  // become its children.
  TFormWindow(const std::string& Caption, std::vector<TDialogField>& Fields)
      : FFields(Fields),
        FWindow(2 * Margin + LabelWidth + FieldWidth,
                Margin + static_cast<int>(Fields.size()) * (RowHeight + RowGap) + RowHeight + Margin),
        FError(Margin, 0, 0, 0) {
    FWindow.copy_label(Caption.c_str());
    FWindow.callback(WindowCallback, this);
    int y = Margin;
    for (const TDialogField& field : Fields) {
      const int x = Margin + LabelWidth;
      std::unique_ptr<Fl_Widget> widget;
      switch (field.Kind) {
        case TDialogField::TKind::Integer: {
          auto input = std::make_unique<Fl_Int_Input>(x, y, FieldWidth, RowHeight);
          input->value(std::to_string(field.Value).c_str());
          widget = std::move(input);
          break;
        }
        case TDialogField::TKind::Choice: {
          auto choice = std::make_unique<Fl_Choice>(x, y, FieldWidth, RowHeight);
          // The entry's index has to equal its position in Choices, because Value is that index.
          // An unescaped slash would open a submenu and shift the indexes.
          for (const std::string& name : field.Choices) choice->add(EscapedMenuText(name).c_str());
          choice->value(field.Value);
          widget = std::move(choice);
          break;
        }
        case TDialogField::TKind::Text: {
          auto input = std::make_unique<Fl_Input>(x, y, FieldWidth, RowHeight);
          input->value(field.Text.c_str());
          widget = std::move(input);
          break;
        }
      }
      widget->copy_label(field.Label.c_str());
      widget->labelsize(TextSize);
      widget->align(FL_ALIGN_LEFT);
      FWidgets.push_back(std::move(widget));
      y += RowHeight + RowGap;
    }
    // The buttons are aligned to the right margin: in the 294 wide window OK starts at 114 and
    // Cancel at 202, ending at 282. The error text gets the 94 pixels left of OK.
    const int buttonsLeft = FWindow.w() - Margin - 2 * ButtonWidth - RowGap;
    FOk = std::make_unique<Fl_Return_Button>(buttonsLeft, y, ButtonWidth, RowHeight, "OK");
    FOk->callback(OkCallback, this);
    FCancel = std::make_unique<Fl_Button>(buttonsLeft + ButtonWidth + RowGap, y, ButtonWidth, RowHeight, "Cancel");
    FCancel->callback(WindowCallback, this);
    FError.resize(Margin, y, buttonsLeft - Margin - RowGap, RowHeight);
    FError.labelsize(11);
    FError.labelcolor(FL_RED);
    FError.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    FWindow.end();
    FWindow.set_modal();
  }

  // Blocks until the window is hidden. Without a shown owner the position is left to FLTK; with
  // one, the left and top are kept from going negative.
  bool Run(Fl_Window* Owner) {
    if (Owner && Owner->shown())
      FWindow.position(std::max(0, Owner->x() + (Owner->w() - FWindow.w()) / 2),
                       std::max(0, Owner->y() + (Owner->h() - FWindow.h()) / 2));
    FWindow.show();
    FWindow.wait_for_expose();
    // The first field takes the keyboard, also without a window manager.
    if (!FWidgets.empty()) FWidgets.front()->take_focus();
    // X answers a focus request for a window that is not viewable with an error, hence the wait
    // for the expose event and the checks here.
    if (fl_display && FWindow.shown() && FWindow.visible())
      XSetInputFocus(fl_display, fl_xid(&FWindow), RevertToParent, CurrentTime);
    while (FWindow.shown()) Fl::wait();
    // Still false unless Accept hid the window.
    return FAccepted;
  }

private:
  // '/', '&', '_' and '\\' mean something in FLTK's menu paths.
  static std::string EscapedMenuText(const std::string& Text) {
    // "1/2" becomes "1\/2", which the menu shows as a plain "1/2".
    std::string out;
    for (char c : Text) {
      if (c == '/' || c == '&' || c == '_' || c == '\\') out += '\\';
      out += c;
    }
    return out;
  }

  // Takes every field's value; a value a field refuses keeps the form open
  // with the field named.
  void Accept() {
    // Works on a copy, so that a refused value in a later field leaves the caller's earlier fields
    // untouched.
    std::vector<TDialogField> fields = FFields;
    for (size_t i = 0; i < fields.size(); ++i) {
      bool valid = true;
      switch (fields[i].Kind) {
        case TDialogField::TKind::Integer:
          valid = fields[i].SetFromText(static_cast<Fl_Input&>(*FWidgets[i]).value());
          break;
        case TDialogField::TKind::Choice:
          // FLTK reports -1 when nothing is selected; that is stored as 0, the first choice.
          fields[i].Value = std::max(0, static_cast<Fl_Choice&>(*FWidgets[i]).value());
          break;
        case TDialogField::TKind::Text:
          fields[i].Text = static_cast<Fl_Input&>(*FWidgets[i]).value();
          break;
      }
      if (!valid) {
        // A field labelled "Width" with limits 1 and 256 shows "Width 1 to 256". The text is kept
        // in a member because label() stores only the pointer.
        FMessage = fields[i].Label + " " + std::to_string(fields[i].Min) + " to " + std::to_string(fields[i].Max);
        FError.label(FMessage.c_str());
        FWindow.redraw();
        FWidgets[i]->take_focus();
        return;
      }
    }
    // Reached only when no field refused its value. Hiding the window then ends the loop in Run.
    FFields = std::move(fields);
    FAccepted = true;
    FWindow.hide();
  }

  static void OkCallback(Fl_Widget*, void* Data) { static_cast<TFormWindow*>(Data)->Accept(); }
  static void WindowCallback(Fl_Widget*, void* Data) { static_cast<TFormWindow*>(Data)->FWindow.hide(); }

  std::vector<TDialogField>& FFields;
  Fl_Double_Window FWindow;
  // Declared after FWindow and so destroyed before it: the widgets leave the window themselves and
  // it does not delete them a second time.
  std::vector<std::unique_ptr<Fl_Widget>> FWidgets;
  std::unique_ptr<Fl_Return_Button> FOk;
  std::unique_ptr<Fl_Button> FCancel;
  Fl_Box FError;
  std::string FMessage;
  bool FAccepted = false;
};

}  // namespace

bool RunFileDialog(TFileDialog& Dialog) {
  Fl_Native_File_Chooser chooser;
  const bool save = Dialog.Kind == TFileDialog::TKind::Save;
  chooser.type(save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE : Fl_Native_File_Chooser::BROWSE_FILE);
  chooser.title(Dialog.Title.c_str());
  const std::string filters = FilterText(Dialog.Filters);
  chooser.filter(filters.c_str());
  chooser.filter_value(Dialog.FilterIndex);
  if (save) chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM);
  if (!Dialog.FileName.empty()) chooser.preset_file(Dialog.FileName.c_str());
  // show() gives 0 for a chosen file, 1 for cancel and -1 for an error, which becomes an
  // exception.
  switch (chooser.show()) {
    case 0:
      break;
    case 1:
      return false;
    default:
      throw std::runtime_error(std::string("The file chooser failed: ") + (chooser.errmsg() ? chooser.errmsg() : ""));
  }
  // An empty name counts as a cancel, and Dialog keeps its old values.
  if (!chooser.filename() || !*chooser.filename()) return false;
  Dialog.FileName = chooser.filename();
  Dialog.FilterIndex = chooser.filter_value();
  return true;
}

bool RunFormDialog(const std::string& Caption, std::vector<TDialogField>& Fields, Fl_Window* Owner) {
  TFormWindow window(Caption, Fields);
  return window.Run(Owner);
}

}  // namespace tandor
