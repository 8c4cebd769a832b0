// Helpers shared by the document tests: a private temporary directory, a
// surface that records every pixel set, values in file bytes, and loading
// from bytes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/cursor_data.h"
#include "base/pixel_surface.h"
#include "base/streams.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor::testing {

// Remembers every SetPixelColor call; a position set twice keeps the last.
class RecordingSurface : public IPixelSurface {
public:
  void SetPixelColor(int X, int Y, TColor Color) override {
    Pixels[{X, Y}] = Color;
    ++Calls;
  }
  TColor At(int X, int Y) const { return Pixels.at({X, Y}); }
  std::map<std::pair<int, int>, TColor> Pixels;
  int Calls = 0;
};

// Little-endian values in file bytes (checked with at()).
uint32_t U32At(const std::vector<uint8_t>& Bytes, size_t At);
uint16_t U16At(const std::vector<uint8_t>& Bytes, size_t At);

void LoadBytes(TCursorData& Data, const std::vector<uint8_t>& Bytes);
std::vector<uint8_t> SaveBytes(TCursorData& Data, int32_t Index = -1);

// Appends a blank 32 x 32 4-bit entry for each letter of Names, the letter
// kept as the entry's hotspot X; EntryNames reads the letters back in the
// document's order, so that a test states an order of entries as "ABC".
void AddNamedEntries(TCursorData& Data, const std::string& Names);
std::string EntryNames(const TCursorData& Data);
// One such entry, not yet in a document.
std::unique_ptr<TCursorEntry> NamedEntry(TCursorData& Data, char Name);
// The id of the entry named Name; 0 when there is none.
TEntryId IdOfNamed(const TCursorData& Data, char Name);

}  // namespace tandor::testing
