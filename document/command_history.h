// The undo and redo history of a document: the commands made on it, in
// order, and how many of them the document holds now. Commands keep only
// what they changed, so that their number needs no limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/commands.h"

namespace tandor {

class TCommandHistory {
public:
  // Does Command on Document and keeps it as the newest step. A null
  // Command (a change that changes nothing) adds no step.
  void Execute(std::unique_ptr<TCommand> Command, TCursorData& Document);
  // Keeps Command, whose change the document holds already (a stroke
  // painted as the pointer moved), as the newest step; null adds none.
  // A new step drops the steps that were undone.
  void Record(std::unique_ptr<TCommand> Command);

  bool CanUndo() const { return FApplied > 0; }
  bool CanRedo() const { return FApplied < FCommands.size(); }
  // Takes back the last applied step on Document, or applies again the
  // last undone one; returns the index of the entry to show (the one
  // changed), -1 when there was nothing to do or no entry is left.
  int32_t Undo(TCursorData& Document);
  int32_t Redo(TCursorData& Document);

  // The document as it is now is the one in its file.
  void MarkSaved();
  // The document equals the one last saved (or loaded).
  bool AtSavedState() const { return FSavedValid && FSaved == FApplied; }

  size_t StepCount() const { return FCommands.size(); }
  // Bytes held by the steps (the list and every command).
  size_t MemoryBytes() const;

private:
  std::vector<std::unique_ptr<TCommand>> FCommands;
  size_t FApplied = 0;  // steps 0 .. FApplied - 1 are in the document
  size_t FSaved = 0;
  bool FSavedValid = true;  // false once the saved state was dropped as undone
};

}  // namespace tandor
