// A tool's use from press to release as one undoable step, the way the
// editor records its pencil: the entry's pixel state is kept at the press,
// the tool paints the entry as the pointer moves (so the window shows it),
// and at the release the difference becomes one TPixelChange.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/commands.h"
#include "document/operations/pixel_grid.h"

namespace tandor {

// Whether a stroke keeps the entry's pixels at the press as a grid, for a
// tool that draws anew on them at every move (AtPress); a tool that only
// adds to the entry (the pencil) spares the copy.
enum class TGridAtPress { Kept, NotKept };

class TToolStroke {
public:
  // Starts a stroke on entry Entry of Document (EListError when the
  // document holds none); the document must outlive the stroke.
  TToolStroke(TCursorData& Document, TEntryId Entry, TGridAtPress Grid = TGridAtPress::Kept);
  // Two copies of one stroke would each finish it as a step of its own.
  TToolStroke(const TToolStroke&) = delete;
  TToolStroke& operator=(const TToolStroke&) = delete;

  TCursorEntry& Entry() const { return FDocument.EntryById(FEntry); }
  TEntryId EntryId() const { return FEntry; }
  // The entry's pixels as they were at the press: a shape tool draws its
  // shape anew on these each time the pointer moves. std::logic_error for
  // a stroke started without them (TGridAtPress::NotKept).
  const TPixelGrid& AtPress() const;

  // Paints Cells with Value on the entry as it is now (the pencil adds each
  // piece of its line). True when a stored pixel changed.
  bool Paint(const std::vector<TCell>& Cells, TPixelValue Value);
  // Makes the entry's pixels Grid (a shape drawn on AtPress, a fill, a
  // pasted picture). True when a stored pixel changed.
  bool Show(const TPixelGrid& Grid);
  // The pixels back as at the press (a shape tool cancelled).
  void Cancel();

  // The stroke as one step, done already (TCommandHistory::Record); null
  // when the entry ends as it started.
  std::unique_ptr<TPixelChange> Finish() const;

private:
  TCursorData& FDocument;
  TEntryId FEntry;
  std::vector<uint8_t> FStateAtPress;
  bool FGridKept;
  TPixelGrid FGridAtPress;
};

// Makes entry Entry's pixels Grid and returns the change as one step, done
// already (TCommandHistory::Record, as for a stroke): for tools that act at
// once, such as a fill or a flip. Null when nothing changed; EListError when
// the document holds no such entry or Grid's size is not the entry's.
std::unique_ptr<TPixelChange> StorePixels(TCursorData& Document, TEntryId Entry, const TPixelGrid& Grid);

}  // namespace tandor
