#include "cursor_data.h"

#include <algorithm>
#include <limits>

#include "errors.h"
#include "file_io.h"
#include "streams.h"

namespace tandor {

namespace {
constexpr int64_t kLargestFile = std::numeric_limits<int32_t>::max();
constexpr int64_t kOneEntryImageOffset = TCursorFileHeader::Size + TCursorDirEntry::Size;
}  // namespace

TCursorData::TCursorData() = default;

void TCursorData::LoadFromFile(const std::string& FileName) {
  // Only what the records name is read: the header, the directory, then
  // each image at its offset.
  TFileStream file(FileName, TFileStream::Mode::OpenRead);
  LoadFromStream(file);
}

void TCursorData::LoadFromStream(TStream& Stream) {
  uint8_t bytes[TCursorFileHeader::Size];
  Stream.ReadBuffer(bytes, sizeof bytes);
  FHeader = ReadFileHeader(bytes);

  const int64_t count = FHeader.EntryCount;
  const int64_t streamLimit = Stream.Size() + MaxImageBytesBeyondStream;
  int64_t held = 0;  // image bytes of all entries, for the addressable limit
  for (const auto& entry : FEntries) held += entry->ImageSize();
  int64_t loadedHere = 0;
  const int64_t directory = int64_t{TCursorFileHeader::Size} +
                            int64_t{TCursorDirEntry::Size} * (static_cast<int64_t>(FEntries.size()) + count);

  // The directory is read in one piece, as far as the stream holds it; the
  // entries whose records are there load before a short directory stops
  // loading with EReadError.
  const int64_t present =
      std::min(count, std::max<int64_t>(0, Stream.Size() - Stream.Position()) / int64_t{TCursorDirEntry::Size});
  std::vector<uint8_t> records(static_cast<size_t>(present) * TCursorDirEntry::Size);
  Stream.ReadBuffer(records.data(), records.size());

  for (int64_t i = 0; i < count; ++i) {
    if (i == present) throw EReadError();
    const int64_t budget = std::min(kLargestFile - directory - held, streamLimit - loadedHere);
    auto entry = std::make_unique<TCursorEntry>(this);
    entry->LoadImage(Stream, ReadDirEntry(records.data() + i * TCursorDirEntry::Size), Count() + 1, budget);
    held += entry->ImageSize();
    loadedHere += entry->ImageSize();
    AddEntry(std::move(entry));
  }
}

void TCursorData::SaveToStream(int32_t Index, TStream& Stream) {
  uint8_t bytes[TCursorFileHeader::Size];
  if (Index < 0) {
    FHeader.EntryCount = static_cast<uint16_t>(FEntries.size());
    WriteFileHeader(FHeader, bytes);
    Stream.WriteBuffer(bytes, sizeof bytes);
    const int64_t start = int64_t{TCursorFileHeader::Size} + int64_t{TCursorDirEntry::Size} * Count();
    if (start > kLargestFile) throw EWriteError();
    int32_t offset = static_cast<int32_t>(start);
    for (const auto& entry : FEntries) entry->WriteDirEntry(Stream, offset);
    for (const auto& entry : FEntries) entry->WriteImage(Stream);
  } else {
    FHeader.EntryCount = 1;
    WriteFileHeader(FHeader, bytes);
    Stream.WriteBuffer(bytes, sizeof bytes);
    TCursorEntry& entry = GetEntry(Index);
    int32_t offset = static_cast<int32_t>(kOneEntryImageOffset);
    entry.WriteDirEntry(Stream, offset);
    entry.WriteImage(Stream);
  }
}

void TCursorData::SaveToFile(int32_t Index, const std::string& FileName) {
  ReplaceFileAtomically(FileName, [&](TStream& Stream) { SaveToStream(Index, Stream); });
}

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

void TCursorData::DrawEntry(int32_t Index, IPixelSurface& Canvas) const { GetEntry(Index).Draw(Canvas); }

TPoint TCursorData::GetHotSpot(int32_t Index) const {
  const TCursorDirEntry& record = GetEntry(Index).DirEntry();
  return TPoint{record.HotSpotX, record.HotSpotY};
}

}  // namespace tandor
