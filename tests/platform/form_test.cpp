// Mouse routing with capture, ending a press, the close request and the
// headless screenshot of a form.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/headless.h"
#include "tests/platform/test_support.h"

namespace tandor {
namespace {

// One letter per button keeps the expected log entries short; a button that is neither left nor
// right becomes "M".
const char* ButtonName(TMouseButton B) {
  return B == TMouseButton::mbLeft ? "L" : B == TMouseButton::mbRight ? "R" : "M";
}

// A form with two overlapping images, A below and B (created later) above,
// recording every mouse event they get.
class FormRouting : public ::testing::Test {
protected:
  // A covers 10 to 29 on both axes and B covers 20 to 39, so they share 20 to 29. The tests pick
  // their points from this: 15,15 lies in A alone, 25,25 in both, 35,35 in B alone and 5,5 in
  // neither.
  void SetUp() override {
    Form = App.CreateForm<TForm>();
    A = Form->Add<TImage>("A");
    A->SetBounds(10, 10, 20, 20);
    B = Form->Add<TImage>("B");
    B->SetBounds(20, 20, 20, 20);
    for (TImage* image : {A, B}) Record(image);
  }

  // The name is copied into each handler, so a log entry tells which control received the event.
  // The coordinates are logged as they arrive, relative to the control's top left corner: a press
  // at 25,25 on B, placed at 20,20, is logged as 5,5. A test may replace one of these handlers and
  // the others go on recording.
  void Record(TControl* Control) {
    const std::string name = Control->Name();
    Control->OnMouseDown = [this, name](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
      Log.push_back(name + " down " + ButtonName(Button) + " " + std::to_string(X) + "," + std::to_string(Y));
    };
    Control->OnMouseMove = [this, name](TObject*, TShiftState, int X, int Y) {
      Log.push_back(name + " move " + std::to_string(X) + "," + std::to_string(Y));
    };
    Control->OnMouseUp = [this, name](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
      Log.push_back(name + " up " + ButtonName(Button) + " " + std::to_string(X) + "," + std::to_string(Y));
    };
    Control->OnMouseWheel = [this, name](TObject*, TShiftState, int DeltaX, int DeltaY, int X, int Y) {
      Log.push_back(name + " wheel " + std::to_string(DeltaX) + " " + std::to_string(DeltaY) + " at " +
                    std::to_string(X) + "," + std::to_string(Y));
    };
  }

  // The backend must stay declared before the application: members are built in this order, and
  // App takes Backend in its constructor.
  THeadlessBackend Backend;
  TApplication App{Backend, {"tandor"}, "/opt/tandor"};
  TForm* Form = nullptr;
  TImage* A = nullptr;
  TImage* B = nullptr;
  std::vector<std::string> Log;
};

TEST_F(FormRouting, PressTakesCaptureAndEveryMoveAndTheReleaseGoToIt) {
  // The press picks B at the shared point and makes it the capturing control until the release.
  Form->MouseDown(25, 25, TMouseButton::mbLeft, ssLeft);  // over both: B is on top
  EXPECT_EQ(Form->CaptureControl(), B);
  // Positions during capture stay relative to B and are not clamped to it: 100-20 gives 80 and
  // 0-20 gives -20.
  Form->MouseMove(100, 0, ssLeft);  // beyond its right and above it
  Form->MouseMove(15, 15, ssLeft);  // over A, left of B
  // The release is also given relative to B, 2-20 and 3-20, although 2,3 lies in neither image,
  // and it ends the capture.
  Form->MouseUp(2, 3, TMouseButton::mbLeft, 0);
  EXPECT_EQ(Form->CaptureControl(), nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"B down L 5,5", "B move 80,-20", "B move -5,-5", "B up L -18,-17"}));
}

TEST_F(FormRouting, WheelGoesToTheControlUnderThePointerOrTheCapturingOne) {
  Form->MouseWheel(15, 15, 0, 1, 0);   // over A only
  Form->MouseWheel(25, 25, -1, 0, 0);  // over both: B is on top
  // Neither this turn nor the zero one below leaves an entry in the expected log.
  Form->MouseWheel(1, 1, 0, 1, 0);     // over no control
  Form->MouseWheel(15, 15, 0, 0, 0);   // no turn
  Form->MouseDown(25, 25, TMouseButton::mbLeft, ssLeft);
  // The capture outranks the position here: B gets the turn at 12-20, which is -8 on both axes.
  Form->MouseWheel(12, 12, 0, -2, ssLeft);  // over A, during B's press
  EXPECT_EQ(Log, (std::vector<std::string>{"A wheel 0 1 at 5,5", "B wheel -1 0 at 5,5", "B down L 5,5",
                                           "B wheel 0 -2 at -8,-8"}));
}

