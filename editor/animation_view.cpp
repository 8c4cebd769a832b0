// The frame strip under the view, the Image menu's frame items, playing in
// the actual-size picture and the animated live pointer, over the
// document's animation.
#include "editor/animation_view.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "base/printable.h"
#include "document/errors.h"
#include "editor/command_line.h"
#include "editor/live_pointer.h"
#include "editor/preview_file.h"
#include "platform/application.h"
#include "platform/keys.h"
#include "render/draw_entry.h"

namespace tandor {

namespace {

// Shows the document's animation as a strip of thumbnails over a line of step times, and runs two
// timers over its steps: one plays them in the actual-size picture, the other changes the live
// pointer. Edits go through Execute, which stops playing and ends the stroke before the document
// runs the command; the strip is redrawn when the document calls back as an observer. Each tick
// sets the next timer from a time counted from the start of the loop. Frames are all test-read
// before either timer starts.
constexpr double MillisecondsPerSecond = 1000.0;

// The cross over a frame of the strip that cannot be read.
constexpr TColor UnreadableFrameColor{255, 0, 0};

}  // namespace

TAnimationView::TAnimationView(TAnimationWindow Window, TEditorDocument& Document)
    : FWindow(std::move(Window)), FForm(FWindow.Form), FDocument(Document) {
  Strip = FForm.Add<TImage>("FrameStrip");
  Strip->Hint = "Frames: , previous, . next, Space plays";
  Strip->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int) { StripMouseDown(X); };
  StepsLine = FForm.Add<TLabel>("StepsLine");
  StepsLine->AutoSize = false;
  // Subscribed last, since the document's calls draw on Strip and StepsLine, which must exist by
  // then.
  FDocument.Subscribe(*this);
}

TAnimationView::~TAnimationView() {
  FDocument.Unsubscribe(*this);
  // The form is going: its pictures are not drawn again.
  CancelPlay();
  // The timer callbacks capture this, so neither timer may outlive the view. The pointers made are
  // destroyed by EndLivePointer, which Close calls.
  if (FPointerTimer != 0) FForm.Application().Backend().CancelTimer(FPointerTimer);
}

void TAnimationView::CancelPlay() {
  if (FPlayTimer != 0) FForm.Application().Backend().CancelTimer(FPlayTimer);
  // Playing() is no more than this field being nonzero, so it must be cleared together with the
  // timer.
  FPlayTimer = 0;
}

void TAnimationView::AddMenuItems(TMenuItem& Image) {
  // Active() is asked when an item is chosen, not when it is made: the actions dereference the
  // document's animation and must not run without one.
  const auto act = [this](auto Action) {
    return [this, Action](TObject*) {
      if (Active()) Action();
    };
  };
  FItems = {
      Image.Add("Previous frame", {VK_OEM_COMMA, 0}, act([this] { PreviousFrame(); })),
      Image.Add("Next frame", {VK_OEM_PERIOD, 0}, act([this] { NextFrame(); })),
      Image.Add("Add frame", {VK_INSERT, ssCtrl | ssShift}, act([this] { AddFrame(); })),
      Image.Add("Remove frame", {VK_DELETE, ssCtrl | ssShift}, act([this] { RemoveFrame(); })),
      Image.Add("Move frame earlier", {VK_PRIOR, ssCtrl | ssShift}, act([this] { MoveFrame(false); })),
      Image.Add("Move frame later", {VK_NEXT, ssCtrl | ssShift}, act([this] { MoveFrame(true); })),
      Image.Add("Step time…", {'T', ssCtrl}, act([this] { StepTimeFromDialog(); })),
      Image.Add("Title and artist…", {'T', ssCtrl | ssShift}, act([this] { TextsFromDialog(); })),
      Image.Add("Play", {VK_SPACE, 0}, act([this] { TogglePlay(); })),
  };
  EnableItems();
}

void TAnimationView::EnableItems() {
  for (TMenuItem* item : FItems) item->Enabled = Active();
  if (FForm.Menu()) FForm.Menu()->Changed();
}

void TAnimationView::DocumentReplaced() {
  CancelPlay();
  if (Active()) {
    FShown = true;
    EnableItems();
    ShowTitle();
    return;
  }
  // FShown is set only once an animation has been shown, so replacing one plain cursor by another
  // leaves the strip and the title alone.
  if (!FShown) return;
  // The form shows another document already: nothing to draw back.
  FShown = false;
  EndLivePointer();
  // Zero width also keeps DrawStrip and ShowFramePainted from drawing until ArrangeStrip gives the
  // strip a place again.
  Strip->SetBounds(0, 0, 0, 0);
  StepsLine->SetBounds(0, 0, 0, 0);
  FForm.SetTitleDetail("");
  EnableItems();
}

