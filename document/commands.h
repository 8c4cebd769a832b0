// Changes of a document as commands that can be done and undone: pixels
// painted, a hotspot moved, entries inserted, removed or moved. A command
// names its entries by id (TEntryId), never by index, so that it still
// finds them after entries were inserted or removed before them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/cursor_data.h"

namespace tandor {

class TCommand {
public:
  virtual ~TCommand() = default;
  // Makes the change on Document, or takes it back. Each is called only on
  // the document as the other left it (TCommandHistory keeps that order).
  // Both return the id of the entry to show afterwards: the one changed,
  // or the one now in the place of an entry taken out (0: none left).
  virtual TEntryId Do(TCursorData& Document) = 0;
  virtual TEntryId Undo(TCursorData& Document) = 0;
  // Bytes the command holds: itself and its heap blocks.
  virtual size_t MemoryBytes() const = 0;
};

// Pixels of one entry changed: the runs of bytes of its pixel state
// (TCursorEntry::PixelState) that differ, old and new. Only what changed
// is kept, so that a step of one cell costs a few bytes.
class TPixelChange : public TCommand {
public:
  // The change from Before to After on entry Entry (its pixel state,
  // painted already); null when they are equal. EListError when their
  // sizes differ.
  static std::unique_ptr<TPixelChange> Make(TEntryId Entry, const std::vector<uint8_t>& Before,
                                            const std::vector<uint8_t>& After);
  TEntryId Do(TCursorData& Document) override;
  TEntryId Undo(TCursorData& Document) override;
  size_t MemoryBytes() const override;

private:
  // A run of changed bytes of the pixel state.
  struct TRun {
    uint32_t Offset;
    uint32_t Length;
  };
  explicit TPixelChange(TEntryId Entry) : FEntry(Entry) {}
  TEntryId Apply(TCursorData& Document, bool Forward) const;

  TEntryId FEntry;
  std::vector<TRun> FRuns;
  // The old bytes of every run, then their new bytes.
  std::vector<uint8_t> FBytes;
};

// Palette colour Index of one palette entry changed from Before to After;
// every pixel of that index shows the new colour.
class TPaletteChange : public TCommand {
public:
  // The change of palette colour Index of entry Entry to Color, not done
  // yet (TCommandHistory::Execute). Null when the colour is that already;
  // EListError when the document holds no such entry, or the entry has no
  // palette colour Index (entries without a palette included).
  static std::unique_ptr<TPaletteChange> Make(const TCursorData& Document, TEntryId Entry, int32_t Index, TColor Color);
  TEntryId Do(TCursorData& Document) override;
  TEntryId Undo(TCursorData& Document) override;
  size_t MemoryBytes() const override { return sizeof(*this); }

private:
  TPaletteChange(TEntryId Entry, int32_t Index, TColor Before, TColor After)
      : FEntry(Entry), FIndex(Index), FBefore(Before), FAfter(After) {}
  TEntryId Set(TCursorData& Document, TColor Color) const;

  TEntryId FEntry;
  int32_t FIndex;
  TColor FBefore;
  TColor FAfter;
};

// The hotspot of one entry moved from Before to After.
class THotSpotMove : public TCommand {
public:
  // Null when Before and After are the same point.
  static std::unique_ptr<THotSpotMove> Make(TEntryId Entry, TPoint Before, TPoint After);
  TEntryId Do(TCursorData& Document) override;
  TEntryId Undo(TCursorData& Document) override;
  size_t MemoryBytes() const override { return sizeof(*this); }

private:
  THotSpotMove(TEntryId Entry, TPoint Before, TPoint After) : FEntry(Entry), FBefore(Before), FAfter(After) {}
  TEntryId Set(TCursorData& Document, TPoint HotSpot) const;

  TEntryId FEntry;
  TPoint FBefore;
  TPoint FAfter;
};

// Places of entries are named by the entry they follow (0: the first
// place), so that they too are found whatever the indexes became.

// A new entry placed after entry After. The command holds the entry while
// it is not in the document; the document gives it its id on the first Do.
class TInsertEntry : public TCommand {
public:
  TInsertEntry(std::unique_ptr<TCursorEntry> Entry, TEntryId After);
  TEntryId Do(TCursorData& Document) override;
  TEntryId Undo(TCursorData& Document) override;
  size_t MemoryBytes() const override;
  // The id of the entry inserted (0 before the first Do).
  TEntryId Entry() const { return FId; }

private:
  std::unique_ptr<TCursorEntry> FEntry;  // null while in the document
  TEntryId FId = 0;
  TEntryId FAfter;
};

// Entry Entry taken out of the document; the command holds it until undone.
class TRemoveEntry : public TCommand {
public:
  explicit TRemoveEntry(TEntryId Entry) : FId(Entry) {}
  TEntryId Do(TCursorData& Document) override;
  TEntryId Undo(TCursorData& Document) override;
  size_t MemoryBytes() const override;

private:
  std::unique_ptr<TCursorEntry> FEntry;  // null while in the document
  TEntryId FId;
  TEntryId FAfter = 0;  // where it was, found by Do
};

// Entry Entry moved to the place after entry After (0: to the first place).
class TMoveEntry : public TCommand {
public:
  TMoveEntry(TEntryId Entry, TEntryId After) : FId(Entry), FAfter(After) {}
  TEntryId Do(TCursorData& Document) override;
  TEntryId Undo(TCursorData& Document) override;
  size_t MemoryBytes() const override { return sizeof(*this); }

private:
  TEntryId FId;
  TEntryId FAfter;
  TEntryId FBefore = 0;  // the entry it followed before, found by Do
};

}  // namespace tandor
