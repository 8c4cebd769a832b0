// What clicks do to the up-down control, the check box and buttons; paint
// boxes and their pending paints; the pictures of shapes and images; what
// a label shows of its caption.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "platform/application.h"
#include "platform/headless.h"
#include "tests/platform/test_support.h"

namespace tandor {
namespace {

// Clicks, moves and paints controls on a form of a headless application, then checks their state,
// the handlers called and the pixels drawn. The fixture builds the backend, the application and
// the form in that order, each needing the one before, so the members must stay in this order.
// SetBounds leaves a paint box with a pending paint that ProcessPaints carries out, while RenderTo
// draws the whole form into a bitmap for comparison. Backend.ControlChanges counts the changes
// reported to the window side, and Backend.Errors holds what handlers threw.
class Controls : public ::testing::Test {
protected:
  THeadlessBackend Backend;
  TApplication App{Backend, {"tandor"}, "/opt/tandor"};
  // Owned by the application, which destroys it; the fixture must not delete it.
  TForm* Form = App.CreateForm<TForm>();
};

// One arrow press and its outcome. Name becomes part of the test's name, so GoogleTest needs it
// unique and made of letters, digits and underscores.
struct UpDownCase {
  const char* Name;
  // The control's own 16-bit type, which lets a case stand at INT16_MAX, where adding 1 before
  // comparing with the bound could wrap round.
  int16_t Min, Max, Position;
  bool Wrap;
  TUDBtnType Button;
  int16_t ExpectedPosition;
  int ExpectedClicks;
};

// Controls already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UpDownPress : public Controls, public ::testing::WithParamInterface<UpDownCase> {};

TEST_P(UpDownPress, MovesWithinBoundsAndClicksOnlyOnChange) {
  const UpDownCase c = GetParam();
  TUpDown* upDown = Form->Add<TUpDown>("Navigate");
  upDown->Min = c.Min;
  upDown->Max = c.Max;
  upDown->Position = c.Position;
  upDown->Wrap = c.Wrap;
  int clicks = 0;
  upDown->OnClick = [&](TObject* Sender, TUDBtnType Button) {
    EXPECT_EQ(Sender, upDown);
    EXPECT_EQ(Button, c.Button);
    EXPECT_EQ(upDown->Position, c.ExpectedPosition);  // the handler sees the new position
    ++clicks;
  };
  // The handler runs within this call, so the count is final when it returns.
  upDown->ArrowPress(c.Button);
  EXPECT_EQ(upDown->Position, c.ExpectedPosition);
  EXPECT_EQ(clicks, c.ExpectedClicks);
}

const TUDBtnType Next = TUDBtnType::btNext;
const TUDBtnType Prev = TUDBtnType::btPrev;

// With bounds 0 to 2, Next at 2 stays without a click, or goes to 0 with one when Wrap is set.
// With bounds 0 to -1 no position is valid, and the control stays at 0 without a click.
INSTANTIATE_TEST_SUITE_P(Cases, UpDownPress,
                         ::testing::Values(UpDownCase{"NextMovesUp", 0, 2, 0, false, Next, 1, 1},
                                           UpDownCase{"NextAtMaxStays", 0, 2, 2, false, Next, 2, 0},
                                           UpDownCase{"PrevMovesDown", 0, 2, 1, false, Prev, 0, 1},
                                           UpDownCase{"PrevAtMinStays", 0, 2, 0, false, Prev, 0, 0},
                                           UpDownCase{"SingleEntryNeverMoves", 0, 0, 0, false, Next, 0, 0},
                                           UpDownCase{"MaxBelowMinNeverMoves", 0, -1, 0, false, Next, 0, 0},
                                           UpDownCase{"NoOverflowAtTheTypesEnd", 0, INT16_MAX, INT16_MAX, false, Next,
                                                      INT16_MAX, 0},
                                           UpDownCase{"WrapAtMaxGoesToMin", 0, 2, 2, true, Next, 0, 1},
                                           UpDownCase{"WrapAtMinGoesToMax", 0, 2, 0, true, Prev, 2, 1}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Controls, CheckBoxClickTogglesThenCallsOnClick) {
  TCheckBox* box = Form->Add<TCheckBox>("ShowGrid");
  box->SetChecked(true);
  std::vector<bool> seen;
  // Reads the state inside the handler, which proves that the toggle comes first: from checked,
  // two clicks record false, then true.
  box->OnClick = [&](TObject*) { seen.push_back(box->Checked()); };
  box->SetChecked(false);  // no click
  box->SetChecked(true);
  EXPECT_TRUE(seen.empty());
  box->Click();
  box->Click();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(Controls, ErrorInAClickHandlerIsShownAndTheProgramGoesOn) {
  TButton* button = Form->Add<TButton>("Button2");
  button->Tag = 1;
  int steps = 0;
  button->OnClick = [&](TObject* Sender) {
    EXPECT_EQ(static_cast<TControl*>(Sender)->Tag, 1);
    ++steps;
    throw std::runtime_error("Index liste hors bornes");
    ++steps;
  };
  // The handler's exception does not leave Click. The second press shows that the button still
  // works; two steps, not four, show that each run stopped at its throw.
  button->Click();
  button->Click();
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(Backend.Errors, (std::vector<std::string>{"Index liste hors bornes", "Index liste hors bornes"}));
}

TEST_F(Controls, PaintBoxPaintsWhenAskedOnItsOwnSizedSurface) {
  TPaintBox* box = Form->Add<TPaintBox>("Hspot");
  // A colour unlike the default, so that the erased background can be told from an untouched
  // surface.
  Form->Color = test::clRed;
  int paints = 0;
  box->OnPaint = [&](TObject* Sender) {
    EXPECT_EQ(Sender, box);
    EXPECT_EQ(box->Surface().Width(), 320);
    EXPECT_EQ(box->Surface().Height(), 10);
    EXPECT_EQ(box->Surface().Pixel(3, 3), test::clRed);  // erased to the form's colour
    box->Canvas().SetPixel(0, 0, clBlack);
    ++paints;
  };
  // Only marks the box for painting; OnPaint waits for ProcessPaints.
  box->SetBounds(56, 6, 320, 10);
  EXPECT_TRUE(box->PaintPending());
  EXPECT_EQ(paints, 0);
  Form->ProcessPaints();
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(box->PaintPending());
  Form->ProcessPaints();
  EXPECT_EQ(paints, 1);
  box->SetBounds(56, 6, 320, 10);  // same bounds: nothing to paint
  EXPECT_FALSE(box->PaintPending());
  box->SetBounds(20, 20, 320, 10);  // moved, same size: painted anew
  EXPECT_TRUE(box->PaintPending());
  Form->ProcessPaints();
  EXPECT_EQ(paints, 2);
  // Paints at once, with no pending paint and without ProcessPaints.
  box->Repaint();
  EXPECT_EQ(paints, 3);
}

TEST_F(Controls, PaintErrorsAreShownWhenPaintedForTheWindowAndRaisedWhenRepaintedDirectly) {
  TPaintBox* box = Form->Add<TPaintBox>("VSpot");
  box->SetBounds(0, 0, 9, 321);
  box->OnPaint = [](TObject*) { throw std::runtime_error("paint failed"); };
  // Painting for the window catches the error and shows it; Repaint lets it through to the code
  // that asked for the paint.
  Form->ProcessPaints();
  EXPECT_EQ(Backend.Errors, (std::vector<std::string>{"paint failed"}));
  EXPECT_THROW(box->Repaint(), std::runtime_error);
}

TEST_F(Controls, ShapeCircleShowsItsPenAndBrush) {
  TShape* shape = Form->Add<TShape>("mTrans");
  // Covers x 8 to 24 and y 128 to 144, so the centre is (16, 136) and y 145 is the first row
  // below.
  shape->SetBounds(8, 128, 17, 17);
  shape->Shape = TShapeType::stCircle;
  shape->Brush.Color = clOlive;
  const int before = Backend.ControlChanges;
  shape->SetPenColor(clWhite);
  EXPECT_GT(Backend.ControlChanges, before);
  Form->ClientWidth = 50;
  Form->ClientHeight = 150;
  TBitmap screen;
  Form->RenderTo(screen);
  EXPECT_EQ(screen.Pixel(16, 128), clWhite);    // top of the outline
  EXPECT_EQ(screen.Pixel(16, 136), clOlive);    // centre
  EXPECT_EQ(screen.Pixel(8, 128), clBtnFace);   // corner of the bounds
  EXPECT_EQ(screen.Pixel(16, 145), clBtnFace);  // below the bounds
  shape->SetPenColor(clBlack);
  Form->RenderTo(screen);
  EXPECT_EQ(screen.Pixel(16, 128), clBlack);
}

TEST_F(Controls, ImageShowsItsBitmapFromTheTopLeftClippedToTheControl) {
  TImage* image = Form->Add<TImage>("Palette");
  // The control covers x 2 to 5 and y 2 to 4. The 2 x 6 bitmap fills its two left columns, its
  // last three rows are cut off, and the form's white shows in the two right columns.
  image->SetBounds(2, 2, 4, 3);
  image->Bitmap.SetSize(2, 6);
  image->Bitmap.Canvas().Brush.Color = test::clRed;
  image->Bitmap.Canvas().FillRect(TRect{0, 0, 2, 6});
  Form->ClientWidth = 8;
  Form->ClientHeight = 7;
  Form->Color = clWhite;
  TBitmap screen;
  Form->RenderTo(screen);
  EXPECT_EQ(test::Picture(screen),
            test::Rows({"........", "........", "..oo....", "..oo....", "..oo....", "........", "........"}));
}

TEST_F(Controls, ScrolledImageShowsItsBitmapFromTheScrollPoint) {
  TImage* image = Form->Add<TImage>("Image2");
  image->SetBounds(1, 1, 3, 2);
  image->Bitmap.SetSize(5, 4);
  image->Bitmap.Canvas().Brush.Color = test::clRed;
  image->Bitmap.Canvas().FillRect(TRect{3, 2, 5, 4});  // the bottom right 2 x 2
  Form->ClientWidth = 6;
  Form->ClientHeight = 4;
  Form->Color = clBlack;
  const int changes = Backend.ControlChanges;
  // Bitmap point (2, 2) now lies at the control's corner, (1, 1) on the form. The red from bitmap
  // column 3 therefore starts at form column 2, and the unpainted column 2 shows white before it.
  // Both coordinates together count as one change.
  image->SetScroll(2, 2);
  EXPECT_EQ(Backend.ControlChanges, changes + 1);
  TBitmap screen;
  Form->RenderTo(screen);
  EXPECT_EQ(test::Picture(screen), test::Rows({"######", "#.oo##", "#.oo##", "######"}));
}

struct ScrollCase {
  const char* Name;
  int Position, PageSize, Total;  // the range set
  // A position to go to, not a distance: from 5, a move of -4 ends at 0, where a step would give
  // 1.
  int Scroll;                     // the user's move
  int ExpectedPosition;
  int ExpectedChanges;
};

class ScrollBarMove : public Controls, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollBarMove, KeepsWithinTheRangeAndCallsOnChangeOnlyOnChange) {
  const ScrollCase& c = GetParam();
  TScrollBar* bar = Form->Add<TScrollBar>("HScroll");
  int changes = 0;
  bar->OnChange = [&changes](TObject*) { ++changes; };
  bar->SetRange(c.Position, c.PageSize, c.Total);
  // Setting the range is the program's doing and calls no handler, even where it moves the
  // position.
  EXPECT_EQ(changes, 0);
  bar->Scroll(c.Scroll);
  EXPECT_EQ(bar->Position(), c.ExpectedPosition);
  EXPECT_EQ(changes, c.ExpectedChanges);
}

// The last position is Total minus PageSize: 30 - 10 = 20, so 99 stops at 20, and 25 from 20
// changes nothing. A page of 40 over 30 leaves only 0; SetRange has already brought 3 down to it,
// so the move to 9 makes no call.
INSTANTIATE_TEST_SUITE_P(Controls, ScrollBarMove,
                         ::testing::Values(ScrollCase{"Within", 0, 10, 30, 7, 7, 1},
                                           ScrollCase{"BeyondTheEnd", 5, 10, 30, 99, 20, 1},
                                           ScrollCase{"BeforeTheStart", 5, 10, 30, -4, 0, 1},
                                           ScrollCase{"Unchanged", 20, 10, 30, 25, 20, 0},
                                           ScrollCase{"NothingToScroll", 3, 40, 30, 9, 0, 0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Controls, ChangesReachTheBackend) {
  TLabel* label = Form->Add<TLabel>("Label2");
  // Compared for equality below, so a change reported twice fails as surely as one not reported.
  int changes = Backend.ControlChanges;
  label->SetCaption("1/3");
  EXPECT_EQ(label->Caption(), "1/3");
  EXPECT_EQ(Backend.ControlChanges, ++changes);
  label->SetBounds(8, 64, 32, 13);
  EXPECT_EQ(Backend.ControlChanges, ++changes);
  label->SetBounds(8, 64, 32, 13);  // unchanged
  EXPECT_EQ(Backend.ControlChanges, changes);
}

struct TShownCaptionCase {
  const char* Name;
  int Width;
  std::string Caption;
  std::string Shown;
};

class LabelShownCaption : public Controls, public ::testing::WithParamInterface<TShownCaptionCase> {};

// A character per pixel at most: whole UTF-8 sequences, a stray byte as one.
TEST_P(LabelShownCaption, IsNoLongerThanTheLabelIsWide) {
  TLabel* label = Form->Add<TLabel>("Steps");
  label->SetBounds(0, 0, GetParam().Width, 16);
  label->SetCaption(GetParam().Caption);
  EXPECT_EQ(label->ShownCaption(), GetParam().Shown);
  // The cut touches only what is shown; the caption itself stays whole.
  EXPECT_EQ(label->Caption(), GetParam().Caption);
}

// In "WholeSequences" the text is four characters in six bytes, and width 3 keeps the first three
// characters, five bytes. The t may follow \xa9 directly because it is no hexadecimal digit; a
// letter from a to f there would be read into the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, LabelShownCaption,
    ::testing::Values(TShownCaptionCase{"Fits", 10, "1:100", "1:100"},
                      TShownCaptionCase{"Cut", 3, "1:100 2:100", "1:1"}, TShownCaptionCase{"NoWidth", 0, "1:100", ""},
                      TShownCaptionCase{"WholeSequences", 3, "\xc3\xa9t\xc3\xa9!", "\xc3\xa9t\xc3\xa9"},
                      TShownCaptionCase{"StrayBytes", 2, "\xff\xfe\xfd", "\xff\xfe"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor
