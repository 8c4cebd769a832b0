// The document: its header and its entries with their ids (its file is read
// and written in ico_format.cpp).
#include "document/cursor_data.h"

#include <algorithm>

#include "document/errors.h"

namespace tandor {

TCursorData::TCursorData() = default;

void TCursorData::AddEntry(std::unique_ptr<TCursorEntry> Entry) { InsertEntry(Count(), std::move(Entry)); }

void TCursorData::InsertEntry(int32_t Index, std::unique_ptr<TCursorEntry> Entry) {
  if (!Entry) return;
  if (Index < 0 || Index > Count()) throw EListError();
  // An id is kept only when this document gave it and no entry it holds
  // has it (a copied entry carries its original's id).
  const bool ownId = Entry->FOwner == this && Entry->FId != 0 && Entry->FId <= FLastId && IndexOf(Entry->FId) < 0;
  if (!ownId) Entry->FId = ++FLastId;  // 64 bits: never wraps in a document's life
  Entry->FOwner = this;
  FEntries.insert(FEntries.begin() + Index, std::move(Entry));
}

std::unique_ptr<TCursorEntry> TCursorData::RemoveEntry(int32_t Index) {
  if (Index < 0 || Index >= Count()) throw EListError();
  std::unique_ptr<TCursorEntry> entry = std::move(FEntries[static_cast<size_t>(Index)]);
  FEntries.erase(FEntries.begin() + Index);
  return entry;
}

void TCursorData::MoveEntry(int32_t From, int32_t To) {
  if (From < 0 || From >= Count() || To < 0 || To >= Count()) throw EListError();
  const auto from = FEntries.begin() + From;
  const auto to = FEntries.begin() + To;
  if (From < To)
    std::rotate(from, from + 1, to + 1);
  else
    std::rotate(to, from, from + 1);
}

int32_t TCursorData::IndexOf(TEntryId Id) const {
  if (Id == 0) return -1;
  for (size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i]->FId == Id) return static_cast<int32_t>(i);
  return -1;
}

TCursorEntry& TCursorData::EntryById(TEntryId Id) { return GetEntry(IndexOf(Id)); }

int32_t TCursorData::Count() const { return static_cast<int32_t>(FEntries.size()); }

TCursorEntry& TCursorData::GetEntry(int32_t Index) {
  if (Index < 0 || Index >= Count()) throw EListError();
  return *FEntries[static_cast<size_t>(Index)];
}

const TCursorEntry& TCursorData::GetEntry(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw EListError();
  return *FEntries[static_cast<size_t>(Index)];
}

TPoint TCursorData::GetHotSpot(int32_t Index) const {
  const TCursorDirEntry& record = GetEntry(Index).DirEntry();
  return TPoint{record.HotSpotX, record.HotSpotY};
}

}  // namespace tandor
