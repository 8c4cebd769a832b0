// Animated cursors in the window: an .ani made here opened, its frames
// stepped through and painted, steps' times, frames added, removed and
// moved, title and artist, saving (only the changed chunks differ) and
// reopening; playing with the headless clock stepped, the animated live
// pointer, a new animation from the command line and from New…, a cursor
// saved as a one-frame animation, and the message for files of other kinds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/streams.h"
#include "document/formats/ani_format.h"
#include "document/animation_document.h"
#include "document/formats/format_table.h"
#include "editor/animation_view.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "render/display_colors.h"
#include "render/draw_entry.h"
#include "tests/editor/editor_harness.h"
#include "tests/fixtures/allocation_meter.h"
#include "tests/fixtures/animation_fixtures.h"

namespace tandor::testing {
namespace {

using TFormAnswer = THeadlessBackend::TFormAnswer;

// Frame i has pixel (0, 0) in standard colour FrameColors[i]; the steps
// show frames 1, 2, 3 for 100, 200 and 50 ms.
constexpr int32_t FrameColors[] = {9, 10, 12};
const std::vector<uint32_t> StepJiffies = {6, 12, 3};

std::vector<uint8_t> ThreeFrameAni() {
  auto animation = TAnimation::New(3);
  for (size_t i = 0; i < 3; ++i) animation->Frame(i).GetEntry(0).Paint(0, 0, FrameColors[i], TPaintMode::Opaque);
  animation->SetSteps({{0, StepJiffies[0]}, {1, StepJiffies[1]}, {2, StepJiffies[2]}});
  animation->SetTitle("Spinner");
  return animation->Save();
}

// The file's chunks that hold data (lists walked), in order: id and bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> LeafChunks(const std::vector<uint8_t>& File) {
  TMemoryStream in(File);
  TNotes notes;
  const TAniLayout layout = ReadAniLayout(in, notes);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> leaves;
  const auto add = [&](const TAniChunk& Chunk) {
    leaves.emplace_back(std::string(Chunk.Id, 4),
                        std::vector<uint8_t>(File.begin() + Chunk.Start, File.begin() + Chunk.End));
  };
  for (const TAniChunk& chunk : layout.Chunks) {
    if (chunk.Children.empty()) add(chunk);
    for (const TAniChunk& child : chunk.Children) add(child);
  }
  return leaves;
}

// The indices of the chunks that differ (the lists of chunks being as long).
std::vector<std::string> ChangedChunks(const std::vector<uint8_t>& Before, const std::vector<uint8_t>& After) {
  const auto a = LeafChunks(Before), b = LeafChunks(After);
  EXPECT_EQ(a.size(), b.size());
  std::vector<std::string> changed;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) changed.push_back(std::to_string(i) + ":" + a[i].first);
  return changed;
}

class Animation : public ::testing::Test, protected TOpenedFile {
protected:
  void Start() {
    OpenFile("spinner.ani", ThreeFrameAni());
    ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  }
  TAnimationView& view() { return f->AnimationView(); }
  const TAnimation& animation() { return *view().Animation(); }
  // The actual-size picture's pixel (0, 0) as frame Frame's colour shows.
  TColor FrameColor(size_t Frame) {
    const TRgba pixel = animation().Frame(Frame).GetEntry(0).PixelAt(0, 0);
    return DisplayColorAt(pixel, false, f->Backdrop(), 0, 0);
  }
  TColor Shown() { return f->ActualSize->Bitmap.Canvas().GetPixel(0, 0); }
};

TEST_F(Animation, OpensWithItsStripAndStepsThroughFrames) {
  Start();
  ASSERT_TRUE(view().Active());
  EXPECT_EQ(f->Title(), path + " - frame 1/3");
  EXPECT_EQ(view().StepsLine->Caption(), "\"Spinner\"   steps (frame:ms) 1:100 2:200 3:50");
  // The strip lies under the view and above the status line, the window
  // grown by it; the frame shown is framed in white.
  EXPECT_GE(view().Strip->Top(), f->MagnifiedView->Top() + f->MagnifiedView->Height());
  EXPECT_EQ(view().StepsLine->Top() + view().StepsLine->Height() + 2, f->StatusLine->Top());
  EXPECT_EQ(f->ClientHeight, TForm1::MinClientHeight + TAnimationView::StripHeight);
  EXPECT_EQ(view().Strip->Bitmap.Canvas().GetPixel(1, 1), clWhite);
  EXPECT_EQ(view().Strip->Bitmap.Canvas().GetPixel(TAnimationView::ThumbCell + 1, 1), clBlack);
  EXPECT_EQ(Shown(), FrameColor(0));
  EXPECT_FALSE(f->Modified());

  const std::vector<std::pair<uint16_t, size_t>> keys = {{VK_OEM_PERIOD, 1}, {VK_OEM_PERIOD, 2}, {VK_OEM_PERIOD, 2},
                                                         {VK_OEM_COMMA, 1},  {VK_OEM_COMMA, 0},  {VK_OEM_COMMA, 0}};
  for (const auto& [key, frame] : keys) {
    ASSERT_TRUE(f->KeyDown(key, 0));
    EXPECT_EQ(view().Frame(), frame);
    EXPECT_EQ(f->Title(), path + " - frame " + std::to_string(frame + 1) + "/3");
    EXPECT_EQ(Shown(), FrameColor(frame));
    EXPECT_EQ(f->Cursors(), &animation().Frame(frame));
  }
  // A click on a frame's picture shows it.
  session->Click(*view().Strip, 2 * TAnimationView::ThumbCell + 5, 5);
  EXPECT_EQ(view().Frame(), 2u);
  EXPECT_FALSE(f->Modified());
  // Saved unchanged: the same bytes.
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
}

