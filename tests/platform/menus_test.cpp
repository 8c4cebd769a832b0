// The menu bar: items by path, labels with their keys, shortcuts through
// the form's key routing, enabled / check / radio states, errors of a
// handler shown; the dialogs' fields and the headless dialog script.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/menus.h"

namespace tandor {
namespace {

// A form with three menus whose items write their names to Events. The form's own key handler
// writes there too, so one list shows whether the menu or the form used a key.
class Menus : public ::testing::Test {
protected:
  void SetUp() override {
    Form = App.CreateForm<TForm>();
    TMainMenu& menu = Form->CreateMenu();
    TMenuItem* file = menu.Add("File");
    file->Add("Open…", {'O', ssCtrl}, Log("open"));
    file->Add("Save As…", {'S', ssCtrl | ssShift}, Log("save as"));
    file->Add("Broken", {'B', ssCtrl}, [](TObject*) { throw std::runtime_error("it broke"); });
    TMenuItem* edit = menu.Add("Edit");
    TMenuItem* redo = edit->Add("Redo", {'Y', ssCtrl}, Log("redo"));
    // One item can answer to several keys; both run the same handler.
    redo->MoreShortCuts.push_back({'Z', ssCtrl | ssShift});
    Cut = edit->Add("Cut", {'X', ssCtrl}, Log("cut"));
    // A disabled item keeps its shortcut, which lets the tests see that the key then passes on to
    // the form.
    Cut->Enabled = false;
    TMenuItem* view = menu.Add("View");
    Grid = view->Add("Show grid", {'G', 0}, Log("grid"));
    // The checked state turns over with each use, whether by key or by path, without help from the
    // handler.
    Grid->AutoCheck = true;
    TMenuItem* background = view->Add("Background");
    // These items have no shortcut. Radios keeps them in this order, so index 0 is Olive and 2 is
    // Dark.
    for (const char* name : {"Olive", "Light", "Dark"}) {
      TMenuItem* item = background->Add(name, {}, Log(name));
      item->RadioItem = true;
      Radios.push_back(item);
    }
    Radios[0]->Checked = true;
    // This handler takes whatever reaches it, so KeyDown returns true for such keys as well. Only
    // the recorded event tells the form's use of a key from the menu's.
    Form->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
      Events.push_back("form key " + std::to_string(Key));
      Key = 0;
    };
  }

  // The name is copied into the returned handler, which runs long after this call has ended.
  TNotifyEvent Log(std::string Name) {
    return [this, Name](TObject*) { Events.push_back(Name); };
  }