void TAnimationView::Close() {
  CancelPlay();
  EndLivePointer();
}

void TAnimationView::FrameShown() { ShowTitle(); }

void TAnimationView::ShowFrame(size_t Index) {
  if (!Active()) return;
  StopPlay();
  // The stroke must end while the frame it paints is still the one shown.
  FWindow.EndStroke();
  FDocument.ShowFrame(Index);
}

void TAnimationView::PreviousFrame() {
  // Frame() is unsigned: without this test, going back from frame 0 would wrap to a huge index.
  if (Frame() > 0) ShowFrame(Frame() - 1);
}

void TAnimationView::NextFrame() {
  if (Frame() + 1 < Edited().FrameCount()) ShowFrame(Frame() + 1);
}

void TAnimationView::Execute(std::unique_ptr<TAnimationCommand> Command) {
  // A null command is dropped before anything stops, so a change that comes to nothing does not
  // interrupt playing.
  if (!Command) return;
  StopPlay();
  FWindow.EndStroke();
  FDocument.ExecuteOnAnimation(std::move(Command));
}

void TAnimationView::AddFrame() { Execute(std::make_unique<TAddFrame>(Frame())); }

void TAnimationView::RemoveFrame() { Execute(std::make_unique<TRemoveFrame>(Frame())); }

void TAnimationView::MoveFrame(bool Later) {
  if (Later ? Frame() + 1 >= Edited().FrameCount() : Frame() == 0) return;
  Execute(std::make_unique<TMoveFrame>(Frame(), Later));
}

void TAnimationView::StepTimeFromDialog() {
  FWindow.EndStroke();
  // The first step showing the frame is proposed.
  const std::vector<TAniStep>& steps = Edited().Steps();
  // Stays at the first step when no step shows the frame.
  size_t proposed = 0;
  for (size_t i = 0; i < steps.size(); ++i)
    if (steps[i].Frame == Frame()) {
      proposed = i;
      break;
    }
  // The dialog counts steps from 1: index 2 is offered as 3, and the answer is lowered by 1 again
  // below. The time is capped at MaxStepMs before the cast, since a large uint32_t would not fit
  // an int.
  std::vector<TDialogField> fields = {
      TDialogField::Integer("Step", static_cast<int>(proposed) + 1, 1, static_cast<int>(steps.size())),
      TDialogField::Integer("Time (ms)", static_cast<int>(std::min<uint32_t>(Edited().StepMs(proposed), MaxStepMs)), 1,
                            MaxStepMs)};
  if (!FForm.Application().FormDialog("Step time", fields)) return;
  Execute(TStepsChange::StepTime(Edited(), static_cast<size_t>(fields[0].Value - 1),
                                 static_cast<uint32_t>(fields[1].Value)));
}

void TAnimationView::TextsFromDialog() {
  FWindow.EndStroke();
  std::vector<TDialogField> fields = {TDialogField::TextField("Title", Edited().Title()),
                                      TDialogField::TextField("Artist", Edited().Artist())};
  if (!FForm.Application().FormDialog("Title and artist", fields)) return;
  using TField = TSetAnimationText::TField;
  // Grouped so that one undo takes back both texts. An empty group returns before Execute, which
  // would stop playing for nothing.
  auto both = std::make_unique<TAnimationCommandGroup>();
  both->Add(TSetAnimationText::Make(Edited(), TField::Title, fields[0].Text, Frame()));
  both->Add(TSetAnimationText::Make(Edited(), TField::Artist, fields[1].Text, Frame()));
  if (both->Empty()) return;
  Execute(std::move(both));
}

void TAnimationView::ShowTitle() {
  if (!Active()) return;
  FForm.SetTitleDetail("frame " + std::to_string(Frame() + 1) + "/" + std::to_string(Edited().FrameCount()));
  // The whole strip is redrawn, since a change of frame moves the white frame line and can shift
  // which thumbnails fit.
  DrawStrip();
}

