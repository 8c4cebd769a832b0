/*
 * Checks the table of formats from both ends: how a file's first bytes select a row, and whether
 * the row's writer and reader agree. The sniffing tests walk FormatTable against a list of minimal
 * starts, so a new row with a sniffer fails until it has a case. The round-trip tests write a
 * small cursor, detect the kind from the bytes written and read it back through ReadCursor. The
 * others cover the message for files that are not opened, and kinds that have no row or no reader.
 */
#include "document/formats/format_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/streams.h"
#include "document/formats/xcursor_format.h"

namespace tandor {
namespace {

using Bytes = std::vector<uint8_t>;

// Each row's shortest start, and what that start one byte short is told as.
struct TSniffCase {
  TFileKind Kind;
  Bytes Start;
  // Expected answer for Start without its last byte. It may be another real kind: RIFF with only
  // "ACO" after the size is still OtherRiff, and "RIF" is plain text.
  TFileKind CutShort;
};

const TSniffCase SniffCases[] = {
    {TFileKind::Png, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, TFileKind::Unknown},
    {TFileKind::Ani, {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'C', 'O', 'N'}, TFileKind::OtherRiff},
    {TFileKind::OtherRiff, {'R', 'I', 'F', 'F'}, TFileKind::Text},
    {TFileKind::Xcursor, {'X', 'c', 'u', 'r'}, TFileKind::Text},
    {TFileKind::Hyprcursor, {'P', 'K', 3, 4}, TFileKind::Unknown},
    {TFileKind::Svg, {'<', 's', 'v', 'g'}, TFileKind::Text},
    {TFileKind::Bmp, {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, TFileKind::Unknown},
    {TFileKind::CursorOrIcon, {0, 0, 1, 0, 1, 0}, TFileKind::Unknown},
    {TFileKind::Text, {'h'}, TFileKind::Empty},
};

TEST(FormatTable, EveryRowIsSniffedFromItsShortestStart) {
  for (const TFormat& format : FormatTable()) {
    if (format.Sniff == nullptr) continue;  // told by its whole content (a configuration)
    // Stays null when the list has no case for the row, which the assertion below reports by the
    // row's phrase.
    const TSniffCase* found = nullptr;
    for (const TSniffCase& c : SniffCases)
      if (c.Kind == format.Kind) found = &c;
    ASSERT_NE(found, nullptr) << format.Phrase << " has no case";
    // Ties NeededBytes to the case: together with the next two checks, that many bytes are enough
    // and one fewer is not.
    EXPECT_EQ(found->Start.size(), format.NeededBytes) << format.Phrase;
    EXPECT_EQ(SniffKind(found->Start.data(), found->Start.size()), format.Kind) << format.Phrase;
    EXPECT_EQ(SniffKind(found->Start.data(), found->Start.size() - 1), found->CutShort) << format.Phrase;
  }
}

TEST(FormatTable, AnEmptyIconDirectoryIsLeftToTheReader) {
  // xcurconv reads it as a cursor file and names what is wrong with it.
  const Bytes noEntries = {0, 0, 2, 0, 0, 0};
  // The type is 2 and the entry count 0. Sniffing still answers CursorOrIcon, so the missing
  // entries do not turn the file into an unknown kind.
  EXPECT_EQ(SniffKind(noEntries.data(), noEntries.size()), TFileKind::CursorOrIcon);
}

TEST(FormatTable, DetectKindLooksAtTheFirstBytesAndRewinds) {
  // Text whose first control character comes past what is looked at.
  Bytes text(SniffBytes, 'a');
  text.push_back(0);
  TMemoryStream in(text);
  // Starting away from 0 shows that detection reads from the beginning wherever the stream stands,
  // and leaves it at 0 for the reader that follows.
  in.SetPosition(3);
  EXPECT_EQ(DetectKind(in), TFileKind::Text);
  EXPECT_EQ(in.Position(), 0);
  TMemoryStream xcursor(Bytes{'X', 'c', 'u', 'r', 16, 0, 0, 0});
  EXPECT_EQ(DetectKind(xcursor), TFileKind::Xcursor);
  TMemoryStream empty;
  EXPECT_EQ(DetectKind(empty), TFileKind::Empty);
}

TEST(FileKind, NamesWhatAFileIs) {
  // Each text is the start of the expected message. In the RIFF cases the name quoted is bytes 8
  // to 11, with an unprintable byte shown as '?'; six bytes end before it, hence "cut short". The
  // last two cursor-like starts differ only in the type field, where 2 is accepted and 3 is not.
  const std::pair<Bytes, const char*> cases[] = {
      {{}, "x is empty; tandor opens"},
      {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}, "x is a PNG image; tandor opens"},
      {{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "x is a BMP image;"},
      {{'X', 'c', 'u', 'r', 16, 0, 0, 0}, "x is an X cursor (Xcursor);"},
      {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "x is a RIFF 'WAVE' file, not an animated cursor;"},
      {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 1, 'A', 'V', 'E'}, "x is a RIFF '?AVE' file"},
      {{'R', 'I', 'F', 'F', 4, 0}, "x is a RIFF file cut short;"},
      {{'h', 'e', 'l', 'l', 'o', '\n'}, "x is a text file;"},
      {{'<', 's', 'v', 'g', ' ', '/', '>'}, "x is an SVG image;"},
      {{0, 0, 2, 0, 1, 0}, "x is a Windows cursor or icon;"},
      {{0, 0, 3, 0, 1, 0}, "x is of an unknown kind;"},
      {{1, 2, 3}, "x is of an unknown kind;"},
  };
  for (const auto& [bytes, want] : cases) {
    const std::string message = NotOpenedMessage("x", bytes.data(), bytes.size());
    EXPECT_EQ(message.rfind(want, 0), 0u) << message;
    // The list of what can be opened has to follow whatever the file turned out to be, including
    // an empty one.
    EXPECT_NE(
        message.find(
            "tandor opens Windows cursors and icons (.cur, .ico), animated cursors (.ani) and X cursors (Xcursor)"),
        std::string::npos);
  }
}

}  // namespace
}  // namespace tandor

