// The in-memory document of one cursor or icon file: its header and its
// entries, each with an id. ReadCursorFile and WriteCursorFile (ico_format.h)
// read and write the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/cursor_entry.h"
#include "base/file_io.h"
#include "document/reading.h"
#include "document/formats/records.h"

namespace tandor {

class TCursorData {
public:
  // Records may name one image several times, each becoming an entry of its
  // own. To keep a small file from filling memory, the images loaded by one
  // LoadFromStream may total at most the stream's size plus this many bytes;
  // beyond that, and beyond what a saved file could address (2^31 - 1
  // bytes), loading stops with EReadError.
  static constexpr int64_t MaxImageBytesBeyondStream = int64_t{16} << 20;

  TCursorData();  // Create: no entries, header all zero
  TCursorData(const TCursorData&) = delete;
  TCursorData& operator=(const TCursorData&) = delete;

  void LoadFromFile(const std::string& FileName);
  void LoadFromStream(TStream& Stream);
  // As LoadFromStream, but a file damaged past its first entry (cut short,
  // a bad image) opens with the entries before the damage, the others
  // dropped and described in Repairs; with none read whole the error stands.
  void LoadFromStream(TStream& Stream, TNotes& Repairs);
  // Index below 0: the whole document; 0 or above: entry Index alone. The
  // state of the file as written.
  TFileIdentity SaveToFile(int32_t Index, const std::string& FileName);
  void SaveToStream(int32_t Index, TStream& Stream);

  int32_t Count() const;
  TCursorEntry& GetEntry(int32_t Index);  // EListError outside 0..Count-1
  const TCursorEntry& GetEntry(int32_t Index) const;
  TPoint GetHotSpot(int32_t Index) const;

  const TCursorFileHeader& Header() const { return FHeader; }
  void SetHeader(const TCursorFileHeader& Header) { FHeader = Header; }
  void SetImageType(TImageType ImageType) { FHeader.ImageType = static_cast<uint16_t>(ImageType); }
  // Appends an entry made by TCursorEntry::FromPicture or Blank.
  void AddEntry(std::unique_ptr<TCursorEntry> Entry);

  // Every entry the document loads or takes in gets an id (TEntryId) that
  // no other entry of this document ever had: undo steps name entries by
  // it, since indexes change as entries come and go.
  // Inserts Entry before entry Index (Count: at the end); a null Entry
  // adds nothing. An entry this document took out keeps its id, any other
  // gets a new one; the document becomes its owner. EListError when Index
  // is outside 0..Count.
  void InsertEntry(int32_t Index, std::unique_ptr<TCursorEntry> Entry);
  // Takes entry Index out, with its id (EListError outside 0..Count-1).
  std::unique_ptr<TCursorEntry> RemoveEntry(int32_t Index);
  // Moves entry From so that it becomes entry To; the entries between
  // shift by one. EListError when either is outside 0..Count-1.
  void MoveEntry(int32_t From, int32_t To);
  // Index of the entry with id Id; -1 when the document holds none.
  int32_t IndexOf(TEntryId Id) const;
  // The entry with id Id (EListError when the document holds none).
  TCursorEntry& EntryById(TEntryId Id);

private:
  TCursorFileHeader FHeader;
  std::vector<std::unique_ptr<TCursorEntry>> FEntries;
  TEntryId FLastId = 0;  // the id given last
};

}  // namespace tandor
