/*
 * Edits go straight into the document's entry, and undo rests on two snapshots of its pixel state,
 * one from before the first write and one from after the last. A stroke holds the first from
 * construction to Finish; StorePixels does it all in one call.
 */
#include "document/operations/tool_stroke.h"

#include <stdexcept>

#include "document/errors.h"

namespace tandor {

namespace {

// Both sides are compared, since a count of values cannot tell 16 x 32 from 32 x 16: each has 512.
void CheckSize(const TCursorEntry& Entry, const TPixelGrid& Grid) {
  if (Grid.Width != Entry.Width() || Grid.Height != Entry.Height()) throw EListError();
}

}  // namespace

TToolStroke::TToolStroke(TCursorData& Document, TEntryId Entry, TGridAtPress Grid)
    : FDocument(Document), FEntry(Entry), FGridKept(Grid == TGridAtPress::Kept) {
  const TCursorEntry& entry = Document.EntryById(Entry);
  FStateAtPress = entry.PixelState();
  if (FGridKept) FGridAtPress = GridOf(entry);
}

const TPixelGrid& TToolStroke::AtPress() const {
  if (!FGridKept) throw std::logic_error("the stroke kept no pixels of the press");
  return FGridAtPress;
}

bool TToolStroke::Paint(const std::vector<TCell>& Cells, TPixelValue Value) {
  TCursorEntry& entry = Entry();
  bool changed = false;
  // Store stands left of ||, so it runs for each cell; the other way round, painting would stop
  // after the first changed one.
  for (const TCell& cell : Cells) changed = entry.Store(cell.X, cell.Y, Value) || changed;
  return changed;
}

bool TToolStroke::Show(const TPixelGrid& Grid) {
  TCursorEntry& entry = Entry();
  CheckSize(entry, Grid);
  return entry.StoreAll(Grid.Values);
}

void TToolStroke::Cancel() { Entry().SetPixelState(FStateAtPress); }

std::unique_ptr<TPixelChange> TToolStroke::Finish() const {
  return TPixelChange::Make(FEntry, FStateAtPress, Entry().PixelState());
}

std::unique_ptr<TPixelChange> StorePixels(TCursorData& Document, TEntryId Entry, const TPixelGrid& Grid) {
  TCursorEntry& entry = Document.EntryById(Entry);
  CheckSize(entry, Grid);
  // Must be taken before StoreAll overwrites the pixels.
  const std::vector<uint8_t> before = entry.PixelState();
  if (!entry.StoreAll(Grid.Values)) return nullptr;
  return TPixelChange::Make(Entry, before, entry.PixelState());
}

}  // namespace tandor