// The largest file the reader accepts: the steps line holds no more
// characters than it is pixels wide (the whole text would be 1.5 MB, more
// than one X request may carry), and the strip reads only the frames it
// shows.
TEST_F(Animation, TheLargestShowsOnlyWhatFits) {
  OpenFile("largest.ani", fixtures::LargestAnimation());
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  ASSERT_EQ(animation().FrameCount(), MaxAniSteps);
  ASSERT_EQ(animation().Steps().size(), MaxAniSteps);
  const auto decoded = [&] {
    size_t count = 0;
    for (size_t i = 0; i < animation().FrameCount(); ++i) count += animation().FrameIfDecoded(i) != nullptr;
    return count;
  };
  const auto expectFits = [&] {
    const std::string& caption = view().StepsLine->Caption();
    EXPECT_GT(view().StepsLine->Width(), 0);
    EXPECT_LE(caption.size(), static_cast<size_t>(view().StepsLine->Width()));
    EXPECT_EQ(caption.rfind("\"\\x01\\x01", 0), 0u) << caption.substr(0, 40);
  };
  expectFits();
  EXPECT_EQ(decoded(), 1u);
  // The last frame, framed in white at the strip's end.
  view().ShowFrame(MaxAniSteps - 1);
  EXPECT_EQ(f->Title(), path + " - frame 65536/65536");
  expectFits();
  EXPECT_EQ(decoded(), 2u);
  const int cells = view().Strip->Width() / TAnimationView::ThumbCell;
  EXPECT_EQ(view().Strip->Bitmap.Canvas().GetPixel((cells - 1) * TAnimationView::ThumbCell + 1, 1), clWhite);
}

// The strip's picture of the frame shown follows it as it is painted (a
// pencil stroke, a line, a fill) and as steps are undone.
TEST_F(Animation, TheStripShowsTheFrameAsPainted) {
  Start();
  ASSERT_TRUE(f->KeyDown(VK_OEM_PERIOD, 0));
  f->SelectColor(12);
  const auto cell = [&](int Cell) { return Cell * f->Zoom() + 1; };
  const auto stroke = [&](char Tool, TCell From, TCell To) {
    return [&, Tool, From, To] {
      ASSERT_TRUE(f->KeyDown(static_cast<uint16_t>(Tool), 0));
      session->Press(*f->MagnifiedView, cell(From.X), cell(From.Y));
      session->Move(*f->MagnifiedView, cell(To.X), cell(To.Y));
      session->Release(*f->MagnifiedView, cell(To.X), cell(To.Y));
    };
  };
  const auto undo = [&] { ASSERT_TRUE(f->KeyDown('Z', ssCtrl)); };
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"pencil", stroke('B', {5, 6}, {9, 8})}, {"line", stroke('L', {2, 12}, {12, 2})},
      {"fill", stroke('F', {20, 20}, {20, 20})}, {"undo the fill", undo},
      {"undo the line", undo}, {"undo the pencil", undo}};
  constexpr int Side = TAnimationView::ThumbSide;
  for (const auto& [name, act] : steps) {
    SCOPED_TRACE(name);
    act();
    TBitmap expected(Side, Side);
    DrawEntry(animation().Frame(1).GetEntry(0), expected.Canvas(), f->Backdrop());
    const TCanvas& strip = view().Strip->Bitmap.Canvas();
    for (int y = 0; y < Side; ++y)
      for (int x = 0; x < Side; ++x)
        ASSERT_EQ(strip.GetPixel(TAnimationView::ThumbCell + 2 + x, 2 + y), expected.Canvas().GetPixel(x, y))
            << x << "," << y;
  }
}

TEST_F(Animation, AFramePaintedIsTheOnlyChunkRewritten) {
  Start();
  ASSERT_TRUE(f->KeyDown(VK_OEM_PERIOD, 0));
  f->SelectColor(12);
  session->Click(*f->MagnifiedView, 5 * f->Zoom() + 1, 6 * f->Zoom() + 1);
  EXPECT_TRUE(f->Modified());
  EXPECT_EQ(animation().Frame(1).GetEntry(0).PixelAt(5, 6).A, 255);
  // Other frames keep their own undo: the painted frame's step comes back
  // when it is shown again.
  ASSERT_TRUE(f->KeyDown(VK_OEM_PERIOD, 0));
  EXPECT_TRUE(f->Modified());
  EXPECT_FALSE(f->History().CanUndo());
  ASSERT_TRUE(f->KeyDown(VK_OEM_COMMA, 0));
  EXPECT_TRUE(f->History().CanUndo());
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  EXPECT_FALSE(f->Modified());
  const std::vector<uint8_t> saved = fixtures::ReadFileBytes(path);
  // The second frame's 'icon' chunk alone.
  const auto leaves = LeafChunks(original);
  size_t second = 0;
  for (size_t i = 0, icons = 0; i < leaves.size(); ++i)
    if (leaves[i].first == "icon" && ++icons == 2) second = i;
  EXPECT_EQ(ChangedChunks(original, saved), (std::vector<std::string>{std::to_string(second) + ":icon"}));

  // Reopened, the frame holds the pixel; the others are as they were.
  TEditorSession again(env, {path});
  ASSERT_TRUE(again.Backend.Errors.empty()) << again.Backend.Errors[0];
  const TAnimation& reopened = *again.Form->AnimationView().Animation();
  ASSERT_EQ(reopened.FrameCount(), 3u);
  EXPECT_EQ(reopened.Frame(1).GetEntry(0).PixelAt(5, 6).A, 255);
  EXPECT_EQ(reopened.Frame(2).GetEntry(0).PixelAt(5, 6).A, 0);
}

