// What the editor edits, apart from any window: the cursor document or the
// animated cursor open, the entry (and frame) shown, the undo histories,
// the saved state and the file on disk. It announces each change to its
// observers (the window's views), which draw what the change touched.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "document/animation_commands.h"
#include "document/animation_document.h"
#include "document/command_history.h"
#include "document/cursor_data.h"
#include "editor/shown_document.h"

namespace tandor {

// A view of the document: each announcement says what changed; the
// document's state is already the new one when it comes.
class IDocumentObserver {
public:
  // Another document (a cursor or an animation) took the old one's place.
  virtual void DocumentReplaced() {}
  // Another entry is shown (Index): navigated to, or one a step moved
  // or changed elsewhere.
  virtual void EntryShown() {}
  // Entries came or went (their number changed): Index is the one shown.
  virtual void EntriesChanged() {}
  // Pixel (X, Y) of the entry shown changed.
  virtual void PixelChanged(int32_t /*X*/, int32_t /*Y*/) {}
  // A step changed the entry shown as a whole (pixels, palette, kind).
  virtual void EntryChanged() {}
  // The entry's hotspot moved from Before.
  virtual void HotSpotChanged(TPoint /*Before*/) {}
  // Another frame of the animation is shown, or its frames, steps or
  // texts changed.
  virtual void FrameShown() {}
  // Modified, the name, or whether the file is new changed.
  virtual void SavedStateChanged() {}
  // Whether there is a step to undo (CanUndo) or to redo changed.
  virtual void StepsChanged() {}

protected:
  ~IDocumentObserver() = default;
};

class TEditorDocument {
public:
  TEditorDocument() = default;
  // A copy would show a frame of the other's animation, to its views.
  TEditorDocument(const TEditorDocument&) = delete;
  TEditorDocument& operator=(const TEditorDocument&) = delete;

  // Observers are told in the order they subscribed.
  void Subscribe(IDocumentObserver& Observer) { FObservers.push_back(&Observer); }
  void Unsubscribe(IDocumentObserver& Observer);

  // The cursor document shown: the one open, or the animation's frame.
  TCursorData* Cursors() const { return FCursors.get(); }
  // A document with an entry to show is open.
  bool HasEntries() const { return FCursors && FCursors->Count() > 0; }
  int32_t Index() const { return FIndex; }
  TCursorEntry& CurrentEntry() const { return FCursors->GetEntry(FIndex); }
  // The hotspot of the entry shown.
  int32_t HotX() const { return FHotSpot.X; }
  int32_t HotY() const { return FHotSpot.Y; }

  // Opening: a cursor document (the animation, if any, closed) or an
  // animation showing its first frame; each with fresh histories, named
  // FileName ("" for an untitled one; IsNew: not yet on disk). The
  // announcement comes with Show.
  void OpenCursor(std::unique_ptr<TCursorData> Document, const std::string& FileName, bool IsNew);
  void OpenAnimation(std::unique_ptr<TAnimation> Animation, const std::string& FileName, bool IsNew);
  // The document just opened is shown from its first entry.
  void Show();
  // Gives the animation and the document up (the window closes).
  void Close();

  // Shows entry Index of the shown document.
  void ShowEntry(int32_t Index);

  // The shown document's steps. Execute does Command on the shown
  // document; StepShown then announces the entry to show (Index, or -1:
  // none), as entries changed, another entry or the same one changed.
  void Execute(std::unique_ptr<TCommand> Command);
  void Record(std::unique_ptr<TCommand> Command);
  void StepShown(int32_t Index);
  // Pixel (X, Y) of the entry shown was painted; Changed: it holds another
  // value now. Here, to be inlined: it comes at every pointer move of a
  // stroke.
  void PixelPainted(int32_t X, int32_t Y, bool Changed) {
    if (Changed && !FModified) SetModified(true);
    Announce([X, Y](IDocumentObserver& O) { O.PixelChanged(X, Y); });
  }
  // The hotspot of the entry shown moves to HotSpot, as one step.
  void MoveHotSpot(TPoint HotSpot);
  // Undo and redo: in an animation the shown frame's steps first, then
  // the animation's own (UndoesAnimation, RedoesAnimation: the next undo
  // or redo is one of those).
  void Undo();
  void Redo();
  bool UndoesAnimation() const;
  bool RedoesAnimation() const;
  // There is a step to undo, or to redo: the shown frame's or the
  // animation's own.
  bool CanUndo() const { return FHistory.CanUndo() || (IsAnimation() && FAnimationHistory.CanUndo()); }
  bool CanRedo() const { return FHistory.CanRedo() || (IsAnimation() && FAnimationHistory.CanRedo()); }
  const TCommandHistory& History() const { return FHistory; }
  // Counts the document as differing from its file (a damaged file opened
  // without its damaged parts).
  void MarkUnsaved();

