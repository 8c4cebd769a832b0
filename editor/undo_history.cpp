/*
 * Keeps a linear list of steps with a count of how many are applied, and moves the document back
 * and forth along it. A pixel change is reduced from two full snapshots to runs of differing
 * bytes, which Apply later copies over the entry's current state. This works only if steps are
 * undone and redone strictly in order, since each run assumes the state its neighbours left. The
 * saved position is a count in the same list, so comparing two numbers tells whether the document
 * is modified.
 */
#include "editor/undo_history.h"

#include <algorithm>
#include <limits>

#include "document/errors.h"

namespace tandor {

void TUndoHistory::AddPixelChange(int32_t Entry, const std::vector<uint8_t>& Before,
                                  const std::vector<uint8_t>& After) {
  // The pixel state of an entry has one size for its whole life; offsets
  // are kept in 32 bits, far above the largest entry (256 x 256 x 4 bytes).
  if (Before.size() != After.size() || Before.size() > std::numeric_limits<uint32_t>::max()) throw EListError();
  TStep step;
  step.Entry = Entry;
  std::vector<uint8_t> newBytes;
  // Before 1 2 3 4 and After 1 9 8 4 give one run, offset 1 and length 2, and Bytes 2 3 9 8.
  for (size_t i = 0; i < Before.size();) {
    if (Before[i] == After[i]) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < Before.size() && Before[end] != After[end]) ++end;
    step.Runs.push_back(TRun{static_cast<uint32_t>(i), static_cast<uint32_t>(end - i)});
    step.Bytes.insert(step.Bytes.end(), Before.begin() + static_cast<std::ptrdiff_t>(i),
                      Before.begin() + static_cast<std::ptrdiff_t>(end));
    newBytes.insert(newBytes.end(), After.begin() + static_cast<std::ptrdiff_t>(i),
                    After.begin() + static_cast<std::ptrdiff_t>(end));
    i = end;
  }
  // Returning before Push also keeps the undone steps, so an empty stroke doesn't cost the user
  // the redo.
  if (step.Runs.empty()) return;
  step.Bytes.insert(step.Bytes.end(), newBytes.begin(), newBytes.end());
  step.Runs.shrink_to_fit();
  step.Bytes.shrink_to_fit();
  Push(std::move(step));
}

void TUndoHistory::AddHotSpotMove(int32_t Entry, TPoint Before, TPoint After) {
  if (Before.X == After.X && Before.Y == After.Y) return;
  TStep step;
  step.Entry = Entry;
  step.IsHotSpot = true;
  step.OldHotSpot = Before;
  step.NewHotSpot = After;
  Push(std::move(step));
}

void TUndoHistory::Push(TStep Step) {
  FSteps.resize(FApplied);
  // With 2 steps applied and the save at 4, the saved state is dropped here. Without the flag, two
  // new steps would bring the count to 4 and pass for saved.
  if (FSaved > FApplied) FSavedValid = false;
  FSteps.push_back(std::move(Step));
  ++FApplied;
}

int32_t TUndoHistory::Undo(TCursorData& Document) {
  if (!CanUndo()) return -1;
  const TStep& step = FSteps[FApplied - 1];
  // The count changes only after Apply succeeds, so a step that throws still counts as applied.
  Apply(step, false, Document);
  --FApplied;
  return step.Entry;
}

int32_t TUndoHistory::Redo(TCursorData& Document) {
  if (!CanRedo()) return -1;
  const TStep& step = FSteps[FApplied];
  Apply(step, true, Document);
  ++FApplied;
  return step.Entry;
}

void TUndoHistory::Apply(const TStep& Step, bool Forward, TCursorData& Document) const {
  TCursorEntry& entry = Document.GetEntry(Step.Entry);
  if (Step.IsHotSpot) {
    const TPoint hot = Forward ? Step.NewHotSpot : Step.OldHotSpot;
    entry.SetHotSpot(static_cast<uint16_t>(hot.X), static_cast<uint16_t>(hot.Y));
    return;
  }
  std::vector<uint8_t> state = entry.PixelState();
  // The old bytes fill the first half of Bytes, the new ones the second.
  size_t source = Forward ? Step.Bytes.size() / 2 : 0;
  for (const TRun& run : Step.Runs) {
    // Widening to size_t keeps the sum from wrapping at 32 bits. The throw comes before
    // SetPixelState, so the entry stays unchanged.
    if (size_t{run.Offset} + run.Length > state.size()) throw EListError();
    std::copy_n(Step.Bytes.begin() + static_cast<std::ptrdiff_t>(source), run.Length,
                state.begin() + static_cast<std::ptrdiff_t>(run.Offset));
    source += run.Length;
  }
  entry.SetPixelState(state);
}

void TUndoHistory::MarkSaved() {
  FSaved = FApplied;
  FSavedValid = true;
}

size_t TUndoHistory::MemoryBytes() const {
  size_t bytes = FSteps.capacity() * sizeof(TStep);
  for (const TStep& step : FSteps) bytes += step.Runs.capacity() * sizeof(TRun) + step.Bytes.capacity();
  return bytes;
}

}  // namespace tandor