TEST_F(Animation, AStepTimeIsOneStep) {
  Start();
  backend().FormAnswers.push_back(TFormAnswer::Fill({"2", "300"}));
  ASSERT_TRUE(f->KeyDown('T', ssCtrl));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  // The shown frame's first step was proposed, with its time.
  ASSERT_EQ(backend().FormDialogs.size(), 1u);
  EXPECT_EQ(backend().FormDialogs[0].Fields[0].Value, 1);
  EXPECT_EQ(backend().FormDialogs[0].Fields[1].Value, 100);
  EXPECT_EQ(animation().StepMs(1), 300u);
  EXPECT_EQ(view().StepsLine->Caption(), "\"Spinner\"   steps (frame:ms) 1:100 2:300 3:50");
  EXPECT_TRUE(f->Modified());
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  const std::vector<std::string> changed = ChangedChunks(original, fixtures::ReadFileBytes(path));
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_NE(changed[0].find("rate"), std::string::npos) << changed[0];
  ASSERT_TRUE(f->KeyDown('Z', ssCtrl));
  EXPECT_EQ(animation().StepMs(1), 200u);
  EXPECT_TRUE(f->Modified());
  // Refused values never reach the animation.
  backend().FormAnswers.push_back(TFormAnswer::Fill({"4", "100"}));
  EXPECT_TRUE(f->KeyDown('T', ssCtrl));
  EXPECT_EQ(animation().StepMs(1), 200u);
}

TEST_F(Animation, FramesAreAddedRemovedAndMovedAsSteps) {
  Start();
  const TColor first = FrameColor(0), second = FrameColor(1), third = FrameColor(2);
  // A copy of the first frame after it.
  ASSERT_TRUE(f->KeyDown(VK_INSERT, ssCtrl | ssShift));
  ASSERT_EQ(animation().FrameCount(), 4u);
  EXPECT_EQ(view().Frame(), 1u);
  EXPECT_EQ(FrameColor(1), first);
  EXPECT_EQ(f->Title(), path + " - frame 2/4");
  // Moved later: second, then the copy.
  ASSERT_TRUE(f->KeyDown(VK_NEXT, ssCtrl | ssShift));
  EXPECT_EQ(view().Frame(), 2u);
  EXPECT_EQ(FrameColor(1), second);
  EXPECT_EQ(FrameColor(2), first);
  // Removed: three frames again, the next one shown.
  ASSERT_TRUE(f->KeyDown(VK_DELETE, ssCtrl | ssShift));
  ASSERT_EQ(animation().FrameCount(), 3u);
  EXPECT_EQ(FrameColor(2), third);
  ASSERT_TRUE(f->KeyDown(VK_PRIOR, ssCtrl | ssShift));
  EXPECT_EQ(FrameColor(0), first);
  EXPECT_EQ(FrameColor(1), third);
  EXPECT_EQ(view().Frame(), 1u);
  // Every step undone: the file as it was.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(f->KeyDown('Z', ssCtrl));
  EXPECT_FALSE(f->Modified());
  EXPECT_EQ(animation().FrameCount(), 3u);
  EXPECT_EQ(FrameColor(1), second);
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
  // The last frame stays.
  for (int i = 0; i < 3; ++i) f->KeyDown(VK_DELETE, ssCtrl | ssShift);
  EXPECT_EQ(animation().FrameCount(), 1u);
  ASSERT_EQ(backend().Errors.size(), 1u);
  EXPECT_EQ(backend().Errors[0], "An animated cursor keeps at least one frame");
}

TEST_F(Animation, TitleAndArtistAreOneStep) {
  Start();
  backend().FormAnswers.push_back(TFormAnswer::Fill({"Wheel", "Me"}));
  ASSERT_TRUE(f->KeyDown('T', ssCtrl | ssShift));
  EXPECT_EQ(animation().Title(), "Wheel");
  EXPECT_EQ(animation().Artist(), "Me");
  EXPECT_EQ(view().StepsLine->Caption().rfind("\"Wheel\" by Me   steps", 0), 0u);
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  TNotes notes;
  EXPECT_EQ(TAnimation::Open(fixtures::ReadFileBytes(path), notes)->Artist(), "Me");
  ASSERT_TRUE(f->KeyDown('Z', ssCtrl));
  EXPECT_EQ(animation().Title(), "Spinner");
  EXPECT_EQ(animation().Artist(), "");
}