TEST_F(FormRouting, WithoutCaptureMovesGoToTheControlUnderThePointerAndReleasesNowhere) {
  Form->MouseMove(15, 15, 0);
  Form->MouseMove(35, 35, 0);
  Form->MouseMove(5, 5, 0);  // over no control
  // The point is over A, but a release without a press before it is dropped and not given to the
  // control below.
  Form->MouseUp(15, 15, TMouseButton::mbLeft, 0);
  Form->MouseDown(1, 1, TMouseButton::mbLeft, ssLeft);  // over no control: no capture
  EXPECT_EQ(Form->CaptureControl(), nullptr);
  // The press on the bare form captured nothing, so this release reaches A no more than the one
  // before.
  Form->MouseUp(15, 15, TMouseButton::mbLeft, 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"A move 5,5", "B move 15,15"}));
}

TEST_F(FormRouting, SecondPressDuringCaptureGoesToTheCapturingControl) {
  Form->MouseDown(25, 25, TMouseButton::mbLeft, ssLeft);
  // Only A lies at 12,12, yet B still holds the first press and gets this one too, at -8,-8.
  Form->MouseDown(12, 12, TMouseButton::mbRight, ssLeft | ssRight);
  // This release ends the capture although the left button is still held. The left release that
  // follows therefore finds no capturing control, and the expected log has no entry for it.
  Form->MouseUp(12, 12, TMouseButton::mbRight, ssLeft);
  Form->MouseUp(12, 12, TMouseButton::mbLeft, 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"B down L 5,5", "B down R -8,-8", "B up R -8,-8"}));
}

TEST_F(FormRouting, CancelCaptureGivesTheReleaseAtTheLastPositionWithThePressButton) {
  Form->MouseDown(25, 25, TMouseButton::mbRight, ssRight);
  // This move sets the position that the made-up release will carry: 30-20 and 31-20 give 10,11.
  Form->MouseMove(30, 31, ssRight);
  // The call takes no arguments, so the button comes from the press and the position from the last
  // event. B sees one complete press and release, and the two calls after this add nothing to the
  // log.
  Form->CancelCapture();
  EXPECT_EQ(Form->CaptureControl(), nullptr);
  Form->MouseUp(30, 31, TMouseButton::mbRight, 0);  // the real release: nowhere
  Form->CancelCapture();                            // nothing to end
  EXPECT_EQ(Log, (std::vector<std::string>{"B down R 5,5", "B move 10,11", "B up R 10,11"}));
}

TEST_F(FormRouting, MessageBoxDuringAPressEndsThePressFirst) {
  // This replaces B's recording handler for the press only; its recording handler for the release
  // stays and shows when the release arrives.
  B->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    Log.push_back("B down");
    // The order of the log is the point: "B up" stands before "box 1", so B gets its release while
    // this call is still running, inside its own press handler.
    App.MessageBox("Question", "Confirmation", MB_YESNO);
    Log.push_back("box " + std::to_string(Backend.Boxes.size()));
  };
  // The answer must be in place before the press, because the box opens and is answered inside
  // MouseDown.
  Backend.Answers = {IDYES};
  Form->MouseDown(25, 25, TMouseButton::mbLeft, ssLeft);
  // The press has already been ended by the box, so the real release adds no second "B up".
  Form->MouseUp(25, 25, TMouseButton::mbLeft, 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"B down", "B up L 5,5", "box 1"}));
  ASSERT_EQ(Backend.Boxes.size(), 1u);
  EXPECT_EQ(Backend.Boxes[0].Answer, IDYES);
}

TEST_F(FormRouting, ErrorInAPressHandlerIsShownAndEndsThePress) {
  // The exception does not leave MouseDown: its text lands in the backend's errors, and B still
  // gets a release at the position of the press.
  B->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    Log.push_back("B down");
    throw std::runtime_error("Ne peut ouvrir le fichier TANDOR.CUR");
  };
  Form->MouseDown(25, 25, TMouseButton::mbLeft, ssLeft);
  // The capture is gone as soon as MouseDown returns, so the "B up" in the log comes from the
  // error handling and not from the release below.
  EXPECT_EQ(Form->CaptureControl(), nullptr);
  Form->MouseUp(25, 25, TMouseButton::mbLeft, 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"B down", "B up L 5,5"}));
  EXPECT_EQ(Backend.Errors, (std::vector<std::string>{"Ne peut ouvrir le fichier TANDOR.CUR"}));
}

