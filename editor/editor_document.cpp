// The document and its announcements (editor_document.h).
#include "editor/editor_document.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "base/streams.h"

namespace tandor {
namespace {

// FileName made to hold Bytes, as ReplaceFileAtomically replaces a file.
TFileIdentity ReplaceFileByBytes(const std::string& FileName, const std::vector<uint8_t>& Bytes) {
  return ReplaceFileAtomically(FileName, [&Bytes](TStream& Stream) { Stream.WriteBuffer(Bytes.data(), Bytes.size()); });
}

}  // namespace

void TEditorDocument::Unsubscribe(IDocumentObserver& Observer) {
  FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), &Observer), FObservers.end());
}

void TEditorDocument::OpenCursor(std::unique_ptr<TCursorData> Document, const std::string& FileName, bool IsNew) {
  FCursors = std::move(Document);
  FAnimation.reset();
  StartAfresh(FileName, IsNew);
}

void TEditorDocument::OpenAnimation(std::unique_ptr<TAnimation> Animation, const std::string& FileName, bool IsNew) {
  // The frame is borrowed before the cursor document it replaces goes.
  FCursors.Borrow(Animation->Frame(0));
  FAnimation = std::move(Animation);
  StartAfresh(FileName, IsNew);
}

void TEditorDocument::StartAfresh(const std::string& FileName, bool IsNew) {
  FFrame = 0;
  FAnimationHistory = TAnimationHistory();
  FHistories.clear();
  FUnsavedDropped = false;
  FHistory = TCommandHistory();
  FFileName = FileName;
  FModified = false;
  FNewFile = IsNew;
  FUntitled = FileName.empty();
  FOnDisk = TFileIdentity();
}

void TEditorDocument::Show() {
  SetIndex(0);
  FShownCount = FCursors->Count();
  Announce([](IDocumentObserver& O) { O.DocumentReplaced(); });
  UpdateSteps();
}

void TEditorDocument::Close() {
  FAnimation.reset();
  FHistories.clear();
  FAnimationHistory = TAnimationHistory();
  FCursors.reset();
}

void TEditorDocument::SetIndex(int32_t Index) {
  FIndex = Index;
  FHotSpot = FCursors->GetHotSpot(Index);
}

void TEditorDocument::ShowEntry(int32_t Index) {
  SetIndex(Index);
  Announce([](IDocumentObserver& O) { O.EntryShown(); });
}

void TEditorDocument::Execute(std::unique_ptr<TCommand> Command) { FHistory.Execute(std::move(Command), *FCursors); }

void TEditorDocument::Record(std::unique_ptr<TCommand> Command) {
  FHistory.Record(std::move(Command));
  UpdateModified();
}

void TEditorDocument::StepShown(int32_t Index) {
  UpdateModified();
  if (Index < 0) return;
  if (FCursors->Count() != FShownCount) {
    FShownCount = FCursors->Count();
    SetIndex(std::min(Index, FCursors->Count() - 1));
    Announce([](IDocumentObserver& O) { O.EntriesChanged(); });
    return;
  }
  if (Index != FIndex) {
    ShowEntry(Index);
    return;
  }
  SetIndex(Index);
  Announce([](IDocumentObserver& O) { O.EntryChanged(); });
}

void TEditorDocument::MoveHotSpot(TPoint HotSpot) {
  const TPoint shown = FHotSpot;
  FHotSpot = HotSpot;
  // The entry keeps it, as one undo step.
  const TPoint before = FCursors->GetHotSpot(FIndex);
  FHistory.Execute(THotSpotMove::Make(CurrentEntry().Id(), before, HotSpot), *FCursors);
  UpdateModified();
  Announce([shown](IDocumentObserver& O) { O.HotSpotChanged(shown); });
}

bool TEditorDocument::UndoesAnimation() const {
  return IsAnimation() && !FHistory.CanUndo() && FAnimationHistory.CanUndo();
}

bool TEditorDocument::RedoesAnimation() const {
  return IsAnimation() && !FHistory.CanRedo() && FAnimationHistory.CanRedo();
}

void TEditorDocument::Undo() {
  if (UndoesAnimation()) {
    const int64_t frame = FAnimationHistory.Undo(*FAnimation);
    AnimationChanged(frame < 0 ? FFrame : static_cast<size_t>(frame));
    return;
  }
  StepShown(FHistory.Undo(*FCursors));
}

void TEditorDocument::Redo() {
  if (RedoesAnimation()) {
    const int64_t frame = FAnimationHistory.Redo(*FAnimation);
    AnimationChanged(frame < 0 ? FFrame : static_cast<size_t>(frame));
    return;
  }
  StepShown(FHistory.Redo(*FCursors));
}

void TEditorDocument::MarkUnsaved() {
  FHistory.MarkUnsaved();
  UpdateModified();
}

