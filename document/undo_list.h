// The steps behind an undo and redo history: the commands made on a target,
// in order, how many of them the target holds now, and where in that list
// the target was last saved. TCommandHistory (a document's) and
// TAnimationHistory (an animation's) are this list with their own answers.
//
// TCommandBase is any command kind with Do(TTarget&) and Undo(TTarget&),
// both returning what to show after the step (the same type), and
// MemoryBytes() for the bytes it holds.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace tandor {

template <typename TCommandBase, typename TTarget>
class TUndoList {
public:
  // What a step shows after it was done or undone.
  using TShown = decltype(std::declval<TCommandBase&>().Do(std::declval<TTarget&>()));
  static_assert(std::is_same_v<TShown, decltype(std::declval<TCommandBase&>().Undo(std::declval<TTarget&>()))>,
                "a command's Do and Undo show the same kind of thing");

  // Does Command on Target and keeps it as the newest step; returns what
  // it shows. A null Command (a change that changes nothing) adds no step
  // and shows nothing.
  std::optional<TShown> Execute(std::unique_ptr<TCommandBase> Command, TTarget& Target) {
    if (!Command) return std::nullopt;
    const TShown shown = Command->Do(Target);
    Record(std::move(Command));
    return shown;
  }

  // Keeps Command, whose change the target holds already, as the newest
  // step; null adds none. A new step drops the steps that were undone, and
  // with them the saved state when it was one of them.
  void Record(std::unique_ptr<TCommandBase> Command) {
    if (!Command) return;
    if (FSaved > FApplied) FSavedValid = false;
    FCommands.erase(FCommands.begin() + static_cast<std::ptrdiff_t>(FApplied), FCommands.end());
    FCommands.push_back(std::move(Command));
    ++FApplied;
  }

  bool CanUndo() const { return FApplied > 0; }
  bool CanRedo() const { return FApplied < FCommands.size(); }

  // Takes back the last applied step, or applies again the last undone
  // one; returns what it shows, nothing when there was nothing to do. The
  // count moves only once the command has run, so that a command that
  // throws leaves the list where it was.
  std::optional<TShown> Undo(TTarget& Target) {
    if (!CanUndo()) return std::nullopt;
    const TShown shown = FCommands[FApplied - 1]->Undo(Target);
    --FApplied;
    return shown;
  }
  std::optional<TShown> Redo(TTarget& Target) {
    if (!CanRedo()) return std::nullopt;
    const TShown shown = FCommands[FApplied]->Do(Target);
    ++FApplied;
    return shown;
  }

  // The target as it is now is the one in its file.
  void MarkSaved() {
    FSaved = FApplied;
    FSavedValid = true;
  }
  // No state of the target is the one in its file (a damaged file opened
  // with parts dropped), until the next MarkSaved.
  void MarkUnsaved() { FSavedValid = false; }
  // The target equals the one last saved (or loaded, before any step).
  bool AtSavedState() const { return FSavedValid && FSaved == FApplied; }

  size_t StepCount() const { return FCommands.size(); }
  // Bytes held by the steps: the list's slots and every command.
  size_t MemoryBytes() const {
    size_t bytes = FCommands.capacity() * sizeof(typename TCommands::value_type);
    for (const auto& command : FCommands) bytes += command->MemoryBytes();
    return bytes;
  }

private:
  using TCommands = std::vector<std::unique_ptr<TCommandBase>>;
  TCommands FCommands;
  size_t FApplied = 0;  // steps 0 .. FApplied - 1 are in the target
  size_t FSaved = 0;
  bool FSavedValid = true;  // false once the saved state was dropped as undone
};

}  // namespace tandor