std::string TAnimationView::StepsText(size_t MaxCharacters) const {
  if (!Active()) return std::string();
  // Each character of a text shows as one or more: its first MaxCharacters
  // are all that can show. A character takes at least a byte: once the
  // bytes reach the limit, the characters shown are all there.
  const auto shown = [MaxCharacters](const std::string& Text) { return Printable(Utf8Prefix(Text, MaxCharacters)); };
  std::string text;
  if (!Edited().Title().empty()) text += "\"" + shown(Edited().Title()) + "\"";
  if (!Edited().Artist().empty()) text += (text.empty() ? "by " : " by ") + shown(Edited().Artist());
  if (!text.empty()) text += "   ";
  text += "steps (frame:ms)";
  // The loop ends once the text is long enough, and the last step written may overshoot. With
  // MaxCharacters 20, the 16 characters of the heading and " 1:100" make 22, which the cut below
  // brings back to "steps (frame:ms) 1:1".
  for (size_t i = 0; i < Edited().Steps().size() && text.size() < MaxCharacters; ++i)
    text += " " + std::to_string(Edited().Steps()[i].Frame + 1) + ":" + std::to_string(Edited().StepMs(i));
  return std::string(Utf8Prefix(text, MaxCharacters));
}

void TAnimationView::ArrangeStrip(int Top) {
  if (!Active()) return;
  const int top = Top;
  // Added at every call, so the form must set its own height afresh before each one.
  FForm.ClientHeight += StripHeight;
  const int width = std::max(ThumbCell, FForm.ClientWidth - 2 * StripMargin);
  Strip->SetBounds(StripMargin, top, width, ThumbCell);
  StepsLine->SetBounds(StripMargin, top + ThumbCell + 2, width, StepsLineHeight);
  DrawStrip();
}

size_t TAnimationView::FirstShownThumb() const {
  // The shown frame stays in the middle when the frames do not all fit.
  const size_t fits = std::max<size_t>(1, static_cast<size_t>(Strip->Width() / ThumbCell));
  const size_t count = Edited().FrameCount();
  if (count <= fits) return 0;
  const size_t first = Frame() > fits / 2 ? Frame() - fits / 2 : 0;
  return std::min(first, count - fits);
}

void TAnimationView::DrawStrip() {
  if (!Active() || Strip->Width() <= 0) return;
  TBitmap& strip = Strip->Bitmap;
  strip.SetSize(Strip->Width(), ThumbCell);
  TCanvas& canvas = strip.Canvas();
  canvas.Brush = TBrush{PictureOutsideColor, TBrushStyle::bsSolid};
  canvas.FillRect(TRect{0, 0, strip.Width(), strip.Height()});
  const size_t first = FirstShownThumb();
  for (size_t f = first; f < Edited().FrameCount(); ++f) {
    const int left = static_cast<int>(f - first) * ThumbCell;
    // A thumbnail that would be cut at the right edge is left out, in step with the whole cells
    // FirstShownThumb counts.
    if (left + ThumbCell > strip.Width()) break;
    DrawThumb(f, left);
  }
  Strip->Invalidate();
  // The line shows no more characters than it is pixels wide
  // (TLabel::ShownCaption).
  StepsLine->SetCaption(StepsText(static_cast<size_t>(std::max(0, StepsLine->Width()))));
}

void TAnimationView::DrawThumb(size_t Index, int Left) {
  TCanvas& canvas = Strip->Bitmap.Canvas();
  // The picture takes 32 of the cell's 36 pixels. Of the 2 left on each side, the inner one is for
  // the frame line and the outer one keeps neighbouring lines apart.
  const TRect cell{Left + 2, 2, Left + 2 + ThumbSide, 2 + ThumbSide};
  canvas.Brush = TBrush{PictureOutsideColor, TBrushStyle::bsSolid};
  canvas.FillRect(cell);
  // Only the one entry drawn is read of a frame not yet decoded. A frame
  // that cannot be read is crossed out here, and says why when shown.
  std::shared_ptr<const TCursorEntry> entry;
  try {
    entry = Edited().EntryNear(Index, ThumbSide);
  } catch (const EInputRefused&) {
    canvas.Pen.Color = UnreadableFrameColor;
    canvas.MoveTo(cell.Left, cell.Top);
    canvas.LineTo(cell.Right, cell.Bottom);
    canvas.MoveTo(cell.Right - 1, cell.Top);
    canvas.LineTo(cell.Left - 1, cell.Bottom);
  }
  // Null after a failed read, which leaves only the cross. Otherwise the entry is drawn at its own
  // size and then stretched to the square cell, so a 48 x 24 entry loses its proportions here.
  if (entry) {
    TBitmap picture;
    picture.SetSize(entry->Width(), entry->Height());
    DrawEntry(*entry, picture.Canvas(), FWindow.Backdrop);
    canvas.StretchDraw(cell, picture);
  }
  // Without a clear brush, the rectangle would fill over the picture just drawn.
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen.Color = Index == Frame() ? clWhite : clBlack;
  canvas.Rectangle(Left + 1, 1, Left + ThumbCell - 1, ThumbCell - 1);
}

