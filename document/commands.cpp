#include "document/commands.h"

#include <algorithm>
#include <limits>

#include "document/errors.h"

namespace tandor {

namespace {

// The index of the place after entry After (0: the first place).
int32_t PlaceAfter(const TCursorData& Document, TEntryId After) {
  if (After == 0) return 0;
  const int32_t index = Document.IndexOf(After);
  if (index < 0) throw EListError();
  return index + 1;
}

// The id of the entry before entry Index (0 for the first).
TEntryId EntryBefore(const TCursorData& Document, int32_t Index) {
  return Index == 0 ? 0 : Document.GetEntry(Index - 1).Id();
}

// The entry shown once entry Index was taken out: the one now in its
// place, or the last one when it was the last (0 when none is left).
TEntryId EntryInPlaceOf(const TCursorData& Document, int32_t Index) {
  if (Document.Count() == 0) return 0;
  return Document.GetEntry(std::min(Index, Document.Count() - 1)).Id();
}

int32_t IndexOrThrow(const TCursorData& Document, TEntryId Id) {
  const int32_t index = Document.IndexOf(Id);
  if (index < 0) throw EListError();
  return index;
}

// Moves entry Id to the place after entry After; returns the entry it
// followed before.
TEntryId MoveAfter(TCursorData& Document, TEntryId Id, TEntryId After) {
  if (After == Id) throw EListError();
  const int32_t from = IndexOrThrow(Document, Id);
  const TEntryId before = EntryBefore(Document, from);
  int32_t to = PlaceAfter(Document, After);
  if (to > from) --to;  // the places after it move up once it is taken out
  Document.MoveEntry(from, to);
  return before;
}

// Equal bytes between two changed runs that are kept in one run: each is
// kept twice (old and new), a run costs 8 bytes.
constexpr size_t MaxJoinedGap = 4;

size_t HeldEntryBytes(const std::unique_ptr<TCursorEntry>& Entry) {
  return Entry ? sizeof(TCursorEntry) + static_cast<size_t>(Entry->ImageSize()) : 0;
}

}  // namespace

std::unique_ptr<TPixelChange> TPixelChange::Make(TEntryId Entry, const std::vector<uint8_t>& Before,
                                                 const std::vector<uint8_t>& After) {
  // The pixel state of an entry has one size for its whole life; offsets
  // are kept in 32 bits, far above the largest entry (256 x 256 x 4 bytes).
  if (Before.size() != After.size() || Before.size() > std::numeric_limits<uint32_t>::max()) throw EListError();
  std::unique_ptr<TPixelChange> change(new TPixelChange(Entry));
  // The runs first, then their bytes into a block of the exact size: a step
  // that changes the whole entry allocates once.
  size_t changed = 0;
  for (size_t i = 0; i < Before.size();) {
    if (Before[i] == After[i]) {
      ++i;
      continue;
    }
    // Runs a few equal bytes apart are joined: a run costs more than the
    // equal bytes kept twice (a colour changed, its alpha byte not).
    size_t end = i + 1;
    for (;;) {
      while (end < Before.size() && Before[end] != After[end]) ++end;
      size_t next = end;
      while (next < Before.size() && next - end <= MaxJoinedGap && Before[next] == After[next]) ++next;
      if (next >= Before.size() || next - end > MaxJoinedGap) break;
      end = next;
    }
    change->FRuns.push_back(TRun{static_cast<uint32_t>(i), static_cast<uint32_t>(end - i)});
    changed += end - i;
    i = end;
  }
  if (change->FRuns.empty()) return nullptr;
  change->FRuns.shrink_to_fit();
  change->FBytes.resize(2 * changed);
  uint8_t* oldBytes = change->FBytes.data();
  uint8_t* newBytes = oldBytes + changed;
  for (const TRun& run : change->FRuns) {
    oldBytes = std::copy_n(Before.begin() + run.Offset, run.Length, oldBytes);
    newBytes = std::copy_n(After.begin() + run.Offset, run.Length, newBytes);
  }
  return change;
}

TEntryId TPixelChange::Do(TCursorData& Document) { return Apply(Document, true); }

TEntryId TPixelChange::Undo(TCursorData& Document) { return Apply(Document, false); }

TEntryId TPixelChange::Apply(TCursorData& Document, bool Forward) const {
  TCursorEntry& entry = Document.EntryById(FEntry);
  std::vector<uint8_t> state = entry.PixelState();
  // The old bytes fill the first half of FBytes, the new ones the second.
  size_t source = Forward ? FBytes.size() / 2 : 0;
  for (const TRun& run : FRuns) {
    if (size_t{run.Offset} + run.Length > state.size()) throw EListError();
    std::copy_n(FBytes.begin() + static_cast<std::ptrdiff_t>(source), run.Length,
                state.begin() + static_cast<std::ptrdiff_t>(run.Offset));
    source += run.Length;
  }
  entry.SetPixelState(state);
  return FEntry;
}

size_t TPixelChange::MemoryBytes() const { return sizeof(*this) + FRuns.capacity() * sizeof(TRun) + FBytes.capacity(); }

std::unique_ptr<TPaletteChange> TPaletteChange::Make(const TCursorData& Document, TEntryId Entry, int32_t Index,
                                                     TColor Color) {
  const TCursorEntry& entry = Document.GetEntry(IndexOrThrow(Document, Entry));
  if (entry.Kind() != TImageKind::Indexed || Index < 0 || Index >= entry.Colors()) throw EListError();
  const TColor before = entry.PaletteColor(Index);
  if (before == Color) return nullptr;
  return std::unique_ptr<TPaletteChange>(new TPaletteChange(Entry, Index, before, Color));
}

TEntryId TPaletteChange::Do(TCursorData& Document) { return Set(Document, FAfter); }

TEntryId TPaletteChange::Undo(TCursorData& Document) { return Set(Document, FBefore); }

TEntryId TPaletteChange::Set(TCursorData& Document, TColor Color) const {
  Document.EntryById(FEntry).SetPaletteColor(FIndex, Color);
  return FEntry;
}

std::unique_ptr<THotSpotMove> THotSpotMove::Make(TEntryId Entry, TPoint Before, TPoint After) {
  if (Before.X == After.X && Before.Y == After.Y) return nullptr;
  return std::unique_ptr<THotSpotMove>(new THotSpotMove(Entry, Before, After));
}

TEntryId THotSpotMove::Do(TCursorData& Document) { return Set(Document, FAfter); }

TEntryId THotSpotMove::Undo(TCursorData& Document) { return Set(Document, FBefore); }

TEntryId THotSpotMove::Set(TCursorData& Document, TPoint HotSpot) const {
  Document.EntryById(FEntry).SetHotSpot(static_cast<uint16_t>(HotSpot.X), static_cast<uint16_t>(HotSpot.Y));
  return FEntry;
}

TInsertEntry::TInsertEntry(std::unique_ptr<TCursorEntry> Entry, TEntryId After)
    : FEntry(std::move(Entry)), FAfter(After) {
  if (!FEntry) throw EListError();
}

TEntryId TInsertEntry::Do(TCursorData& Document) {
  if (!FEntry) throw EListError();  // done already
  const int32_t index = PlaceAfter(Document, FAfter);
  Document.InsertEntry(index, std::move(FEntry));
  FId = Document.GetEntry(index).Id();
  return FId;
}

TEntryId TInsertEntry::Undo(TCursorData& Document) {
  const int32_t index = IndexOrThrow(Document, FId);
  FEntry = Document.RemoveEntry(index);
  return EntryInPlaceOf(Document, index);
}

size_t TInsertEntry::MemoryBytes() const { return sizeof(*this) + HeldEntryBytes(FEntry); }

TEntryId TRemoveEntry::Do(TCursorData& Document) {
  const int32_t index = IndexOrThrow(Document, FId);
  FAfter = EntryBefore(Document, index);
  FEntry = Document.RemoveEntry(index);
  return EntryInPlaceOf(Document, index);
}

TEntryId TRemoveEntry::Undo(TCursorData& Document) {
  if (!FEntry) throw EListError();  // not done
  Document.InsertEntry(PlaceAfter(Document, FAfter), std::move(FEntry));
  return FId;
}

size_t TRemoveEntry::MemoryBytes() const { return sizeof(*this) + HeldEntryBytes(FEntry); }

TEntryId TMoveEntry::Do(TCursorData& Document) {
  FBefore = MoveAfter(Document, FId, FAfter);
  return FId;
}

TEntryId TMoveEntry::Undo(TCursorData& Document) {
  MoveAfter(Document, FId, FBefore);
  return FId;
}

}  // namespace tandor