TEST_F(Animation, PlaysEachStepAtItsTime) {
  Start();
  ASSERT_TRUE(f->KeyDown(VK_SPACE, 0));
  ASSERT_TRUE(view().Playing());
  // Times from the start (s) and the frame shown then, a millisecond
  // either side of each step's end: the steps loop.
  const std::vector<std::pair<double, size_t>> shown = {{0.099, 0}, {0.101, 1}, {0.299, 1}, {0.301, 2},
                                                        {0.349, 2}, {0.351, 0}, {0.451, 1}, {0.701, 0}};
  double now = 0;
  for (const auto& [time, frame] : shown) {
    backend().AdvanceTime(time - now);
    now = time;
    EXPECT_EQ(Shown(), FrameColor(frame)) << time;
  }
  for (double late : view().Lateness()) EXPECT_LT(std::abs(late), 1e-9);
  EXPECT_EQ(view().Lateness().size(), 6u);
  // Stopped: the frame edited again, no timer left.
  ASSERT_TRUE(f->KeyDown(VK_SPACE, 0));
  EXPECT_FALSE(view().Playing());
  EXPECT_EQ(backend().PendingTimers(), 0u);
  ASSERT_TRUE(f->KeyDown(VK_OEM_PERIOD, 0));
  EXPECT_EQ(Shown(), FrameColor(1));
}

TEST_F(Animation, ACursorOpenedWhilePlayingEndsTheAnimation) {
  Start();
  ASSERT_TRUE(f->KeyDown(VK_SPACE, 0));
  backend().FormAnswers.push_back(THeadlessBackend::TFormAnswer::Fill({"16", "4"}));
  ASSERT_TRUE(f->KeyDown('N', ssCtrl));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  EXPECT_FALSE(view().Active());
  EXPECT_EQ(backend().PendingTimers(), 0u);
  EXPECT_EQ(f->Title(), TForm1::UntitledCaption);
  EXPECT_EQ(f->Cursors()->GetEntry(0).Width(), 16);
  EXPECT_EQ(view().Strip->Width(), 0);
  EXPECT_FALSE(f->Menu()->Find("Image/Next frame")->Enabled);
  // Back to the animation by Open….
  backend().FileAnswers.push_back(THeadlessBackend::TFileAnswer::Choose(path));
  ASSERT_TRUE(f->KeyDown('O', ssCtrl));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  EXPECT_TRUE(view().Active());
  EXPECT_EQ(f->Title(), path + " - frame 1/3");
  EXPECT_EQ(f->ClientHeight, TForm1::MinClientHeight + TAnimationView::StripHeight);
}

TEST_F(Animation, AHeldPressShowsTheAnimatedPointer) {
  Start();
  const auto pointerRed = [&] { return backend().Pointer ? backend().Pointer->Rgba[0] : -1; };
  session->Press(*f->ActualSize, 3, 3);
  ASSERT_NE(backend().Pointer, nullptr);
  const int first = pointerRed();
  backend().AdvanceTime(0.1);
  const int second = pointerRed();
  EXPECT_NE(first, second);
  backend().AdvanceTime(0.26);
  EXPECT_EQ(pointerRed(), first);
  session->Release(*f->ActualSize, 3, 3);
  EXPECT_EQ(backend().Pointer, nullptr);
  EXPECT_EQ(backend().PendingTimers(), 0u);
}

// Steps that show one frame share its pointer: one is made per frame, not
// per step (65536 steps of a 256 x 256 frame would hold 16 GB).
TEST_F(Animation, StepsOfOneFrameShareItsLivePointer) {
  auto animation = TAnimation::New(2);
  animation->SetSteps({{0, 6}, {1, 6}, {0, 6}});
  OpenFile("shared.ani", animation->Save());
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  session->Press(*f->ActualSize, 3, 3);
  const TCursorImage* first = backend().Pointer;
  ASSERT_NE(first, nullptr);
  backend().AdvanceTime(0.15);
  EXPECT_NE(backend().Pointer, first);
  backend().AdvanceTime(0.1);
  EXPECT_EQ(backend().Pointer, first);
  session->Release(*f->ActualSize, 3, 3);
  EXPECT_EQ(backend().Pointer, nullptr);
}

// Frames enough that all of them decoded hold more than twice the budget
// of decoded frames; the heap playing them or pointing with them may take
// that budget and the live pointer's, and an eighth more (the frame shown,
// the one being read, the picture drawn).
constexpr size_t LargeFrameBytes = size_t{fixtures::LargeFrameSide} * fixtures::LargeFrameSide * 4;
constexpr size_t ManyFrames = 2 * DecodedFramesBudget / LargeFrameBytes;
constexpr size_t ManyFramesHeapBound =
    DecodedFramesBudget + TAnimationView::LivePointerBudget + DecodedFramesBudget / 8;

class ManyLargeFrames : public Animation {
protected:
  void SetUp() override {
    OpenFile("many.ani", fixtures::ManyLargeFrames(ManyFrames));
    ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
    ASSERT_EQ(animation().FrameCount(), ManyFrames);
  }
  // Seconds from the start to the middle of the last step.
  double LastStepTime() {
    double end = 0;
    for (size_t i = 0; i < animation().Steps().size(); ++i) end += animation().StepMs(i) / 1000.0;
    return end - animation().StepMs(animation().Steps().size() - 1) / 2000.0;
  }
  static TColor ColorOfFrame(size_t Index) {
    const uint32_t rgba = fixtures::LargeFrameColor(Index);
    return TColor{static_cast<uint8_t>(rgba), static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba >> 16)};
  }
  // Paints pixel (5, 6) of the frame shown in standard colour 12.
  void Paint() {
    f->SelectColor(12);
    session->Click(*f->MagnifiedView, 5 * f->Zoom() + 1, 6 * f->Zoom() + 1);
  }
  TRgba Painted(size_t Frame) { return animation().Frame(Frame).GetEntry(0).PixelAt(5, 6); }
};