void TAnimationView::ShowFramePainted() {
  if (!Active() || Strip->Width() <= 0 || Playing()) return;
  const size_t first = FirstShownThumb();
  const int left = static_cast<int>(Frame() - first) * ThumbCell;
  // The cell is checked against the bitmap, whose size is that of the last DrawStrip, rather than
  // against the control.
  if (Frame() < first || left + ThumbCell > Strip->Bitmap.Width()) return;
  DrawThumb(Frame(), left);
  Strip->Invalidate();
}

void TAnimationView::StripMouseDown(int X) {
  // A slightly negative X would divide to 0 and pick the first cell.
  if (!Active() || X < 0) return;
  // With index 7 first, X = 80 gives 80 / 36 = 2 and so frame 9. A press beyond the last thumbnail
  // gives an index the next line refuses.
  const size_t frame = FirstShownThumb() + static_cast<size_t>(X / ThumbCell);
  if (frame < Edited().FrameCount()) ShowFrame(frame);
}

void TAnimationView::CheckStepsReadable() const {
  std::vector<bool> read(Edited().FrameCount());
  for (const TAniStep& step : Edited().Steps()) {
    // Many steps may show one frame; it is decoded for the first of them only.
    if (read[step.Frame]) continue;
    // Called for its exception alone, and through the const animation: a frame read for changing
    // would stay held in memory.
    Animation()->Frame(step.Frame);
    read[step.Frame] = true;
  }
}

// Sums the steps from the first, so the cost grows with Step. For steps of 100, 50 and 200 ms,
// StepEnd(1) is 0.15.
double TAnimationView::StepEnd(size_t Step) const {
  double end = 0;
  for (size_t i = 0; i <= Step; ++i) end += Edited().StepMs(i) / MillisecondsPerSecond;
  return end;
}

void TAnimationView::TogglePlay() {
  if (Playing()) {
    StopPlay();
    return;
  }
  FWindow.EndStroke();
  // An unreadable frame throws here, before any of the playing state has changed.
  CheckStepsReadable();
  IBackend& backend = FForm.Application().Backend();
  FLateness.clear();
  FPlayStep = 0;
  FPlayStart = FLoopStart = backend.Now();
  // Shown before the timer starts: if this throws, FPlayTimer is still 0 and playing has not
  // begun.
  ShowPlayStep();
  FPlayTimer = backend.StartTimer(StepEnd(0), [this] { FForm.Application().Dispatch([this] { PlayTick(); }); });
}

void TAnimationView::PlayTick() {
  IBackend& backend = FForm.Application().Backend();
  // Each step's time counts from the start of its loop, not from when the
  // previous timer fired, so that lateness does not add up.
  const double due = FLoopStart + StepEnd(FPlayStep);
  FLateness.push_back(backend.Now() - due);
  // With steps of 100 and 50 ms and a loop begun at 10.00, the last step is due at 10.15. If the
  // timer fires at 10.16, the lateness noted is 0.01, the new loop still begins at 10.15, and the
  // next delay is 10.25 - 10.16 = 0.09, which takes the lateness back.
  if (++FPlayStep >= Edited().Steps().size()) {
    FPlayStep = 0;
    FLoopStart = due;
  }
  ShowPlayStep();
  FPlayTimer = backend.StartTimer(FLoopStart + StepEnd(FPlayStep) - backend.Now(),
                                  [this] { FForm.Application().Dispatch([this] { PlayTick(); }); });
}

void TAnimationView::ShowPlayStep() {
  // The step's frame, its entry of the shown one's place, in the
  // actual-size picture; the rest of the window stays.
  const TCursorData& frame = Animation()->Frame(Edited().Steps()[FPlayStep].Frame);
  const TCursorEntry& entry = frame.GetEntry(FDocument.EntryAtPlace(frame));
  TImage& actualSize = FWindow.ActualSize;
  TCanvas& picture = actualSize.Bitmap.Canvas();
  DrawEntry(entry, picture, FWindow.Backdrop);
  // Frames may differ in entry size: without these fills, the edges of a larger frame would remain
  // around a smaller one.
  picture.Brush = TBrush{PictureOutsideColor, TBrushStyle::bsSolid};
  picture.FillRect(TRect{entry.Width(), 0, actualSize.Bitmap.Width(), actualSize.Bitmap.Height()});
  picture.FillRect(TRect{0, entry.Height(), actualSize.Bitmap.Width(), actualSize.Bitmap.Height()});
  actualSize.Invalidate();
}