namespace tandor {
namespace {

// A still cursor of two sizes, each with its own hotspot and pixels.
TCursor TwoSizeCursor() {
  TCursor cursor;
  cursor.Frames.emplace_back();
  for (const int32_t side : {16, 32}) {
    TSizedImage image;
    image.Nominal = side;
    image.Picture = TPicture(side, side);
    // Red follows the pixel index and wraps after 255, so pixel 256 of the larger image has red 0
    // again; green holds the side and tells the two images apart. Alpha is 255 throughout, so a
    // format that stores premultiplied colour loses nothing and the pixels can be compared
    // exactly.
    for (size_t i = 0; i < image.Picture.Pixels.size(); ++i)
      image.Picture.Pixels[i] = TRgba{static_cast<uint8_t>(i), static_cast<uint8_t>(side), 7, 255};
    // The hotspots are (4, 8) and (8, 16): x differs from y and one size from the other, so
    // swapped axes or mixed-up images show.
    image.HotX = side / 4;
    image.HotY = side / 2;
    cursor.Frames.back().Images.push_back(std::move(image));
  }
  cursor.Steps.push_back(TCursorStep{0, 0});
  return cursor;
}

TEST(FormatTable, WhatARowWritesItsOwnReaderReadsBack) {
  size_t written = 0;
  for (const TFormat& format : FormatTable()) {
    if (format.Write == nullptr) continue;
    ++written;
    // A row that can write must also be able to read, or its output could not be opened again.
    ASSERT_NE(format.Read, nullptr) << format.Phrase;
    TNotes notes;
    // The same notes go to the writer and then the reader, so a remark from either one fails the
    // check at the end of the loop.
    TMemoryStream in(format.Write(TwoSizeCursor(), notes));
    // Detection runs on the written bytes before reading, and leaves the stream at its start for
    // ReadCursor.
    EXPECT_EQ(DetectKind(in), format.Kind) << format.Phrase;
    const TCursor back = ReadCursor(in, "", format.Holds, notes);
    const TCursor want = TwoSizeCursor();
    ASSERT_EQ(back.Frames.size(), 1u) << format.Phrase;
    ASSERT_EQ(back.Frames[0].Images.size(), 2u) << format.Phrase;
    for (size_t i = 0; i < 2; ++i) {
      const TSizedImage& got = back.Frames[0].Images[i];
      const TSizedImage& expected = want.Frames[0].Images[i];
      EXPECT_EQ(got.Nominal, expected.Nominal) << format.Phrase;
      EXPECT_EQ(got.HotX, expected.HotX) << format.Phrase;
      EXPECT_EQ(got.HotY, expected.HotY) << format.Phrase;
      EXPECT_EQ(got.Picture.Pixels, expected.Picture.Pixels) << format.Phrase;
    }
    EXPECT_TRUE(notes.empty()) << format.Phrase << ": " << (notes.empty() ? "" : notes[0]);
  }
  // Without this count, a row that lost its writer would be skipped above and the test would still
  // pass.
  EXPECT_EQ(written, 4u);  // .cur, .ani, Xcursor, hyprcursor shape
}

TEST(FormatTable, AConfigurationIsToldByItsWholeTextNotItsStart) {
  const TFormat* config = FormatOf(TFileKind::Config);
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->Sniff, nullptr);
  const std::string text = "32 1 1 arrow.png\n";
  // From its bytes alone a valid configuration is just Text, so the Config kind has to be decided
  // elsewhere, from the full content.
  EXPECT_EQ(SniffKind(reinterpret_cast<const uint8_t*>(text.data()), text.size()), TFileKind::Text);
}

TEST(FormatTable, AStartNoRowKnowsIsLeftToTheCursorFileReader) {
  // Both lookups give the same row, not merely equal ones, since the pointers are compared. An
  // empty file has no row at all, so callers must expect null.
  EXPECT_EQ(FormatOf(TFileKind::Unknown), FormatOf(TFileKind::CursorOrIcon));
  EXPECT_EQ(FormatOf(TFileKind::Empty), nullptr);
}

TEST(FormatTable, AKindWithoutAReaderIsRefused) {
  TNotes notes;
  // A recognised image, an unrecognised start and no bytes at all must each end in EInputRefused,
  // not in an empty cursor.
  for (const Bytes& start : {Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, Bytes{1, 2, 3}, Bytes{}}) {
    TMemoryStream in(start);
    EXPECT_THROW(ReadCursor(in, "", TFormatHolds{}, notes), EInputRefused);
  }
}

TEST(FormatTable, AnXcursorFileKeepsTheCommentsTheModelDoesNotRead) {
  const TFormat& xcursor = *FormatOf(TFileKind::Xcursor);
  TCursor cursor = TwoSizeCursor();
  cursor.Title = "Arrow";
  // A text of another kind than the title, carried along with its kind number so that it can be
  // written back.
  cursor.OtherTexts.push_back(TCarriedText{XcursorCommentCopyright, "(c) someone"});
  TNotes notes;
  TMemoryStream in(xcursor.Write(std::move(cursor), notes));
  const TCursor back = ReadCursor(in, "", xcursor.Holds, notes);
  EXPECT_EQ(back.Title, "Arrow");
  // Exactly one entry: the title comes back in Title and is not repeated among the other texts.
  ASSERT_EQ(back.OtherTexts.size(), 1u);
  EXPECT_EQ(back.OtherTexts[0].Kind, XcursorCommentCopyright);
  EXPECT_EQ(back.OtherTexts[0].Text, "(c) someone");
  EXPECT_TRUE(notes.empty());
}

}  // namespace
}  // namespace tandor