TEST_F(ManyLargeFrames, PlayingEveryStepKeepsTheHeapWithinTheBudget) {
  const size_t peak = fixtures::TAllocationMeter::PeakOf([&] {
    ASSERT_TRUE(f->KeyDown(VK_SPACE, 0));
    ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
    backend().AdvanceTime(LastStepTime());
    EXPECT_EQ(view().PlayedStep(), ManyFrames - 1);
    EXPECT_EQ(Shown(), ColorOfFrame(ManyFrames - 1));
    ASSERT_TRUE(f->KeyDown(VK_SPACE, 0));
  });
  EXPECT_LT(peak, ManyFramesHeapBound);
  EXPECT_FALSE(view().Playing());
  EXPECT_EQ(Shown(), ColorOfFrame(0));
}

TEST_F(ManyLargeFrames, TheLivePointerKeepsTheHeapWithinTheBudget) {
  const size_t peak = fixtures::TAllocationMeter::PeakOf([&] {
    session->Press(*f->ActualSize, 3, 3);
    ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
    ASSERT_NE(backend().Pointer, nullptr);
    EXPECT_EQ(backend().Pointer->Rgba[0], ColorOfFrame(0).R);
    backend().AdvanceTime(LastStepTime());
    ASSERT_NE(backend().Pointer, nullptr);
    EXPECT_EQ(backend().Pointer->Rgba[0], ColorOfFrame(ManyFrames - 1).R);
    EXPECT_EQ(backend().Pointer->Rgba[1], ColorOfFrame(ManyFrames - 1).G);
    session->Release(*f->ActualSize, 3, 3);
  });
  EXPECT_LT(peak, ManyFramesHeapBound);
  EXPECT_EQ(backend().Pointer, nullptr);
  EXPECT_EQ(backend().PendingTimers(), 0u);
}

// A frame painted and left, and the frame painted and shown, keep their
// pixels and their undo through playing every frame; saving writes both.
// A frame shown and left unchanged may go.
TEST_F(ManyLargeFrames, EditedFramesOutlivePlayingWithTheirUndo) {
  Paint();
  ASSERT_TRUE(f->KeyDown(VK_OEM_PERIOD, 0));
  Paint();
  ASSERT_TRUE(f->KeyDown(VK_OEM_PERIOD, 0));
  ASSERT_TRUE(f->KeyDown(VK_OEM_COMMA, 0));
  ASSERT_NE(animation().FrameIfDecoded(2), nullptr);
  ASSERT_TRUE(f->KeyDown(VK_SPACE, 0));
  backend().AdvanceTime(LastStepTime());
  ASSERT_TRUE(f->KeyDown(VK_SPACE, 0));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  // The first frames played unchanged were dropped, the one shown and left
  // too; the painted ones stay.
  EXPECT_EQ(animation().FrameIfDecoded(2), nullptr);
  EXPECT_EQ(animation().FrameIfDecoded(3), nullptr);
  for (const size_t frame : {0u, 1u}) EXPECT_EQ(Painted(frame).A, 255) << frame;
  EXPECT_EQ(f->Cursors(), animation().FrameIfDecoded(1));
  // Frame 1's step comes back when it is shown, and undoes.
  ASSERT_TRUE(f->KeyDown(VK_OEM_COMMA, 0));
  ASSERT_TRUE(f->History().CanUndo());
  ASSERT_TRUE(f->KeyDown('Z', ssCtrl));
  EXPECT_EQ(Painted(0).R, ColorOfFrame(0).R);
  ASSERT_TRUE(f->KeyDown('Y', ssCtrl));
  EXPECT_EQ(Painted(0).A, 255);
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  // Only the two painted frames' chunks are written anew.
  const std::vector<uint8_t> saved = fixtures::ReadFileBytes(path);
  EXPECT_EQ(ChangedChunks(original, saved).size(), 2u);
  TNotes notes;
  const auto reopened = TAnimation::Open(fixtures::ReadFileBytes(path), notes);
  for (const size_t frame : {0u, 1u}) EXPECT_EQ(reopened->Frame(frame).GetEntry(0).PixelAt(5, 6).A, 255) << frame;
  EXPECT_EQ(reopened->Frame(2).GetEntry(0).PixelAt(5, 6).R, ColorOfFrame(2).R);
}

// Frame 2 of ThreeFrameAni with its cursor header intact and its first
// image placed far past its chunk: it cannot be decoded.
std::vector<uint8_t> WithBadSecondFrame() {
  std::vector<uint8_t> file = ThreeFrameAni();
  TMemoryStream in(file);
  TNotes notes;
  const TAniLayout layout = ReadAniLayout(in, notes);
  const auto imageOffset = static_cast<size_t>(layout.Frames.at(1).Offset) + TCursorFileHeader::Size + 12;
  for (size_t i = 0; i < 4; ++i) file.at(imageOffset + i) = i < 3 ? 0xF0 : 0x7F;
  return file;
}

