#include "document/formats/format_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/streams.h"

namespace tandor {
namespace {

using Bytes = std::vector<uint8_t>;

// Each row's shortest start, and what that start one byte short is told as.
struct TSniffCase {
  TFileKind Kind;
  Bytes Start;
  TFileKind CutShort;
};

const TSniffCase SniffCases[] = {
    {TFileKind::Png, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, TFileKind::Unknown},
    {TFileKind::Ani, {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'C', 'O', 'N'}, TFileKind::OtherRiff},
    {TFileKind::OtherRiff, {'R', 'I', 'F', 'F'}, TFileKind::Text},
    {TFileKind::Xcursor, {'X', 'c', 'u', 'r'}, TFileKind::Text},
    {TFileKind::Bmp, {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, TFileKind::Unknown},
    {TFileKind::CursorOrIcon, {0, 0, 1, 0, 1, 0}, TFileKind::Unknown},
    {TFileKind::Text, {'h'}, TFileKind::Empty},
};

TEST(FormatTable, EveryRowIsSniffedFromItsShortestStart) {
  for (const TFormat& format : FormatTable()) {
    if (format.Sniff == nullptr) continue;  // told by its whole content (a configuration)
    const TSniffCase* found = nullptr;
    for (const TSniffCase& c : SniffCases)
      if (c.Kind == format.Kind) found = &c;
    ASSERT_NE(found, nullptr) << format.Phrase << " has no case";
    EXPECT_EQ(found->Start.size(), format.NeededBytes) << format.Phrase;
    EXPECT_EQ(SniffKind(found->Start.data(), found->Start.size()), format.Kind) << format.Phrase;
    EXPECT_EQ(SniffKind(found->Start.data(), found->Start.size() - 1), found->CutShort) << format.Phrase;
  }
}

TEST(FormatTable, AnEmptyIconDirectoryIsLeftToTheReader) {
  // xcurconv reads it as a cursor file and names what is wrong with it.
  const Bytes noEntries = {0, 0, 2, 0, 0, 0};
  EXPECT_EQ(SniffKind(noEntries.data(), noEntries.size()), TFileKind::CursorOrIcon);
}

TEST(FormatTable, DetectKindLooksAtTheFirstBytesAndRewinds) {
  // Text whose first control character comes past what is looked at.
  Bytes text(SniffBytes, 'a');
  text.push_back(0);
  TMemoryStream in(text);
  in.SetPosition(3);
  EXPECT_EQ(DetectKind(in), TFileKind::Text);
  EXPECT_EQ(in.Position(), 0);
  TMemoryStream xcursor(Bytes{'X', 'c', 'u', 'r', 16, 0, 0, 0});
  EXPECT_EQ(DetectKind(xcursor), TFileKind::Xcursor);
  TMemoryStream empty;
  EXPECT_EQ(DetectKind(empty), TFileKind::Empty);
}

TEST(FileKind, NamesWhatAFileIs) {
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
