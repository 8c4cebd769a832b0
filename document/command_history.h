// The undo and redo history of a document: the commands made on it, in
// order, and how many of them the document holds now. Commands keep only
// what they changed, so that their number needs no limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "document/commands.h"
#include "document/undo_list.h"

namespace tandor {

class TCommandHistory {
public:
  // Does Command on Document and keeps it as the newest step. A null
  // Command (a change that changes nothing) adds no step.
  void Execute(std::unique_ptr<TCommand> Command, TCursorData& Document) {
    FSteps.Execute(std::move(Command), Document);
  }
  // Keeps Command, whose change the document holds already (a stroke
  // painted as the pointer moved), as the newest step; null adds none.
  // A new step drops the steps that were undone.
  void Record(std::unique_ptr<TCommand> Command) { FSteps.Record(std::move(Command)); }

  bool CanUndo() const { return FSteps.CanUndo(); }
  bool CanRedo() const { return FSteps.CanRedo(); }
  // Takes back the last applied step on Document, or applies again the
  // last undone one; returns the index of the entry to show (the one
  // changed), -1 when there was nothing to do or no entry is left.
  int32_t Undo(TCursorData& Document) { return ShownIndex(FSteps.Undo(Document), Document); }
  int32_t Redo(TCursorData& Document) { return ShownIndex(FSteps.Redo(Document), Document); }

  // The document as it is now is the one in its file.
  void MarkSaved() { FSteps.MarkSaved(); }
  // The document equals the one last saved (or loaded).
  void MarkUnsaved() { FSteps.MarkUnsaved(); }
  bool AtSavedState() const { return FSteps.AtSavedState(); }

  size_t StepCount() const { return FSteps.StepCount(); }
  // Bytes held by the steps (the list and every command).
  size_t MemoryBytes() const { return FSteps.MemoryBytes(); }

private:
  using TSteps = TUndoList<TCommand, TCursorData>;
  static int32_t ShownIndex(const std::optional<TSteps::TShown>& Shown, const TCursorData& Document) {
    return Shown ? Document.IndexOf(*Shown) : -1;
  }
  TSteps FSteps;
};

}  // namespace tandor
