#include "document/formats/format_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tandor {
namespace {

TEST(FileKind, NamesWhatAFileIs) {
  using Bytes = std::vector<uint8_t>;
  const std::pair<Bytes, const char*> cases[] = {
      {{}, "x is empty; tandor opens"},
      {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}, "x is a PNG image; tandor opens"},
      {{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "x is a BMP image;"},
      {{'X', 'c', 'u', 'r', 16, 0, 0, 0}, "x is an X cursor (Xcursor);"},
      {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "x is a RIFF 'WAVE' file, not an animated cursor;"},
      {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 1, 'A', 'V', 'E'}, "x is a RIFF '?AVE' file"},
      {{'R', 'I', 'F', 'F', 4, 0}, "x is a RIFF file cut short;"},
      {{'h', 'e', 'l', 'l', 'o', '\n'}, "x is a text file;"},
      {{0, 0, 2, 0, 1, 0}, "x is a Windows cursor or icon;"},
      {{0, 0, 3, 0, 1, 0}, "x is of an unknown kind;"},
      {{1, 2, 3}, "x is of an unknown kind;"},
  };
  for (const auto& [bytes, want] : cases) {
    const std::string message = NotOpenedMessage("x", bytes.data(), bytes.size());
    EXPECT_EQ(message.rfind(want, 0), 0u) << message;
    EXPECT_NE(message.find("tandor opens Windows cursors and icons (.cur, .ico) and animated cursors (.ani)"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace tandor