  // The animation side: the animation open (null: a cursor document), the
  // frame shown, its own steps.
  bool IsAnimation() const { return FAnimation != nullptr; }
  const TAnimation* Animation() const { return FAnimation.get(); }
  TAnimation* Animation() { return FAnimation.get(); }
  size_t Frame() const { return FFrame; }
  void ShowFrame(size_t Index);
  void ExecuteOnAnimation(std::unique_ptr<TAnimationCommand> Command);
  // The entry of Frame shown for the entry shown: the same place, or the
  // frame's last.
  int32_t EntryAtPlace(const TCursorData& Frame) const { return std::min(FIndex, Frame.Count() - 1); }

  // The saved state: the file's name (the caption), untitled (saving
  // asks for a name), new (not yet on disk: saving never replaces a file),
  // and whether it differs from the file.
  const std::string& FileName() const { return FFileName; }
  bool Untitled() const { return FUntitled; }
  bool NewFile() const { return FNewFile; }
  bool Modified() const { return FModified; }
  // The file as last loaded or saved.
  const TFileIdentity& OnDisk() const { return FOnDisk; }
  void SetOnDisk(const TFileIdentity& OnDisk) { FOnDisk = OnDisk; }
  // The close question was answered (Close… then a cancelled Open): the
  // window closes without asking again.
  bool CloseAnswered() const { return FCloseAnswered; }
  void SetCloseAnswered() { FCloseAnswered = true; }
  // The name the document is known by (before it is read, or after
  // Save As…).
  void SetFileName(const std::string& FileName);

  // Writes the whole document to FileName (an animation through its
  // chunks, only the changed ones differing from the file opened); it is
  // then the saved state and the file on disk (after a save that left
  // part of the file, that part).
  void Save(const std::string& FileName);
  // Writes the cursor document to FileName as a one-frame animated
  // cursor, which then is the document, its undo steps kept.
  void SaveAsAnimation(const std::string& FileName);

private:
  // Fresh histories and saved state for a document just opened.
  void StartAfresh(const std::string& FileName, bool IsNew);
  void SetIndex(int32_t Index);
  // Keeps the shown frame's history (or, when it has none, releases the
  // frame unless it is Next, the one shown next) and drops those of
  // frames no longer in the animation (their documents may go with an
  // undone step).
  void StashHistory(const TCursorData& Next);
  void AnimationChanged(size_t Frame);
  bool ModifiedElsewhere() const;
  void UpdateModified();
  void SetModified(bool Modified);
  // Announces StepsChanged when CanUndo or CanRedo changed.
  void UpdateSteps();
  // By index, without a copy of the list: a pixel painted is announced at
  // every pointer move. An observer subscribing meanwhile is told too.
  template <typename TCall>
  void Announce(TCall Call) {
    for (size_t i = 0; i < FObservers.size(); ++i) Call(*FObservers[i]);
  }

  std::vector<IDocumentObserver*> FObservers;
  TShownDocument FCursors;
  int32_t FIndex = 0;
  TPoint FHotSpot{0, 0};
  // The entries the views were last told of (StepShown: entries came or
  // went).
  int32_t FShownCount = 0;
  TCommandHistory FHistory;

  std::unique_ptr<TAnimation> FAnimation;
  size_t FFrame = 0;
  TAnimationHistory FAnimationHistory;
  // The frames' histories but the shown one's (that is FHistory).
  std::map<const TCursorData*, TCommandHistory> FHistories;
  // A frame's history was dropped while it held unsaved changes.
  bool FUnsavedDropped = false;

  std::string FFileName;
  bool FModified = false;
  // CanUndo and CanRedo as last announced.
  bool FCouldUndo = false;
  bool FCouldRedo = false;
  bool FNewFile = false;
  bool FUntitled = false;
  bool FCloseAnswered = false;
  TFileIdentity FOnDisk;
};

}  // namespace tandor
