#include "editor/animation_view.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "base/printable.h"
#include "base/streams.h"
#include "document/errors.h"
#include "editor/command_line.h"
#include "editor/form1.h"
#include "editor/live_pointer.h"
#include "editor/preview_file.h"
#include "platform/keys.h"
#include "render/draw_entry.h"

namespace tandor {

namespace {

constexpr double MillisecondsPerSecond = 1000.0;

// The cross over a frame of the strip that cannot be read.
constexpr TColor UnreadableFrameColor{255, 0, 0};

const std::vector<TFileFilter> AniFilters = {AniFileFilter};

// Title and artist changed together: one undoable step.
class TSetAnimationTexts : public TAnimationCommand {
public:
  void Add(std::unique_ptr<TAnimationCommand> Command) {
    if (Command) FCommands.push_back(std::move(Command));
  }
  bool Empty() const { return FCommands.empty(); }
  size_t Do(TAnimation& Animation) override {
    size_t frame = 0;
    for (auto& command : FCommands) frame = command->Do(Animation);
    return frame;
  }
  size_t Undo(TAnimation& Animation) override {
    size_t frame = 0;
    for (auto it = FCommands.rbegin(); it != FCommands.rend(); ++it) frame = (*it)->Undo(Animation);
    return frame;
  }
  size_t MemoryBytes() const override {
    size_t bytes = sizeof(*this);
    for (const auto& command : FCommands) bytes += command->MemoryBytes();
    return bytes;
  }

private:
  std::vector<std::unique_ptr<TAnimationCommand>> FCommands;
};

// The entry of a frame shown for the entry at Index of another: the same
// place, or the frame's last.
int32_t EntryAtPlace(const TCursorData& Frame, int32_t Index) { return std::min(Index, Frame.Count() - 1); }

}  // namespace

TAnimationView::TAnimationView(TForm1& Form) : FForm(Form) {
  Strip = Form.Add<TImage>("FrameStrip");
  Strip->Hint = "Frames: , previous, . next, Space plays";
  Strip->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int) { StripMouseDown(X); };
  StepsLine = Form.Add<TLabel>("StepsLine");
  StepsLine->AutoSize = false;
}

TAnimationView::~TAnimationView() {
  // The form is going: its pictures are not drawn again.
  CancelPlay();
  if (FPointerTimer != 0) FForm.Application().Backend().CancelTimer(FPointerTimer);
}

void TAnimationView::CancelPlay() {
  if (FPlayTimer != 0) FForm.Application().Backend().CancelTimer(FPlayTimer);
  FPlayTimer = 0;
}

