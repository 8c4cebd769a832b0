#include "cursor_data.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "errors.h"
#include "base/file_io.h"
#include "base/streams.h"

namespace tandor {

namespace {
constexpr int64_t kLargestFile = std::numeric_limits<int32_t>::max();
constexpr int64_t kOneEntryImageOffset = TCursorFileHeader::Size + TCursorDirEntry::Size;

// Where the images that the records name lie in the stream, to tell whether
// the span a record's BytesInRes gives holds some other image.
class TImageMap {
public:
  // Start and end of each record's image; a record whose image was not
  // read counts by its first byte.
  void Add(int64_t Start, int64_t End) { FImages.push_back({Start, End}); }
  void Sort() {
    std::sort(FImages.begin(), FImages.end());
    FEndsBefore.resize(FImages.size());
    int64_t end = kLowest;
    for (size_t i = 0; i < FImages.size(); ++i) FEndsBefore[i] = end = std::max(end, FImages[i].second);
  }
  // Whether [Start, End) meets any image but the one starting at Start
  // that it holds: one more image starting inside it, or one starting
  // before it that reaches into it.
  bool MeetsAnother(int64_t Start, int64_t End) const {
    const auto first = std::lower_bound(FImages.begin(), FImages.end(), std::pair<int64_t, int64_t>{Start, kLowest});
    const auto after = std::lower_bound(first, FImages.end(), std::pair<int64_t, int64_t>{End, kLowest});
    if (after - first > 1) return true;
    const auto before = static_cast<size_t>(first - FImages.begin());
    return before > 0 && FEndsBefore[before - 1] > Start;
  }

private:
  std::vector<std::pair<int64_t, int64_t>> FImages;  // sorted by Sort
  std::vector<int64_t> FEndsBefore;                  // the furthest end of images 0..i
  static constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
};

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
  const auto recordOf = [&records](int64_t I) { return ReadDirEntry(records.data() + I * TCursorDirEntry::Size); };
  const size_t firstHere = FEntries.size();

  // The bytes past an image up to where its record's BytesInRes ends belong
  // to the entry when they lie inside the stream and hold no other image;
  // otherwise BytesInRes is a wrong hint, and the entry is its image alone.
  // This is decided once every image is known, also for the entries read
  // whole before an error; only records longer than their image need it.
  bool anyLonger = false;
  const auto takeTrailingBytes = [&] {
    if (!anyLonger) return;
    TImageMap images;
    for (int64_t i = 0; i < present; ++i) {
      const int64_t start = recordOf(i).ImageOffset;
      const size_t loaded = firstHere + static_cast<size_t>(i);
      images.Add(start, start + (loaded < FEntries.size() ? FEntries[loaded]->ImageSize() : 1));
    }
    images.Sort();
    for (size_t i = firstHere; i < FEntries.size(); ++i) {
      TCursorEntry& entry = *FEntries[i];
      const TCursorDirEntry record = recordOf(static_cast<int64_t>(i - firstHere));
      const int64_t image = entry.ImageSize();
      if (record.BytesInRes <= image ||
          images.MeetsAnother(record.ImageOffset, int64_t{record.ImageOffset} + record.BytesInRes))
        continue;
      if (entry.LoadTrailingBytes(Stream, record, image + (kLargestFile - directory - held)))
        held += entry.ImageSize() - image;
    }
  };

  try {
    for (int64_t i = 0; i < count; ++i) {
      if (i == present) throw EReadError();
      const int64_t budget = std::min(kLargestFile - directory - held, streamLimit - loadedHere);
      auto entry = std::make_unique<TCursorEntry>(this);
      const TCursorDirEntry record = recordOf(i);
      entry->LoadImage(Stream, record, Count() + 1, budget);
      const int64_t image = entry->ImageSize();
      held += image;
      loadedHere += image;
      anyLonger = anyLonger || record.BytesInRes > image;
      AddEntry(std::move(entry));
    }
  } catch (const Exception&) {
    takeTrailingBytes();
    throw;
  }
  takeTrailingBytes();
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

TFileIdentity TCursorData::SaveToFile(int32_t Index, const std::string& FileName) {
  return ReplaceFileAtomically(FileName, [&](TStream& Stream) { SaveToStream(Index, Stream); });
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

TPoint TCursorData::GetHotSpot(int32_t Index) const {
  const TCursorDirEntry& record = GetEntry(Index).DirEntry();
  return TPoint{record.HotSpotX, record.HotSpotY};
}

}  // namespace tandor