  // The backend comes first because App is constructed with it.
  THeadlessBackend Backend;
  TApplication App{Backend, {"prog"}, "/prog"};
  TForm* Form = nullptr;
  TMenuItem* Cut = nullptr;
  TMenuItem* Grid = nullptr;
  std::vector<TMenuItem*> Radios;
  std::vector<std::string> Events;
};

TEST_F(Menus, LabelsShowTheirKeys) {
  struct Case {
    TShortCut Key;
    const char* Text;
  };
  // Modifiers are written before the key, Ctrl ahead of Shift, and a shortcut left at its defaults
  // gives an empty text.
  for (const Case& c : {Case{{'O', ssCtrl}, "Ctrl+O"}, Case{{'S', ssCtrl | ssShift}, "Ctrl+Shift+S"},
                        Case{{VK_NEXT, 0}, "Page Down"}, Case{{VK_OEM_PLUS, 0}, "+"}, Case{{VK_SUBTRACT, 0}, "-"},
                        Case{{VK_DELETE, 0}, "Delete"}, Case{{'G', 0}, "G"}, Case{{}, ""}})
    EXPECT_EQ(ShortCutText(c.Key), c.Text);
  // A tab parts the caption from the key text; an item without a shortcut has no tab either.
  EXPECT_EQ(Form->Menu()->Find("File/Open…")->Label(), "Open…\tCtrl+O");
  EXPECT_EQ(Form->Menu()->Find("View/Background")->Label(), "Background");
}

TEST_F(Menus, ClickByPathRunsTheHandlerOnce) {
  // Paths join the captions from the top menu down with slashes, and a caption must be given in
  // full, its ellipsis included.
  TMainMenu& menu = *Form->Menu();
  EXPECT_TRUE(menu.Click("File/Open…"));
  EXPECT_FALSE(menu.Click("File/Nothing"));
  EXPECT_FALSE(menu.Click("File"));      // a menu, not an item
  EXPECT_FALSE(menu.Click("Edit/Cut"));  // disabled
  // One entry for four clicks: the three refused ones return false and run no handler.
  EXPECT_EQ(Events, (std::vector<std::string>{"open"}));
  EXPECT_EQ(menu.Find("View/Background/Dark"), Radios[2]);
}

TEST_F(Menus, ShortcutsGoFirstToTheMenuThenToTheForm) {
  struct Case {
    uint16_t Key;
    TShiftState Shift;
    bool Used;
    const char* Event;
  };
  // Used is true in every row, since the form takes what the menu leaves. The last two rows differ
  // by event alone: 'X' is 88 and 'S' is 83.
  const Case cases[] = {
      {'O', ssCtrl, true, "open"},          {'S', ssCtrl | ssShift, true, "save as"},
      {'Y', ssCtrl, true, "redo"},          {'Z', ssCtrl | ssShift, true, "redo"},  // the further key
      {'O', ssCtrl | ssLeft, true, "open"},                                         // mouse buttons held do not matter
      {'X', ssCtrl, true, "form key 88"},                                           // disabled: the form has it
      {'S', ssCtrl, true, "form key 83"},                                           // Ctrl+S is not Ctrl+Shift+S
  };
  for (const Case& c : cases) {
    // Without this, events of earlier rows would pile up and the comparison with a single entry
    // would fail from the second row on.
    Events.clear();
    EXPECT_EQ(Form->KeyDown(c.Key, c.Shift), c.Used) << c.Event;
    EXPECT_EQ(Events, (std::vector<std::string>{c.Event}));
  }
}

TEST_F(Menus, AHandlersErrorIsShownNotThrown) {
  // The key counts as used although its handler threw; the text goes to the backend's errors.
  EXPECT_TRUE(Form->KeyDown('B', ssCtrl));
  EXPECT_EQ(Backend.Errors, (std::vector<std::string>{"it broke"}));
}

TEST_F(Menus, CheckAndRadioStates) {
  TMainMenu& menu = *Form->Menu();
  // Only growth is tested later, not by how much, so the number of steps per change stays free.
  const unsigned version = menu.Version();
  // The key turns the check on and the click by path turns it off again, so both ways reach the
  // same state.
  Form->KeyDown('G', 0);
  EXPECT_TRUE(Grid->Checked);
  menu.Click("View/Show grid");
  EXPECT_FALSE(Grid->Checked);
  EXPECT_GT(menu.Version(), version);  // the backend shows the states anew
  // Checking Dark must clear Olive, which SetUp checked directly without a click.
  menu.Click("View/Background/Dark");
  EXPECT_FALSE(Radios[0]->Checked);
  EXPECT_FALSE(Radios[1]->Checked);
  EXPECT_TRUE(Radios[2]->Checked);
  // A disabled menu gives none of its keys.
  menu.Find("View")->Enabled = false;
  // The log still holds the clicks from above, so it is emptied before the key is tried.
  Events.clear();
  // Grid itself is still enabled; the disabled menu above it is enough to send 'G', code 71, to
  // the form.
  Form->KeyDown('G', 0);
  EXPECT_EQ(Events, (std::vector<std::string>{"form key 71"}));
}

TEST(DialogFields, ValuesFromTypedText) {
  // The numbers are the starting value and the two ends of the range, both of which count as
  // inside.
  TDialogField size = TDialogField::Integer("Size", 32, 1, 256);
  EXPECT_TRUE(size.SetFromText("256"));
  EXPECT_EQ(size.Value, 256);
  // The list takes the neighbours of both ends, 0 and 257, then a sign, trailing letters, no text
  // and a number too large for 32 bits. A refused text leaves the last good value, 256, in place.
  for (const char* bad : {"0", "257", "-1", "12x", "", "99999999999"}) EXPECT_FALSE(size.SetFromText(bad)) << bad;
  EXPECT_EQ(size.Value, 256);
  // A choice holds an index into its texts, not the number typed: it starts at 1, the text "4",
  // and typing "32" gives 3.
  TDialogField bits = TDialogField::Choice("Bits", {"1", "4", "8", "32"}, 1);
  EXPECT_TRUE(bits.SetFromText("32"));
  EXPECT_EQ(bits.Value, 3);
  EXPECT_FALSE(bits.SetFromText("16"));
  TDialogField name = TDialogField::TextField("Name", "a");
  EXPECT_TRUE(name.SetFromText("b c"));
  EXPECT_EQ(name.Text, "b c");
}

TEST(HeadlessDialogs, ScriptedAnswersInOrderThenCancel) {
  THeadlessBackend backend;
  TApplication app(backend, {"prog"}, "/prog");
  // Answers are used up in the order they are queued, one per dialog. The second argument is the
  // filter chosen, counted from 0, so 1 is the icon filter.
  backend.FileAnswers.push_back(THeadlessBackend::TFileAnswer::Choose("/tmp/a.ico", 1));
  backend.FileAnswers.push_back(THeadlessBackend::TFileAnswer::Cancel());
  TFileDialog dialog;
  dialog.Kind = TFileDialog::TKind::Save;
  dialog.Filters = {{"Cursor files", "*.cur"}, {"Icon files", "*.ico"}};
  EXPECT_TRUE(app.FileDialog(dialog));
  EXPECT_EQ(dialog.FileName, "/tmp/a.ico");
  EXPECT_EQ(dialog.FilterIndex, 1);
  EXPECT_FALSE(app.FileDialog(dialog));
  EXPECT_FALSE(app.FileDialog(dialog));  // no answer left: cancelled
  // Every call is recorded, including the one that found no scripted answer.
  EXPECT_EQ(backend.FileDialogs.size(), 3u);

  std::vector<TDialogField> fields = {TDialogField::Integer("Size", 32, 1, 256),
                                      TDialogField::Choice("Bits", {"1", "4"}, 0)};
  // Texts are matched to fields by position. An empty one leaves its field alone, so Size stays
  // 32, while "4" selects index 1 of Bits.
  backend.FormAnswers.push_back(THeadlessBackend::TFormAnswer::Fill({"", "4"}));
  // 300 is above the range of Size. Such an answer makes the dialog throw, unlike a cancel, which
  // returns false, so a mistake in a script does not go unnoticed.
  backend.FormAnswers.push_back(THeadlessBackend::TFormAnswer::Fill({"300"}));
  EXPECT_TRUE(app.FormDialog("New", fields));
  EXPECT_EQ(fields[0].Value, 32);  // kept
  EXPECT_EQ(fields[1].Value, 1);
  EXPECT_THROW(app.FormDialog("New", fields), std::invalid_argument);
  EXPECT_EQ(fields[0].Value, 32);
  // The call that threw is recorded as well.
  ASSERT_EQ(backend.FormDialogs.size(), 2u);
  EXPECT_EQ(backend.FormDialogs[0].Caption, "New");
}

}  // namespace
}  // namespace tandor
