/*
 * Moves whole files in and out of a TCursorData through memory streams, and tags entries with
 * letters so that tests can follow them.
 */
#include "test_support.h"

namespace tandor::testing {

uint32_t U32At(const std::vector<uint8_t>& B, size_t At) {
  // The top byte is widened to unsigned first: as an int, 0x80 or more shifted by 24 would reach
  // the sign bit.
  return B.at(At) | B.at(At + 1) << 8 | B.at(At + 2) << 16 | uint32_t{B.at(At + 3)} << 24;
}

uint16_t U16At(const std::vector<uint8_t>& B, size_t At) { return static_cast<uint16_t>(B.at(At) | B.at(At + 1) << 8); }

void LoadBytes(TCursorData& Data, const std::vector<uint8_t>& Bytes) {
  TMemoryStream stream(Bytes);
  Data.LoadFromStream(stream);
}

std::vector<uint8_t> SaveBytes(TCursorData& Data, int32_t Index) {
  TMemoryStream stream;
  Data.SaveToStream(Index, stream);
  return stream.Bytes();
}

std::unique_ptr<TCursorEntry> NamedEntry(TCursorData& Data, char Name) {
  auto entry = TCursorEntry::Blank(&Data, 32, 4);
  // Names must be ASCII: a negative char becomes 0xFF80 or more here, which IdOfNamed's comparison
  // would not match.
  entry->SetHotSpot(static_cast<uint16_t>(Name), 0);
  return entry;
}

void AddNamedEntries(TCursorData& Data, const std::string& Names) {
  for (const char name : Names) Data.AddEntry(NamedEntry(Data, name));
}

TEntryId IdOfNamed(const TCursorData& Data, char Name) {
  // When a letter repeats, the first in document order wins.
  for (int32_t i = 0; i < Data.Count(); ++i)
    if (Data.GetHotSpot(i).X == Name) return Data.GetEntry(i).Id();
  return 0;
}

std::string EntryNames(const TCursorData& Data) {
  std::string names;
  for (int32_t i = 0; i < Data.Count(); ++i) names += static_cast<char>(Data.GetHotSpot(i).X);
  return names;
}

}  // namespace tandor::testing
