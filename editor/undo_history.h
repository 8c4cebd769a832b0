// The editor's undo and redo steps. A step is one change of the document: a
// stroke (the bytes of one entry's pixel state it changed, before and
// after) or a hotspot move. Steps keep only what changed, so that their
// number needs no limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/cursor_data.h"

namespace tandor {

class TUndoHistory {
public:
  // A stroke on entry Entry: its pixel state before and after (taken with
  // TCursorEntry::PixelState). Equal states add no step; a new step drops
  // the steps that were undone.
  void AddPixelChange(int32_t Entry, const std::vector<uint8_t>& Before, const std::vector<uint8_t>& After);
  // A hotspot move on entry Entry; an unchanged hotspot adds no step.
  void AddHotSpotMove(int32_t Entry, TPoint Before, TPoint After);

  bool CanUndo() const { return FApplied > 0; }
  bool CanRedo() const { return FApplied < FSteps.size(); }
  // Takes back the last applied step on Document, or applies again the
  // last undone one; returns the entry it changed.
  int32_t Undo(TCursorData& Document);
  int32_t Redo(TCursorData& Document);

  // The document as it is now is the one in its file.
  void MarkSaved();
  // The document equals the one last saved (or loaded).
  bool AtSavedState() const { return FSavedValid && FSaved == FApplied; }

  size_t StepCount() const { return FSteps.size(); }
  // Bytes held by the steps (their records and their heap blocks).
  size_t MemoryBytes() const;

private:
  // A run of changed bytes of a pixel state.
  struct TRun {
    uint32_t Offset;
    uint32_t Length;
  };
  struct TStep {
    int32_t Entry = 0;
    bool IsHotSpot = false;
    TPoint OldHotSpot;
    TPoint NewHotSpot;
    std::vector<TRun> Runs;
    // The old bytes of every run, then their new bytes.
    std::vector<uint8_t> Bytes;
  };

  void Push(TStep Step);
  void Apply(const TStep& Step, bool Forward, TCursorData& Document) const;

  std::vector<TStep> FSteps;
  size_t FApplied = 0;  // steps 0 .. FApplied - 1 are in the document
  size_t FSaved = 0;
  bool FSavedValid = true;  // false once the saved state was dropped as undone
};

}  // namespace tandor