void TAnimationView::StopPlay() {
  // Lets callers stop playing ahead of any change, without a redraw when nothing plays.
  if (!Playing()) return;
  CancelPlay();
  // The frame being edited comes back.
  FWindow.ShowEditedEntry();
}

void TAnimationView::BeginLivePointer() {
  // First, so that the SetCursor below returns the pointer from before the press, not one of the
  // view's own that is later destroyed.
  EndLivePointer();
  CheckStepsReadable();
  FPointerStep = 0;
  FPointerStart = FForm.Application().Backend().Now();
  FPointerShown = PointerOfStep(0);
  FWindow.PointerBefore = FForm.Application().Cursors().SetCursor(FPointerShown);
  PointerTick();
}

HCURSOR TAnimationView::PointerOfStep(size_t Step) {
  const uint32_t index = Edited().Steps()[Step].Frame;
  const auto made = FPointerOfFrame.find(index);
  // A null pointer is kept like any other, so its frame is not saved and loaded again at each of
  // its steps.
  if (made != FPointerOfFrame.end()) return made->second.Pointer;
  TCursors& cursors = FForm.Application().Cursors();
  TCursorData& frame = Edited().FrameToSave(index);
  const TCursorEntry& entry = frame.GetEntry(FDocument.EntryAtPlace(frame));
  // Widened before multiplying, so that a large entry does not overflow int. A 32 x 32 entry
  // counts as 4096 bytes.
  const size_t bytes = size_t{4} * static_cast<size_t>(entry.Width()) * static_cast<size_t>(entry.Height());
  // Beyond the budget, the pointers made are destroyed but the one shown
  // (each made again when its frame comes back).
  if (FPointerBytes + bytes > LivePointerBudget) {
    for (auto it = FPointerOfFrame.begin(); it != FPointerOfFrame.end();) {
      // The pointer shown is in use until the caller sets the next one, so it stays and its bytes
      // remain counted.
      if (it->second.Pointer == FPointerShown) {
        ++it;
        continue;
      }
      if (it->second.Pointer != nullptr) cursors.DestroyCursor(it->second.Pointer);
      FPointerBytes -= it->second.Bytes;
      it = FPointerOfFrame.erase(it);
    }
  }
  // Through a private temporary file, as the one-entry preview goes.
  TPreviewFile file;
  frame.SaveToFile(FDocument.EntryAtPlace(frame), file.Name());
  const HCURSOR pointer = LoadCursorFromFile(cursors, file.Name());
  // Recorded only after loading: a throw above leaves the map and the byte count in agreement.
  FPointerOfFrame.emplace(index, TMadePointer{pointer, bytes});
  FPointerBytes += bytes;
  return pointer;
}

void TAnimationView::PointerTick() {
  IBackend& backend = FForm.Application().Backend();
  const double end = FPointerStart + StepEnd(FPointerStep);
  FPointerTimer = backend.StartTimer(end - backend.Now(), [this] {
    FForm.Application().Dispatch([this] {
      // This timer has fired; clearing it keeps EndLivePointer from cancelling it if the step
      // below fails.
      FPointerTimer = 0;
      const size_t steps = Edited().Steps().size();
      if (++FPointerStep >= steps) {
        FPointerStep = 0;
        // Moved on by the length of the whole loop rather than set to the present time, so late
        // ticks do not slow the cycle.
        FPointerStart += StepEnd(steps - 1);
      }
      try {
        FPointerShown = PointerOfStep(FPointerStep);
      } catch (...) {
        // No further timer would be set after a failure, so the earlier pointer is put back before
        // the error goes on.
        EndLivePointer();
        throw;
      }
      FForm.Application().Cursors().SetCursor(FPointerShown);
      PointerTick();
    });
  });
}

void TAnimationView::EndLivePointer() {
  if (FPointerTimer != 0) FForm.Application().Backend().CancelTimer(FPointerTimer);
  FPointerTimer = 0;
  // With no pointer made, none of the view's own is showing, so PointerBefore is left alone and a
  // second call does nothing.
  if (FPointerOfFrame.empty()) return;
  TCursors& cursors = FForm.Application().Cursors();
  // The earlier pointer goes up before the loop, so that the one on screen is not destroyed while
  // in use.
  if (FWindow.PointerBefore != nullptr) cursors.SetCursor(FWindow.PointerBefore);
  for (const auto& [frame, made] : FPointerOfFrame)
    if (made.Pointer != nullptr) cursors.DestroyCursor(made.Pointer);
  FPointerOfFrame.clear();
  FPointerBytes = 0;
  FPointerShown = nullptr;
}

}  // namespace tandor