TEST(AnimationWithABadFrame, OpensAndRefusesOnlyThatFrame) {
  TEditorEnvironment env;
  env.RegisterCurFiles();
  const std::string path = env.Folder().File("bad.ani");
  const std::vector<uint8_t> file = WithBadSecondFrame();
  fixtures::WriteFileBytes(path, file);
  TEditorSession s(env, {path});
  ASSERT_TRUE(s.Backend.Errors.empty()) << s.Backend.Errors[0];
  TForm1& f = *s.Form;
  TAnimationView& view = f.AnimationView();
  EXPECT_EQ(f.Title(), path + " - frame 1/3");
  // Opening decoded the frame shown only; the strip read one entry of the
  // others, and crossed out the one it could not read.
  EXPECT_NE(view.Animation()->FrameIfDecoded(0), nullptr);
  EXPECT_EQ(view.Animation()->FrameIfDecoded(1), nullptr);
  EXPECT_EQ(view.Animation()->FrameIfDecoded(2), nullptr);
  const TCanvas& strip = view.Strip->Bitmap.Canvas();
  constexpr int Cell = TAnimationView::ThumbCell;
  for (const int k : {0, 5, TAnimationView::ThumbSide - 1})
    EXPECT_EQ(strip.GetPixel(Cell + 2 + k, 2 + k), (TColor{255, 0, 0})) << k;
  EXPECT_NE(strip.GetPixel(2 + 5, 2 + 5), (TColor{255, 0, 0}));
  EXPECT_NE(strip.GetPixel(2 * Cell + 2 + 5, 2 + 5), (TColor{255, 0, 0}));

  // Stepping onto it, playing and the live pointer each say why and leave
  // the window as it was.
  const auto expectRefused = [&](const char* What) {
    ASSERT_EQ(s.Backend.Errors.size(), 1u) << What;
    EXPECT_NE(s.Backend.Errors[0].find("frame 2 cannot be read"), std::string::npos) << s.Backend.Errors[0];
    s.Backend.Errors.clear();
    EXPECT_EQ(view.Frame(), 0u) << What;
    EXPECT_EQ(f.Title(), path + " - frame 1/3") << What;
    EXPECT_EQ(f.Cursors(), view.Animation()->FrameIfDecoded(0)) << What;
    EXPECT_FALSE(view.Playing()) << What;
    EXPECT_FALSE(view.LivePointerShown()) << What;
    EXPECT_EQ(s.Backend.PendingTimers(), 0u) << What;
  };
  ASSERT_TRUE(f.KeyDown(VK_OEM_PERIOD, 0));
  expectRefused("next frame");
  ASSERT_TRUE(f.KeyDown(VK_SPACE, 0));
  expectRefused("play");
  s.Press(*f.ActualSize, 3, 3);
  expectRefused("live pointer");
  EXPECT_EQ(s.Backend.Pointer, nullptr);
  s.Release(*f.ActualSize, 3, 3);

  // The frames around it open; saving keeps its bytes as they are.
  s.Click(*view.Strip, 2 * Cell + 5, 5);
  ASSERT_TRUE(s.Backend.Errors.empty()) << s.Backend.Errors[0];
  EXPECT_EQ(view.Frame(), 2u);
  ASSERT_TRUE(f.KeyDown('S', ssCtrl));
  ASSERT_TRUE(s.Backend.Errors.empty()) << s.Backend.Errors[0];
  EXPECT_EQ(fixtures::ReadFileBytes(path), file);
}

TEST(NewAnimation, StartsBlankAndSavesAsAni) {
  TEditorEnvironment env;
  env.RegisterCurFiles();
  const std::string path = env.Folder().File("new.ani");
  TEditorSession s(env, {"--new", path, "--frames", "4"});
  ASSERT_TRUE(s.Backend.Errors.empty()) << s.Backend.Errors[0];
  ASSERT_TRUE(s.Form->AnimationView().Active());
  EXPECT_EQ(s.Form->AnimationView().Animation()->FrameCount(), 4u);
  EXPECT_EQ(s.Form->Title(), path + " - frame 1/4");
  EXPECT_FALSE(FileExists(path));
  s.Click(*s.Form->MagnifiedView, 1, 1);
  ASSERT_TRUE(s.Form->KeyDown('S', ssCtrl));
  TNotes notes;
  const auto saved = TAnimation::Open(fixtures::ReadFileBytes(path), notes);
  ASSERT_EQ(saved->FrameCount(), 4u);
  EXPECT_EQ(saved->Frame(0).GetEntry(0).PixelAt(0, 0).A, 255);
  EXPECT_EQ(saved->Frame(1).GetEntry(0).PixelAt(0, 0).A, 0);
}

using TFileAnswer = THeadlessBackend::TFileAnswer;

// The entries of two documents: the same sizes, bits, pixels and hotspots.
void ExpectSameEntries(const TCursorData& Actual, const TCursorData& Expected) {
  ASSERT_EQ(Actual.Count(), Expected.Count());
  for (int32_t i = 0; i < Actual.Count(); ++i) {
    EXPECT_EQ(Actual.GetEntry(i).Width(), Expected.GetEntry(i).Width()) << i;
    EXPECT_EQ(Actual.GetEntry(i).BitCount(), Expected.GetEntry(i).BitCount()) << i;
    EXPECT_EQ(Actual.GetEntry(i).Picture().Pixels, Expected.GetEntry(i).Picture().Pixels) << i;
    EXPECT_EQ(Actual.GetHotSpot(i).X, Expected.GetHotSpot(i).X) << i;
    EXPECT_EQ(Actual.GetHotSpot(i).Y, Expected.GetHotSpot(i).Y) << i;
  }
}