TEST_F(FormRouting, WidgetsLieAboveDrawnControlsAndEmptyControlsAreNeverHit) {
  TButton* button = Form->Add<TButton>("Button");
  button->SetBounds(25, 25, 5, 5);
  TImage* later = Form->Add<TImage>("Later");
  // This image covers the button and was created after it, so creation order alone would let it
  // win at 26,26; the button is found all the same.
  later->SetBounds(0, 0, 100, 100);
  TImage* empty = Form->Add<TImage>("Empty");
  // Created last and placed inside Later, this control would win at 50,50 if a size of zero could
  // be hit.
  empty->SetBounds(50, 50, 0, 0);
  EXPECT_EQ(Form->ControlAt(26, 26), button);
  EXPECT_EQ(Form->ControlAt(50, 50), later);
  EXPECT_EQ(Form->ControlAt(100, 100), nullptr);  // right and bottom edges are outside
  EXPECT_EQ(Form->FindControl("Later"), later);
  EXPECT_EQ(Form->FindControl("None"), nullptr);
}

TEST_F(FormRouting, CloseAsksTheCloseQuery) {
  int asked = 0;
  bool answer = false;
  // The handler refuses by clearing CanClose, which arrives true. Both locals are captured by
  // reference, so the second Close sees the changed answer.
  Form->OnCloseQuery = [&](TObject* Sender, bool& CanClose) {
    EXPECT_EQ(Sender, Form);
    EXPECT_TRUE(CanClose);
    ++asked;
    CanClose = answer;
  };
  Form->Close();
  EXPECT_FALSE(Form->Closed());
  answer = true;
  Form->Close();
  EXPECT_TRUE(Form->Closed());
  EXPECT_EQ(asked, 2);
}

TEST_F(FormRouting, ErrorInTheCloseQueryKeepsTheFormOpen) {
  // The handler throws without clearing CanClose, so the form stays open because of the error
  // itself, which is shown once and not passed on to the caller of Close.
  Form->OnCloseQuery = [](TObject*, bool&) { throw std::runtime_error("Erreur d'écriture dans le flux"); };
  Form->Close();
  EXPECT_FALSE(Form->Closed());
  EXPECT_EQ(Backend.Errors.size(), 1u);
}

TEST_F(FormRouting, KeysGoToOnKeyDownWhichTakesThemByClearingTheCode) {
  EXPECT_FALSE(Form->KeyDown('A', 0));  // no handler
  // Key is a reference: setting it to 0 makes KeyDown return true, as for 'A', and leaving it
  // alone returns false, as for 'B'.
  Form->OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    EXPECT_EQ(Sender, Form);
    Log.push_back("key " + std::to_string(Key) + " " + std::to_string(Shift));
    if (Key == 'A') Key = 0;
    if (Key == 'E') {
      // The code is cleared before the throw, so the key counts as taken even though the handler
      // fails.
      Key = 0;
      throw std::runtime_error("Erreur d'écriture dans le flux");
    }
  };
  EXPECT_TRUE(Form->KeyDown('A', ssCtrl));
  EXPECT_FALSE(Form->KeyDown('B', 0));
  EXPECT_FALSE(Form->KeyDown(0, 0));   // an unknown key reaches no handler
  EXPECT_TRUE(Form->KeyDown('E', 0));  // taken, then failed: the error box
  EXPECT_EQ(Backend.Errors, (std::vector<std::string>{"Erreur d'écriture dans le flux"}));
  Form->Close();
  EXPECT_FALSE(Form->KeyDown('A', 0));  // a closed form takes no key
  // The log has three entries for the five keys sent once the handler was set: the zero code and
  // the key sent after closing did not reach it.
  EXPECT_EQ(Log, (std::vector<std::string>{"key 65 " + std::to_string(ssCtrl), "key 66 0", "key 69 0"}));
}

TEST_F(FormRouting, RenderComposesControlsOnTheFormColour) {
  // The form is slightly larger than the images, which end at 39, so 40,40 is still inside the
  // picture but outside B.
  Form->ClientWidth = 45;
  Form->ClientHeight = 42;
  // A's bitmap is only given a size and not painted; the white expected at 10,10 is what SetSize
  // leaves.
  A->Bitmap.SetSize(20, 20);
  B->Bitmap.SetSize(30, 30);  // larger than its control: clipped to it
  B->Bitmap.Canvas().Brush.Color = test::clRed;
  B->Bitmap.Canvas().FillRect(TRect{0, 0, 30, 30});
  // The bitmap starts without a size; RenderTo gives it the client size of the form.
  TBitmap screen;
  Form->RenderTo(screen);
  ASSERT_EQ(screen.Width(), 45);
  ASSERT_EQ(screen.Height(), 42);
  EXPECT_EQ(screen.Pixel(0, 0), clBtnFace);
  EXPECT_EQ(screen.Pixel(10, 10), clWhite);      // A's bitmap
  EXPECT_EQ(screen.Pixel(20, 20), test::clRed);  // B drawn after A
  EXPECT_EQ(screen.Pixel(39, 39), test::clRed);
  // B's bitmap is 30 wide and would reach 49 if it were not cut at the control's edge.
  EXPECT_EQ(screen.Pixel(40, 40), clBtnFace);  // beyond B's bounds
}

}  // namespace
}  // namespace tandor
