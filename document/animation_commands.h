// Changes of an animation (TAnimation) as commands that can be done and
// undone: a step's time, frames added, removed and moved, title and artist;
// and the history of them. Frames are named by index: the history applies
// the commands strictly in order, so each finds the animation as it left
// it. Pixels of a frame change through the frame's own document and its
// history (commands.h, command_history.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/animation_document.h"
#include "document/undo_list.h"

namespace tandor {

class TAnimationCommand {
public:
  virtual ~TAnimationCommand() = default;
  // Makes the change, or takes it back; both return the index of the frame
  // to show afterwards.
  virtual size_t Do(TAnimation& Animation) = 0;
  virtual size_t Undo(TAnimation& Animation) = 0;
  // Bytes the command holds: itself and its heap blocks.
  virtual size_t MemoryBytes() const = 0;
};

// A change of the steps alone: the list before and after (a few bytes per
// step; an .ani holds at most MaxAniSteps).
class TStepsChange : public TAnimationCommand {
public:
  // Step Step shown for Ms milliseconds (MsToJiffies: at least a jiffy).
  // Null when that is its time already; EListError for a missing step.
  static std::unique_ptr<TStepsChange> StepTime(const TAnimation& Animation, size_t Step, uint32_t Ms);
  size_t Do(TAnimation& Animation) override;
  size_t Undo(TAnimation& Animation) override;
  size_t MemoryBytes() const override;

private:
  TStepsChange(std::vector<TAniStep> Before, std::vector<TAniStep> After, size_t Frame)
      : FBefore(std::move(Before)), FAfter(std::move(After)), FFrame(Frame) {}
  std::vector<TAniStep> FBefore, FAfter;
  size_t FFrame;
};

// A copy of frame Frame inserted after it, with a step showing it for as
// long as the last step showing Frame (placed right after that step; at
// the end, for as long as the last step, when no step shows Frame). Steps
// keep showing the frames they showed.
class TAddFrame : public TAnimationCommand {
public:
  explicit TAddFrame(size_t Frame) : FFrame(Frame) {}
  size_t Do(TAnimation& Animation) override;
  size_t Undo(TAnimation& Animation) override;
  size_t MemoryBytes() const override;

private:
  size_t FFrame;
  std::unique_ptr<TAnimationFrame> FCopy;  // made on the first Do; held while undone
  std::vector<TAniStep> FBefore, FAfter;
};

// Frame Frame taken out with the steps showing it; when no step is left,
// one shows the frame now in its place for as long as the first removed
// step. ELastFrame when it is the only frame.
class TRemoveFrame : public TAnimationCommand {
public:
  explicit TRemoveFrame(size_t Frame) : FFrame(Frame) {}
  size_t Do(TAnimation& Animation) override;
  size_t Undo(TAnimation& Animation) override;
  size_t MemoryBytes() const override;

private:
  size_t FFrame;
  std::unique_ptr<TAnimationFrame> FHeld;  // while done
  std::vector<TAniStep> FBefore;
};

// Frame Frame moved one place earlier or later. Each step keeps showing the
// same picture for the same time; when the steps showed the frames in
// order (step i shows frame i), they still do, so that the frame also
// plays one place earlier or later. EListError past either end.
class TMoveFrame : public TAnimationCommand {
public:
  TMoveFrame(size_t Frame, bool Later) : FFrame(Frame), FLater(Later) {}
  size_t Do(TAnimation& Animation) override;
  size_t Undo(TAnimation& Animation) override;
  size_t MemoryBytes() const override { return sizeof(*this) + (FBefore.capacity() * sizeof(TAniStep)); }

private:
  size_t FFrame;
  bool FLater;
  std::vector<TAniStep> FBefore;
};

// The title or the artist set to a new text.
class TSetAnimationText : public TAnimationCommand {
public:
  enum class TField { Title, Artist };
  // Null when the text is that already. Frame is the frame shown.
  static std::unique_ptr<TSetAnimationText> Make(const TAnimation& Animation, TField Field, std::string Text,
                                                 size_t Frame);
  size_t Do(TAnimation& Animation) override { return Set(Animation, FAfter); }
  size_t Undo(TAnimation& Animation) override { return Set(Animation, FBefore); }
  size_t MemoryBytes() const override { return sizeof(*this) + FBefore.capacity() + FAfter.capacity(); }

private:
  TSetAnimationText(TField Field, std::string Before, std::string After, size_t Frame)
      : FField(Field), FBefore(std::move(Before)), FAfter(std::move(After)), FFrame(Frame) {}
  size_t Set(TAnimation& Animation, const std::string& Text) const;
  TField FField;
  std::string FBefore, FAfter;
  size_t FFrame;
};

// Several commands as one undoable step (title and artist changed
// together): done in order, undone in reverse; the frame to show is the
// last one's.
class TAnimationCommandGroup : public TAnimationCommand {
public:
  // A null Command adds nothing.
  void Add(std::unique_ptr<TAnimationCommand> Command) {
    if (Command) FCommands.push_back(std::move(Command));
  }
  bool Empty() const { return FCommands.empty(); }
  size_t Do(TAnimation& Animation) override;
  size_t Undo(TAnimation& Animation) override;
  size_t MemoryBytes() const override;

private:
  std::vector<std::unique_ptr<TAnimationCommand>> FCommands;
};

// The undo and redo history of an animation's own changes, as
// TCommandHistory keeps a document's.
class TAnimationHistory {
public:
  // Does Command and keeps it as the newest step (dropping undone ones);
  // null adds none. Returns the frame to show.
  size_t Execute(std::unique_ptr<TAnimationCommand> Command, TAnimation& Animation) {
    return FSteps.Execute(std::move(Command), Animation).value_or(0);
  }
  bool CanUndo() const { return FSteps.CanUndo(); }
  bool CanRedo() const { return FSteps.CanRedo(); }
  // The frame to show; -1 when there was nothing to do.
  int64_t Undo(TAnimation& Animation) { return ShownFrame(FSteps.Undo(Animation)); }
  int64_t Redo(TAnimation& Animation) { return ShownFrame(FSteps.Redo(Animation)); }
  void MarkSaved() { FSteps.MarkSaved(); }
  bool AtSavedState() const { return FSteps.AtSavedState(); }
  // Bytes held by the history itself, its list and every command.
  size_t MemoryBytes() const { return sizeof(*this) + FSteps.MemoryBytes(); }

private:
  static int64_t ShownFrame(std::optional<size_t> Frame) { return Frame ? static_cast<int64_t>(*Frame) : -1; }
  TUndoList<TAnimationCommand, TAnimation> FSteps;
};

}  // namespace tandor