void TEditorDocument::StashHistory(const TCursorData& Next) {
  const TCursorData* shown = FCursors.get();
  // A frame never decoded was never shown: asking without decoding keeps
  // every other frame in the file.
  size_t shownAt = FAnimation->FrameCount();
  for (size_t i = 0; i < FAnimation->FrameCount(); ++i)
    if (FAnimation->FrameIfDecoded(i) == shown) shownAt = i;
  if (shownAt < FAnimation->FrameCount() && shown != &Next && !FHistory.CanUndo() && !FHistory.CanRedo() &&
      FHistory.AtSavedState()) {
    // Nothing refers to the frame left: it may be dropped when unchanged
    // (DecodedFramesBudget).
    FAnimation->Release(shownAt);
  } else if (shownAt < FAnimation->FrameCount()) {
    FHistories[shown] = std::move(FHistory);
  } else if (!FHistory.AtSavedState()) {
    FUnsavedDropped = true;
  }
  FHistory = TCommandHistory();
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

void TEditorDocument::ShowFrame(size_t Index) {
  Index = std::min(Index, FAnimation->FrameCount() - 1);
  // Decoded first: a frame that cannot be read changes nothing shown.
  TCursorData& frame = FAnimation->Frame(Index);
  StashHistory(frame);
  FFrame = Index;
  FCursors.Borrow(frame);
  auto held = FHistories.find(&frame);
  if (held != FHistories.end()) {
    FHistory = std::move(held->second);
    FHistories.erase(held);
  }
  // The entry of the same place is shown.
  FShownCount = frame.Count();
  SetIndex(EntryAtPlace(frame));
  Announce([](IDocumentObserver& O) { O.FrameShown(); });
  UpdateModified();
}

void TEditorDocument::AnimationChanged(size_t Frame) {
  // The shown frame's document may have left the animation: its history
  // goes with it (StashHistory), and the frame now in its place is shown.
  ShowFrame(std::min(Frame, FAnimation->FrameCount() - 1));
}

void TEditorDocument::ExecuteOnAnimation(std::unique_ptr<TAnimationCommand> Command) {
  AnimationChanged(FAnimationHistory.Execute(std::move(Command), *FAnimation));
}

bool TEditorDocument::ModifiedElsewhere() const {
  if (!FAnimation) return false;
  if (FUnsavedDropped || !FAnimationHistory.AtSavedState()) return true;
  for (const auto& [frame, history] : FHistories)
    if (!history.AtSavedState()) return true;
  return false;
}

void TEditorDocument::UpdateModified() {
  SetModified(!FHistory.AtSavedState() || ModifiedElsewhere());
  UpdateSteps();
}

void TEditorDocument::UpdateSteps() {
  if (CanUndo() == FCouldUndo && CanRedo() == FCouldRedo) return;
  FCouldUndo = CanUndo();
  FCouldRedo = CanRedo();
  Announce([](IDocumentObserver& O) { O.StepsChanged(); });
}

void TEditorDocument::SetModified(bool Modified) {
  if (Modified == FModified) return;
  FModified = Modified;
  Announce([](IDocumentObserver& O) { O.SavedStateChanged(); });
}

void TEditorDocument::SetFileName(const std::string& FileName) {
  FFileName = FileName;
  FUntitled = false;
  Announce([](IDocumentObserver& O) { O.SavedStateChanged(); });
}

void TEditorDocument::Save(const std::string& FileName) {
  try {
    if (FAnimation) {
      FOnDisk = ReplaceFileByBytes(FileName, FAnimation->Save());
      FAnimationHistory.MarkSaved();
      for (auto& [frame, history] : FHistories) history.MarkSaved();
      FUnsavedDropped = false;
    } else {
      FOnDisk = FCursors->SaveToFile(-1, FileName);
    }
  } catch (const ESaveCopyKeptError&) {
    // The file now holds part of this save: the next one may overwrite it
    // without asking.
    FOnDisk = FileIdentityOf(FileName);
    throw;
  }
  FNewFile = false;
  FHistory.MarkSaved();
  UpdateModified();
}

void TEditorDocument::SaveAsAnimation(const std::string& FileName) {
  // The file is written from a copy first, so that a failed write leaves
  // the cursor document as it was.
  TMemoryStream copyBytes;
  FCursors->SaveToStream(-1, copyBytes);
  copyBytes.SetPosition(0);
  auto copy = std::make_unique<TCursorData>();
  copy->LoadFromStream(copyBytes);
  const TFileIdentity written = ReplaceFileByBytes(FileName, TAnimation::OfDocument(std::move(copy))->Save());
  // The document itself becomes the frame: its entries keep their ids, so
  // that its undo steps still apply to it.
  TCommandHistory history = std::move(FHistory);
  OpenAnimation(TAnimation::OfDocument(FCursors.Release()), FileName, false);
  FHistory = std::move(history);
  FHistory.MarkSaved();
  FOnDisk = written;
}

}  // namespace tandor
