// The application object: the error box around handlers, form creation and
// destruction, termination, message boxes and process services.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>

#include <cerrno>
#include <stdexcept>

#include "base/errors.h"
#include "platform/application.h"
#include "platform/headless.h"

namespace tandor {
namespace {

// Drives the application object over a headless backend, which keeps error texts in Errors and
// message boxes in Boxes, answers boxes from a script and calls Session when Run shows the main
// form. The backend is made before the application and outlives it, so errors raised while forms
// are torn down can still be read. Form tests hand their steps to TScriptedForm through static
// hooks, because CreateForm both builds the form and runs its OnCreate. The executable's path and
// the error box's text are checked without an application.
TEST(Dispatch, ErrorIsShownTheRestIsSkippedAndTheProgramGoesOn) {
  THeadlessBackend backend;
  TApplication app(backend, {"tandor"}, "/opt/tandor");
  std::vector<int> steps;
  EXPECT_FALSE(app.Dispatch([&] {
    steps.push_back(1);
    throw EReadError();
    steps.push_back(2);
  }));
  EXPECT_TRUE(app.Dispatch([&] { steps.push_back(3); }));
  EXPECT_FALSE(app.Dispatch([] { throw 42; }));  // not an exception object: still shown
  EXPECT_EQ(steps, (std::vector<int>{1, 3}));
  ASSERT_EQ(backend.Errors.size(), 2u);
  EXPECT_EQ(backend.Errors[0], EReadError().what());
  // An int carries no text of its own, so only the presence of some message is checked.
  EXPECT_FALSE(backend.Errors[1].empty());
}

// A form whose creation runs the steps its test asks for.
struct TScriptedForm : TForm {
  // Static, since OnCreate runs inside CreateForm, before the test holds a pointer to the form.
  static inline std::function<void(TScriptedForm&)> Create;
  // Null leaves destructions unrecorded; otherwise the vector must outlive the forms.
  static inline std::vector<std::string>* Journal = nullptr;
  explicit TScriptedForm(TApplication& App) : TForm(App) {
    OnCreate = [this](TObject* Sender) {
      EXPECT_EQ(Sender, this);
      // Calling an empty std::function would throw, and Dispatch's kind of error box would then
      // record an error no test asked for.
      if (Create) Create(*this);
    };
    OnDestroy = [this](TObject*) {
      if (Journal) Journal->push_back("destroy " + Caption());
    };
  }
};

class Creation : public ::testing::Test {
protected:
  // The hooks are static and hold references to a test's locals: left set, they would run for the
  // next test's forms with those locals gone.
  void TearDown() override {
    TScriptedForm::Create = nullptr;
    TScriptedForm::Journal = nullptr;
  }
  THeadlessBackend Backend;
  std::vector<std::string> Journal;
};

TEST_F(Creation, ErrorInOnCreateIsShownAndTheWindowIsShownAllTheSame) {
  bool lastStep = false;
  TScriptedForm::Create = [&](TScriptedForm& Form) {
    EXPECT_EQ(Form.Application().MainForm(), &Form);  // already the main form
    Form.SetCaption("missing.cur");
    throw EFOpenError("missing.cur", ENOENT);
    lastStep = true;
  };
  int sessions = 0;
  Backend.Session = [&](TForm& Form) {
    EXPECT_EQ(Form.Caption(), "missing.cur");
    ++sessions;
  };
  TApplication app(Backend, {"tandor", "missing.cur"}, "/opt/tandor");
  TScriptedForm* form = app.CreateForm<TScriptedForm>();
  EXPECT_EQ(app.MainForm(), form);
  EXPECT_FALSE(lastStep);
  EXPECT_EQ(Backend.Errors,
            (std::vector<std::string>{"Ne peut ouvrir le fichier missing.cur\nNo such file or directory"}));
  // An error in OnCreate does not end the program: Run still shows the form once and returns 0.
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(sessions, 1);
}

TEST_F(Creation, TerminateInOnCreateEndsRunWithoutShowingTheWindow) {
  // The code given to Terminate is what Run returns later, here 1.
  TScriptedForm::Create = [](TScriptedForm& Form) { Form.Application().Terminate(1); };
  int sessions = 0;
  Backend.Session = [&](TForm&) { ++sessions; };
  TApplication app(Backend, {"tandor"}, "/opt/tandor");
  app.CreateForm<TScriptedForm>();
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(app.Run(), 1);
  EXPECT_EQ(sessions, 0);
}

TEST_F(Creation, FormsAreDestroyedWithTheApplicationEachHearingOnDestroy) {
  TScriptedForm::Journal = &Journal;
  {
    // The inner scope ends the application, and with it both forms, before the journal and the
    // errors are read.
    TApplication app(Backend, {"tandor"}, "/opt/tandor");
    TScriptedForm* first = app.CreateForm<TScriptedForm>();
    first->SetCaption("first");
    TScriptedForm* second = app.CreateForm<TScriptedForm>();
    second->SetCaption("second");
    EXPECT_EQ(app.MainForm(), first);
    // This replaces the handler that writes the journal, so the second form leaves an error and no
    // entry, and the first must still be destroyed normally.
    second->OnDestroy = [](TObject*) { throw std::runtime_error("destroy failed"); };
    EXPECT_TRUE(Journal.empty());
  }
  EXPECT_EQ(Journal, (std::vector<std::string>{"destroy first"}));
  EXPECT_EQ(Backend.Errors, (std::vector<std::string>{"destroy failed"}));
}

TEST(MessageBox, AnswersFromTheScriptThenByDefault) {
  THeadlessBackend backend;
  TApplication app(backend, {"tandor"}, "/opt/tandor");
  app.CreateForm<TForm>();
  // One answer for three boxes: the first takes IDYES, then the default follows the buttons, IDNO
  // for yes/no and IDCANCEL where there is a cancel button.
  backend.Answers = {IDYES};
  EXPECT_EQ(app.MessageBox("Save change in a.cur ?", "Confirmation", MB_YESNOCANCEL | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(app.MessageBox("Associate CUR files to /opt/tandor ?", "Confirmation", MB_YESNO), IDNO);
  EXPECT_EQ(app.MessageBox("Save change in a.cur ?", "Confirmation", MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
  ASSERT_EQ(backend.Boxes.size(), 3u);
  EXPECT_EQ(backend.Boxes[1].Text, "Associate CUR files to /opt/tandor ?");
  EXPECT_EQ(backend.Boxes[1].Caption, "Confirmation");
  EXPECT_EQ(backend.Boxes[1].Flags, MB_YESNO);
  EXPECT_EQ(backend.Boxes[0].Flags, MB_YESNOCANCEL | MB_ICONQUESTION);
}

TEST(ProcessServices, ArgumentsAsGiven) {
  THeadlessBackend backend;
  TApplication app(backend, {"tandor", "my file.cur", "second"}, "/opt/tandor");
  // The program's name is not counted: three arguments give 2, and an index outside 0 to 2 gives
  // an empty text.
  EXPECT_EQ(app.ParamCount(), 2);
  EXPECT_EQ(app.ParamStr(0), "tandor");
  EXPECT_EQ(app.ParamStr(1), "my file.cur");
  EXPECT_EQ(app.ParamStr(3), "");
  EXPECT_EQ(app.ParamStr(-1), "");
  TApplication bare(backend, {}, "/opt/tandor");
  EXPECT_EQ(bare.ParamCount(), 0);
  EXPECT_EQ(bare.ParamStr(1), "");
  EXPECT_EQ(bare.ExeName(), "/opt/tandor");
  EXPECT_EQ(bare.Run(), 0);  // no form: nothing to show
}

TEST(ProcessServices, ExecutablePathIsTheRunningFile) {
  char expected[PATH_MAX];
  ASSERT_NE(realpath("/proc/self/exe", expected), nullptr);
  const std::string path = ExecutablePath("platform_tests");
  EXPECT_EQ(path, expected);
  EXPECT_EQ(path.front(), '/');
}

// The error box: the described text, and the cause on a second line; a
// file that cannot be created points to Save As.
TEST(ErrorBox, AddsTheCauseOnASecondLine) {
  // 4168 bytes from 18000 would end at 22168, past the end at 20000; the entry number adds the
  // prefix "entry 3:".
  EReadError cut(18000, 4168, 20000);
  cut.SetEntryNumber(3);
  EXPECT_EQ(ErrorBoxText(EFCreateError("x.cur", EACCES)),
            "Ne peut créer le fichier x.cur\nPermission denied: use Save As to save elsewhere");
  EXPECT_EQ(ErrorBoxText(EFOpenError("x.cur", EISDIR)), "Ne peut ouvrir le fichier x.cur\nIs a directory");
  EXPECT_EQ(ErrorBoxText(cut),
            "Erreur de lecture du flux\nentry 3: 4168 bytes wanted at byte 18000, past the end at "
            "byte 20000");
  // Without a position there is no cause to tell, so no second line.
  EXPECT_EQ(ErrorBoxText(EReadError()), "Erreur de lecture du flux");
  EXPECT_EQ(ErrorBoxText(std::runtime_error("Index liste hors bornes")), "Index liste hors bornes");
}

}  // namespace
}  // namespace tandor