// A session on a cursor file of three entries, as the File menu's tests
// start.
class CursorToAnimation : public ::testing::Test, protected TOpenedFile {
protected:
  void Start() {
    OpenFile("three.cur", fixtures::BuildCursorFile(ThreeEntries()));
    ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  }
  TAnimationView& view() { return f->AnimationView(); }
  // Whatever is in the folder besides the cursor file (names sorted).
  std::vector<std::string> OtherFiles() const {
    std::vector<std::string> names;
    for (const std::string name : {"anim.ani", "ANIM.ANI", "anim", "three.ani", "new.ani", "new.cur"})
      if (FileExists(env.Folder().File(name))) names.push_back(name);
    return names;
  }
};

struct TNewCase {
  const char* Name;
  const char* Frames;  // as typed in New…
  int32_t Side;
  uint16_t BitCount;
  const char* Chosen;   // the name typed in Save As…
  const char* Written;  // the file saved
  size_t SavedFrames;   // 0: a still cursor file
};

class NewFromDialog : public CursorToAnimation, public ::testing::WithParamInterface<TNewCase> {};

TEST_P(NewFromDialog, MakesACursorOrAnAnimationOfTheFrames) {
  const TNewCase& c = GetParam();
  Start();
  backend().FormAnswers.push_back(TFormAnswer::Fill({std::to_string(c.Side), std::to_string(c.BitCount), c.Frames}));
  ASSERT_TRUE(f->KeyDown('N', ssCtrl));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  // The frames' field: 1 proposed, its bounds refuse what cannot be made.
  ASSERT_EQ(backend().FormDialogs.size(), 1u);
  TDialogField frames = backend().FormDialogs[0].Fields.at(2);
  EXPECT_EQ(frames.Label, "Frames");
  EXPECT_EQ(frames.Value, 1);
  for (const std::string& refused : std::vector<std::string>{"0", "-1", "x", std::to_string(MaxNewAnimationFrames + 1)})
    EXPECT_FALSE(frames.SetFromText(refused)) << refused;
  EXPECT_TRUE(frames.SetFromText(std::to_string(MaxNewAnimationFrames)));

  const size_t count = std::stoul(c.Frames);
  EXPECT_EQ(view().Active(), count > 1);
  EXPECT_EQ(f->Title(), count > 1 ? std::string(TForm1::UntitledCaption) + " - frame 1/" + c.Frames
                                  : std::string(TForm1::UntitledCaption));
  if (count > 1) {
    ASSERT_EQ(view().Animation()->FrameCount(), count);
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(view().Animation()->StepMs(i), NewAnimationStepMs);
  }
  ASSERT_EQ(f->Cursors()->Count(), 1);
  EXPECT_EQ(f->Cursors()->GetEntry(0).Width(), c.Side);
  EXPECT_EQ(f->Cursors()->GetEntry(0).BitCount(), c.BitCount);
  EXPECT_FALSE(f->Modified());

  // Save asks for the name: an animation offers .ani alone, a cursor also
  // .cur and .ico.
  backend().FileAnswers.push_back(TFileAnswer::Choose(env.Folder().File(c.Chosen)));
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  EXPECT_EQ(backend().FileDialogs.back().Filters.size(), count > 1 ? 1u : 3u);
  EXPECT_EQ(backend().FileDialogs.back().Filters.back().Pattern, "*.ani");
  const std::string written = env.Folder().File(c.Written);
  EXPECT_EQ(f->Caption(), written);
  EXPECT_FALSE(f->Modified());
  if (c.SavedFrames == 0) {
    TCursorData back;
    back.LoadFromFile(written);
    ExpectSameEntries(back, *f->Cursors());
    return;
  }
  TNotes notes;
  const auto saved = TAnimation::Open(fixtures::ReadFileBytes(written), notes);
  ASSERT_EQ(saved->FrameCount(), c.SavedFrames);
  ASSERT_EQ(saved->Steps().size(), c.SavedFrames);
  for (size_t i = 0; i < c.SavedFrames; ++i) {
    ExpectSameEntries(saved->Frame(i), *f->Cursors());
    EXPECT_EQ(saved->Steps()[i].Frame, i);
    EXPECT_EQ(saved->StepMs(i), NewAnimationStepMs);
  }
  EXPECT_TRUE(view().Active());
  EXPECT_EQ(f->Title(), written + " - frame 1/" + std::to_string(c.SavedFrames));
}