void TAnimationView::AddMenuItems(TMenuItem& Image) {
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

void TAnimationView::Open(std::unique_ptr<TAnimation> Animation) {
  CancelPlay();
  FAnimation = std::move(Animation);
  FFrame = 0;
  FHistory = TAnimationHistory();
  FHistories.clear();
  FUnsavedDropped = false;
  FForm.FCursors.Borrow(FAnimation->Frame(0));
  FForm.FHistory = TCommandHistory();
  EnableItems();
  ShowTitle();
}

void TAnimationView::Replace(std::unique_ptr<TAnimation> Animation, const std::string& FileName, bool IsNew) {
  FForm.EndStroke();
  if (FForm.FPreviewCursor != nullptr || LivePointerShown())
    FForm.ActualSizeMouseUp(FForm.ActualSize, TMouseButton::mbLeft, 0, 0, 0);
  Open(std::move(Animation));
  FForm.FModified = false;
  FForm.FNewFile = IsNew;
  FForm.FUntitled = FileName.empty();
  FForm.FOnDisk = TFileIdentity();
  FForm.SetCaption(FForm.FUntitled ? TForm1::UntitledCaption : FileName);
  FForm.EntryUpDown->Position = 0;
  FForm.ShowDocument();
}

void TAnimationView::Close() {
  if (!Active()) return;
  // The form shows another document already: nothing to draw back.
  CancelPlay();
  EndLivePointer();
  FAnimation.reset();
  FHistories.clear();
  FHistory = TAnimationHistory();
  Strip->SetBounds(0, 0, 0, 0);
  StepsLine->SetBounds(0, 0, 0, 0);
  FForm.SetTitleDetail("");
  EnableItems();
}

void TAnimationView::StashHistory(const TCursorData& Next) {
  const TCursorData* shown = FForm.FCursors.get();
  // A frame never decoded was never shown: asking without decoding keeps
  // every other frame in the file.
  size_t shownAt = FAnimation->FrameCount();
  for (size_t i = 0; i < FAnimation->FrameCount(); ++i)
    if (FAnimation->FrameIfDecoded(i) == shown) shownAt = i;
  const TCommandHistory& left = FForm.FHistory;
  if (shownAt < FAnimation->FrameCount() && shown != &Next && !left.CanUndo() && !left.CanRedo() &&
      left.AtSavedState()) {
    // Nothing refers to the frame left: it may be dropped when unchanged
    // (DecodedFramesBudget).
    FAnimation->Release(shownAt);
  } else if (shownAt < FAnimation->FrameCount()) {
    FHistories[shown] = std::move(FForm.FHistory);
  } else if (!FForm.FHistory.AtSavedState()) {
    FUnsavedDropped = true;
  }
  FForm.FHistory = TCommandHistory();
  for (auto it = FHistories.begin(); it != FHistories.end();) {
    bool in = false;
    for (size_t i = 0; i < FAnimation->FrameCount(); ++i) in |= FAnimation->FrameIfDecoded(i) == it->first;
    if (in) {
      ++it;
      continue;
    }
    FUnsavedDropped |= !it->second.AtSavedState();
    it = FHistories.erase(it);
  }
}

void TAnimationView::ShowFrame(size_t Index) {
  if (!Active()) return;
  StopPlay();
  FForm.EndStroke();
  Index = std::min(Index, FAnimation->FrameCount() - 1);
  // Decoded first: a frame that cannot be read changes nothing shown.
  TCursorData& frame = FAnimation->Frame(Index);
  StashHistory(frame);
  FFrame = Index;
  FForm.FCursors.Borrow(frame);
  auto held = FHistories.find(&frame);
  if (held != FHistories.end()) {
    FForm.FHistory = std::move(held->second);
    FHistories.erase(held);
  }
  // As after a change of entries: the navigation's range and the layout
  // follow; the entry of the same place is shown.
  const int32_t index = EntryAtPlace(frame, FForm.FIndex);
  FForm.EntryUpDown->Max = static_cast<int16_t>(std::min<int32_t>(frame.Count() - 1, INT16_MAX));
  FForm.EntryUpDown->Position = static_cast<int16_t>(std::min<int32_t>(index, INT16_MAX));
  FForm.ArrangeForDocument();
  const int32_t color = FForm.SelectedColor();
  FForm.ShowEntry(index);
  FForm.SelectColor(color < FForm.CurrentEntry().Colors() ? color : 0);
  FForm.DocumentChanged();
  ShowTitle();
}

void TAnimationView::PreviousFrame() {
  if (FFrame > 0) ShowFrame(FFrame - 1);
}

void TAnimationView::NextFrame() {
  if (FFrame + 1 < FAnimation->FrameCount()) ShowFrame(FFrame + 1);
}

void TAnimationView::Changed(size_t Frame) {
  // The shown frame's document may have left the animation: its history
  // goes with it (StashHistory), and the frame now in its place is shown.
  ShowFrame(std::min(Frame, FAnimation->FrameCount() - 1));
}

void TAnimationView::Execute(std::unique_ptr<TAnimationCommand> Command) {
  if (!Command) return;
  StopPlay();
  FForm.EndStroke();
  Changed(FHistory.Execute(std::move(Command), *FAnimation));
}

void TAnimationView::AddFrame() { Execute(std::make_unique<TAddFrame>(FFrame)); }

void TAnimationView::RemoveFrame() { Execute(std::make_unique<TRemoveFrame>(FFrame)); }

void TAnimationView::MoveFrame(bool Later) {
  if (Later ? FFrame + 1 >= FAnimation->FrameCount() : FFrame == 0) return;
  Execute(std::make_unique<TMoveFrame>(FFrame, Later));
}

void TAnimationView::StepTimeFromDialog() {
  FForm.EndStroke();
  // The first step showing the frame is proposed.
  const std::vector<TAniStep>& steps = FAnimation->Steps();
  size_t proposed = 0;
  for (size_t i = 0; i < steps.size(); ++i)
    if (steps[i].Frame == FFrame) {
      proposed = i;
      break;
    }
  std::vector<TDialogField> fields = {
      TDialogField::Integer("Step", static_cast<int>(proposed) + 1, 1, static_cast<int>(steps.size())),
      TDialogField::Integer("Time (ms)", static_cast<int>(std::min<uint32_t>(FAnimation->StepMs(proposed), MaxStepMs)),
                            1, MaxStepMs)};
  if (!FForm.Application().FormDialog("Step time", fields)) return;
  Execute(TStepsChange::StepTime(*FAnimation, static_cast<size_t>(fields[0].Value - 1),
                                 static_cast<uint32_t>(fields[1].Value)));
}

void TAnimationView::TextsFromDialog() {
  FForm.EndStroke();
  std::vector<TDialogField> fields = {TDialogField::TextField("Title", FAnimation->Title()),
                                      TDialogField::TextField("Artist", FAnimation->Artist())};
  if (!FForm.Application().FormDialog("Title and artist", fields)) return;
  using TField = TSetAnimationText::TField;
  auto both = std::make_unique<TSetAnimationTexts>();
  both->Add(TSetAnimationText::Make(*FAnimation, TField::Title, fields[0].Text, FFrame));
  both->Add(TSetAnimationText::Make(*FAnimation, TField::Artist, fields[1].Text, FFrame));
  if (both->Empty()) return;
  Execute(std::move(both));
}

bool TAnimationView::Undo() {
  if (!Active() || !FHistory.CanUndo()) return false;
  StopPlay();
  const int64_t frame = FHistory.Undo(*FAnimation);
  Changed(frame < 0 ? FFrame : static_cast<size_t>(frame));
  return true;
}

bool TAnimationView::Redo() {
  if (!Active() || !FHistory.CanRedo()) return false;
  StopPlay();
  const int64_t frame = FHistory.Redo(*FAnimation);
  Changed(frame < 0 ? FFrame : static_cast<size_t>(frame));
  return true;
}

bool TAnimationView::ModifiedElsewhere() const {
  if (!Active()) return false;
  if (FUnsavedDropped || !FHistory.AtSavedState()) return true;
  for (const auto& [frame, history] : FHistories)
    if (!history.AtSavedState()) return true;
  return false;
}

TFileIdentity TAnimationView::Write(const std::string& FileName) {
  const std::vector<uint8_t> bytes = FAnimation->Save();
  const TFileIdentity written =
      ReplaceFileAtomically(FileName, [&bytes](TStream& Stream) { Stream.WriteBuffer(bytes.data(), bytes.size()); });
  FHistory.MarkSaved();
  for (auto& [frame, history] : FHistories) history.MarkSaved();
  FUnsavedDropped = false;
  return written;
}

bool TAnimationView::SaveAsFromDialog() {
  TFileDialog dialog;
  dialog.Kind = TFileDialog::TKind::Save;
  dialog.Title = "Save As";
  dialog.Filters = AniFilters;
  if (!FForm.FUntitled) dialog.FileName = FForm.Caption();
  if (!FForm.Application().FileDialog(dialog)) return false;
  std::string name = dialog.FileName;
  if (!IsAniName(name)) name += ".ani";
  FForm.WriteDocument(name);
  FForm.SetCaption(name);
  FForm.FUntitled = false;
  return true;
}

void TAnimationView::ShowTitle() {
  if (!Active()) return;
  FForm.SetTitleDetail("frame " + std::to_string(FFrame + 1) + "/" + std::to_string(FAnimation->FrameCount()));
  DrawStrip();
}

std::string TAnimationView::StepsText(size_t MaxCharacters) const {
  if (!Active()) return std::string();
  // Each character of a text shows as one or more: its first MaxCharacters
  // are all that can show. A character takes at least a byte: once the
  // bytes reach the limit, the characters shown are all there.
  const auto shown = [MaxCharacters](const std::string& Text) { return Printable(Utf8Prefix(Text, MaxCharacters)); };
  std::string text;
  if (!FAnimation->Title().empty()) text += "\"" + shown(FAnimation->Title()) + "\"";
  if (!FAnimation->Artist().empty()) text += (text.empty() ? "by " : " by ") + shown(FAnimation->Artist());
  if (!text.empty()) text += "   ";
  text += "steps (frame:ms)";
  for (size_t i = 0; i < FAnimation->Steps().size() && text.size() < MaxCharacters; ++i)
    text += " " + std::to_string(FAnimation->Steps()[i].Frame + 1) + ":" + std::to_string(FAnimation->StepMs(i));
  return std::string(Utf8Prefix(text, MaxCharacters));
}

void TAnimationView::ArrangeStrip() {
  if (!Active()) return;
  // Under everything the layout placed, above the status line.
  const int top = FForm.ClientHeight - TForm1::StatusLineHeight;
  FForm.ClientHeight += StripHeight;
  const int width = std::max(ThumbCell, FForm.ClientWidth - 2 * StripMargin);
  Strip->SetBounds(StripMargin, top, width, ThumbCell);
  StepsLine->SetBounds(StripMargin, top + ThumbCell + 2, width, StepsLineHeight);
  DrawStrip();
}

size_t TAnimationView::FirstShownThumb() const {
  // The shown frame stays in the middle when the frames do not all fit.
  const size_t fits = std::max<size_t>(1, static_cast<size_t>(Strip->Width() / ThumbCell));
  const size_t count = FAnimation->FrameCount();
  if (count <= fits) return 0;
  const size_t first = FFrame > fits / 2 ? FFrame - fits / 2 : 0;
  return std::min(first, count - fits);
}

void TAnimationView::DrawStrip() {
  if (!Active() || Strip->Width() <= 0) return;
  TBitmap& strip = Strip->Bitmap;
  strip.SetSize(Strip->Width(), ThumbCell);
  TCanvas& canvas = strip.Canvas();
  canvas.Brush = TBrush{TForm1::OutsideColor, TBrushStyle::bsSolid};
  canvas.FillRect(TRect{0, 0, strip.Width(), strip.Height()});
  const size_t first = FirstShownThumb();
  for (size_t f = first; f < FAnimation->FrameCount(); ++f) {
    const int left = static_cast<int>(f - first) * ThumbCell;
    if (left + ThumbCell > strip.Width()) break;
    const TRect cell{left + 2, 2, left + 2 + ThumbSide, 2 + ThumbSide};
    // Only the one entry drawn is read of a frame not yet decoded. A frame
    // that cannot be read is crossed out here, and says why when shown.
    std::shared_ptr<const TCursorEntry> entry;
    try {
      entry = FAnimation->EntryNear(f, ThumbSide);
    } catch (const EInputRefused&) {
      canvas.Pen.Color = UnreadableFrameColor;
      canvas.MoveTo(cell.Left, cell.Top);
      canvas.LineTo(cell.Right, cell.Bottom);
      canvas.MoveTo(cell.Right - 1, cell.Top);
      canvas.LineTo(cell.Left - 1, cell.Bottom);
    }
    if (entry) {
      TBitmap picture;
      picture.SetSize(entry->Width(), entry->Height());
      DrawEntry(*entry, picture.Canvas(), FForm.FBackdrop);
      canvas.StretchDraw(cell, picture);
    }
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Pen.Color = f == FFrame ? clWhite : clBlack;
    canvas.Rectangle(left + 1, 1, left + ThumbCell - 1, ThumbCell - 1);
  }
  Strip->Invalidate();
  // The line shows no more characters than it is pixels wide
  // (TLabel::ShownCaption).
  StepsLine->SetCaption(StepsText(static_cast<size_t>(std::max(0, StepsLine->Width()))));
}

void TAnimationView::StripMouseDown(int X) {
  if (!Active() || X < 0) return;
  const size_t frame = FirstShownThumb() + static_cast<size_t>(X / ThumbCell);
  if (frame < FAnimation->FrameCount()) ShowFrame(frame);
}

void TAnimationView::CheckStepsReadable() const {
  std::vector<bool> read(FAnimation->FrameCount());
  for (const TAniStep& step : FAnimation->Steps()) {
    if (read[step.Frame]) continue;
    Animation()->Frame(step.Frame);
    read[step.Frame] = true;
  }
}

double TAnimationView::StepEnd(size_t Step) const {
  double end = 0;
  for (size_t i = 0; i <= Step; ++i) end += FAnimation->StepMs(i) / MillisecondsPerSecond;
  return end;
}

void TAnimationView::TogglePlay() {
  if (Playing()) {
    StopPlay();
    return;
  }
  FForm.EndStroke();
  CheckStepsReadable();
  IBackend& backend = FForm.Application().Backend();
  FLateness.clear();
  FPlayStep = 0;
  FPlayStart = FLoopStart = backend.Now();
  ShowPlayStep();
  FPlayTimer = backend.StartTimer(StepEnd(0), [this] { FForm.Application().Dispatch([this] { PlayTick(); }); });
}

void TAnimationView::PlayTick() {
  IBackend& backend = FForm.Application().Backend();
  // Each step's time counts from the start of its loop, not from when the
  // previous timer fired, so that lateness does not add up.
  const double due = FLoopStart + StepEnd(FPlayStep);
  FLateness.push_back(backend.Now() - due);
  if (++FPlayStep >= FAnimation->Steps().size()) {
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
  const TCursorData& frame = Animation()->Frame(FAnimation->Steps()[FPlayStep].Frame);
  const TCursorEntry& entry = frame.GetEntry(EntryAtPlace(frame, FForm.FIndex));
  TCanvas& picture = FForm.ActualSize->Bitmap.Canvas();
  DrawEntry(entry, picture, FForm.FBackdrop);
  picture.Brush = TBrush{TForm1::OutsideColor, TBrushStyle::bsSolid};
  picture.FillRect(TRect{entry.Width(), 0, FForm.ActualSize->Bitmap.Width(), FForm.ActualSize->Bitmap.Height()});
  picture.FillRect(TRect{0, entry.Height(), FForm.ActualSize->Bitmap.Width(), FForm.ActualSize->Bitmap.Height()});
  FForm.ActualSize->Invalidate();
}

void TAnimationView::StopPlay() {
  if (!Playing()) return;
  CancelPlay();
  // The frame being edited comes back.
  const int32_t color = FForm.SelectedColor();
  FForm.ShowEntry(FForm.FIndex);
  FForm.SelectColor(color);
}

void TAnimationView::BeginLivePointer() {
  EndLivePointer();
  CheckStepsReadable();
  FPointerStep = 0;
  FPointerStart = FForm.Application().Backend().Now();
  FPointerShown = PointerOfStep(0);
  FForm.FOldCursor = FForm.Application().Cursors().SetCursor(FPointerShown);
  PointerTick();
}

HCURSOR TAnimationView::PointerOfStep(size_t Step) {
  const uint32_t index = FAnimation->Steps()[Step].Frame;
  const auto made = FPointerOfFrame.find(index);
  if (made != FPointerOfFrame.end()) return made->second.Pointer;
  TCursors& cursors = FForm.Application().Cursors();
  TCursorData& frame = FAnimation->FrameToSave(index);
  const TCursorEntry& entry = frame.GetEntry(EntryAtPlace(frame, FForm.FIndex));
  const size_t bytes = size_t{4} * static_cast<size_t>(entry.Width()) * static_cast<size_t>(entry.Height());
  // Beyond the budget, the pointers made are destroyed but the one shown
  // (each made again when its frame comes back).
  if (FPointerBytes + bytes > LivePointerBudget) {
    for (auto it = FPointerOfFrame.begin(); it != FPointerOfFrame.end();) {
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
  frame.SaveToFile(EntryAtPlace(frame, FForm.FIndex), file.Name());
  const HCURSOR pointer = LoadCursorFromFile(cursors, file.Name());
  FPointerOfFrame.emplace(index, TMadePointer{pointer, bytes});
  FPointerBytes += bytes;
  return pointer;
}

void TAnimationView::PointerTick() {
  IBackend& backend = FForm.Application().Backend();
  const double end = FPointerStart + StepEnd(FPointerStep);
  FPointerTimer = backend.StartTimer(end - backend.Now(), [this] {
    FForm.Application().Dispatch([this] {
      FPointerTimer = 0;
      const size_t steps = FAnimation->Steps().size();
      if (++FPointerStep >= steps) {
        FPointerStep = 0;
        FPointerStart += StepEnd(steps - 1);
      }
      try {
        FPointerShown = PointerOfStep(FPointerStep);
      } catch (...) {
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
  if (FPointerOfFrame.empty()) return;
  TCursors& cursors = FForm.Application().Cursors();
  if (FForm.FOldCursor != nullptr) cursors.SetCursor(FForm.FOldCursor);
  for (const auto& [frame, made] : FPointerOfFrame)
    if (made.Pointer != nullptr) cursors.DestroyCursor(made.Pointer);
  FPointerOfFrame.clear();
  FPointerBytes = 0;
  FPointerShown = nullptr;
}

}  // namespace tandor
