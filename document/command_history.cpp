/*
 * Keeps one list of commands and a count of those applied; undo and redo move the count, and
 * recording cuts off whatever lies beyond it.
 */
#include "document/command_history.h"

namespace tandor {

void TCommandHistory::Execute(std::unique_ptr<TCommand> Command, TCursorData& Document) {
  if (!Command) return;
  Command->Do(Document);
  Record(std::move(Command));
}

void TCommandHistory::Record(std::unique_ptr<TCommand> Command) {
  if (!Command) return;
  FCommands.resize(FApplied);
  // Saved at 3, undone to 1: the saved state goes with the dropped steps, and reaching 3 again is
  // a different document.
  if (FSaved > FApplied) FSavedValid = false;
  FCommands.push_back(std::move(Command));
  ++FApplied;
}

int32_t TCommandHistory::Undo(TCursorData& Document) {
  if (!CanUndo()) return -1;
  const TEntryId shown = FCommands[FApplied - 1]->Undo(Document);
  // Lowered only after the command returns, so a throw leaves the count unchanged.
  --FApplied;
  return Document.IndexOf(shown);
}

int32_t TCommandHistory::Redo(TCursorData& Document) {
  if (!CanRedo()) return -1;
  const TEntryId shown = FCommands[FApplied]->Do(Document);
  ++FApplied;
  return Document.IndexOf(shown);
}

void TCommandHistory::MarkSaved() {
  FSaved = FApplied;
  FSavedValid = true;
}

size_t TCommandHistory::MemoryBytes() const {
  // sizeof does not evaluate front(), so an empty list is fine.
  size_t bytes = FCommands.capacity() * sizeof(FCommands.front());
  for (const auto& command : FCommands) bytes += command->MemoryBytes();
  return bytes;
}

}  // namespace tandor