INSTANTIATE_TEST_SUITE_P(Editor, NewFromDialog,
                         ::testing::Values(TNewCase{"OneFrameIsACursor", "1", 48, 8, "new", "new.cur", 0},
                                           TNewCase{"OneFrameSavedAsAni", "1", 16, 1, "new.ani", "new.ani", 1},
                                           TNewCase{"ThreeFrames", "3", 24, 32, "new", "new.ani", 3},
                                           TNewCase{"ThreeFramesFourBits", "3", 64, 4, "new.ani", "new.ani", 3}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TSaveAniCase {
  const char* Name;
  const char* Chosen;  // the name typed
  int Filter;          // the filter chosen
  const char* Written;
};

class SaveAsAni : public CursorToAnimation, public ::testing::WithParamInterface<TSaveAniCase> {};

TEST_P(SaveAsAni, WritesTheCursorAsOneFrameKeepingItsHistory) {
  Start();
  // A change first: its undo step goes with the document into the frame.
  session->Click(*f->MagnifiedView, 15, 15);
  ASSERT_TRUE(f->Modified());
  const std::vector<TRgba> painted = f->Cursors()->GetEntry(0).Picture().Pixels;
  backend().FileAnswers.push_back(TFileAnswer::Choose(env.Folder().File(GetParam().Chosen), GetParam().Filter));
  ASSERT_TRUE(f->KeyDown('S', ssCtrl | ssShift));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  const TFileDialog& dialog = backend().FileDialogs.back();
  ASSERT_EQ(dialog.Filters.size(), 3u);
  EXPECT_EQ(dialog.Filters[2].Name, "Animated cursors (*.ani)");

  const std::string written = env.Folder().File(GetParam().Written);
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);  // the cursor file as it was
  TNotes notes;
  const auto saved = TAnimation::Open(fixtures::ReadFileBytes(written), notes);
  ASSERT_EQ(saved->FrameCount(), 1u);
  ASSERT_EQ(saved->Steps().size(), 1u);
  EXPECT_EQ(saved->StepMs(0), NewAnimationStepMs);
  EXPECT_EQ(saved->Frame(0).Header().ImageType, static_cast<uint16_t>(TImageType::Cursor));
  ExpectSameEntries(saved->Frame(0), *f->Cursors());
  TCursorData before;
  before.LoadFromFile(path);
  ASSERT_EQ(saved->Frame(0).Count(), before.Count());
  for (int32_t i = 1; i < before.Count(); ++i)
    EXPECT_EQ(saved->Frame(0).GetEntry(i).Picture().Pixels, before.GetEntry(i).Picture().Pixels) << i;

  // The window shows the animation, its frame the document with its undo.
  ASSERT_TRUE(view().Active());
  EXPECT_EQ(view().Animation()->FrameCount(), 1u);
  EXPECT_EQ(f->Cursors(), &view().Animation()->Frame(0));
  EXPECT_EQ(f->Title(), written + " - frame 1/1");
  EXPECT_FALSE(f->Modified());
  ASSERT_TRUE(f->History().CanUndo());
  ASSERT_TRUE(f->KeyDown('Z', ssCtrl));
  EXPECT_TRUE(f->Modified());
  ExpectSameEntries(*f->Cursors(), before);
  // Saved again: the animation's file, back to the cursor's pixels.
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  EXPECT_FALSE(f->Modified());
  ExpectSameEntries(TAnimation::Open(fixtures::ReadFileBytes(written), notes)->Frame(0), before);
  EXPECT_NE(painted, before.GetEntry(0).Picture().Pixels);
}

INSTANTIATE_TEST_SUITE_P(Editor, SaveAsAni,
                         ::testing::Values(TSaveAniCase{"AniFilter", "anim", 2, "anim.ani"},
                                           TSaveAniCase{"AniName", "anim.ani", 0, "anim.ani"},
                                           TSaveAniCase{"UpperCaseAniName", "ANIM.ANI", 1, "ANIM.ANI"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(CursorToAnimation, CancelledOrFailedSaveAsChangesNothing) {
  Start();
  session->Click(*f->MagnifiedView, 15, 15);
  ASSERT_TRUE(f->Modified());
  const std::vector<TRgba> painted = f->Cursors()->GetEntry(0).Picture().Pixels;
  const auto expectUnchanged = [&](const std::string& Step) {
    SCOPED_TRACE(Step);
    EXPECT_FALSE(view().Active());
    EXPECT_EQ(f->Title(), path);
    EXPECT_TRUE(f->Modified());
    EXPECT_TRUE(f->History().CanUndo());
    EXPECT_EQ(f->Cursors()->GetEntry(0).Picture().Pixels, painted);
    EXPECT_EQ(fixtures::ReadFileBytes(path), original);
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
  };
  backend().FileAnswers.push_back(TFileAnswer::Cancel());
  ASSERT_TRUE(f->KeyDown('S', ssCtrl | ssShift));
  EXPECT_EQ(backend().FileDialogs.size(), 1u);
  EXPECT_TRUE(backend().Errors.empty());
  expectUnchanged("cancelled");
  // A folder that is not there: the error is shown, the cursor stays.
  backend().FileAnswers.push_back(TFileAnswer::Choose(env.Folder().File("missing/anim.ani")));
  ASSERT_TRUE(f->KeyDown('S', ssCtrl | ssShift));
  EXPECT_EQ(backend().Errors.size(), 1u);
  expectUnchanged("failed");
  EXPECT_FALSE(FileExists(env.Folder().File("missing")));
}

struct TKindCase {
  const char* Name;
  std::vector<uint8_t> Bytes;
  const char* Phrase;
};

class OtherKinds : public ::testing::TestWithParam<TKindCase> {};

TEST_P(OtherKinds, AreNamedInTheMessage) {
  TEditorEnvironment env;
  env.RegisterCurFiles();
  const std::string path = env.Folder().File("file.cur");
  fixtures::WriteFileBytes(path, GetParam().Bytes);
  TEditorSession s(env, {path});
  ASSERT_EQ(s.Backend.Errors.size(), 1u);
  EXPECT_EQ(s.Backend.Errors[0],
            path + " is " + GetParam().Phrase +
                "; tandor opens Windows cursors and icons (.cur, .ico), animated cursors (.ani) and X cursors (Xcursor)");
  EXPECT_EQ(s.Application->ExitCode(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, OtherKinds,
    ::testing::Values(TKindCase{"Png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}, "a PNG image"},
                      TKindCase{"Wave",
                                {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
                                "a RIFF 'WAVE' file, not an animated cursor"},
                      TKindCase{"Text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}, "a text file"},
                      TKindCase{"Empty", {}, "empty"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor::testing
