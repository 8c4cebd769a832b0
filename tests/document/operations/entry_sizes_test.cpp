/*
 * Checks that an entry rebuilt at another side keeps its colours, hotspot, kind and palette, and
 * that sizes added to a document can be undone to the byte. The first tests look at the entry
 * EntryOfSide returns without adding it to a document. Later ones pick a source and a place in the
 * list, then add sizes as commands through a history and compare saved bytes. The last tests build
 * a cursor from a list of sides and check which lists are refused, as numbers and as text.
 */
#include "document/operations/entry_sizes.h"

#include <gtest/gtest.h>

#include "document/command_history.h"
#include "document/errors.h"
#include "document/reading.h"
#include "tests/document/test_support.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using testing::LoadBytes;
using testing::SaveBytes;

const TRgba Red{255, 0, 0, 255};

// A document of one 32-bit entry of Side pixels: left half opaque red,
// right half transparent, hotspot (HotX, HotY).
std::unique_ptr<TCursorData> HalfRed(int32_t Side, uint16_t HotX, uint16_t HotY) {
  // The entry is created with a pointer to its document, so the document sits on the heap and
  // keeps its address when the unique_ptr is returned.
  auto data = std::make_unique<TCursorData>();
  data->SetImageType(TImageType::Cursor);
  TPicture p(Side, Side);
  for (int32_t y = 0; y < Side; ++y)
    for (int32_t x = 0; x < Side / 2; ++x) p.At(x, y) = Red;
  data->AddEntry(TCursorEntry::FromPicture(data.get(), p, HotX, HotY));
  return data;
}

TEST(EntrySizes, ScaledEntryByFactorWithHotspot) {
  struct Case {
    int32_t From, To;
    uint16_t HotX, HotY;
    TPoint Hot;  // wanted
  };
  // The hotspot is scaled by To / From, rounded to the nearest pixel and clamped to To - 1: 255 at
  // 256 to 32 gives 31.875, rounds to 32 and ends as 31.
  const Case cases[] = {
      {256, 32, 100, 255, {13, 31}},  // 12.5 rounds up; the last pixel stays the last
      {32, 16, 31, 0, {15, 0}},       // 15.5 rounds to 16: clamped inside
      {16, 48, 5, 15, {15, 45}},      // whole factor up
      {32, 20, 10, 16, {6, 10}},      // 6.25, 10
      {20, 256, 19, 0, {243, 0}},     // 243.2
  };
  for (const Case& c : cases) {
    auto data = HalfRed(c.From, c.HotX, c.HotY);
    const auto entry = EntryOfSide(data->GetEntry(0), c.To, TNewSizeFill::Scaled);
    ASSERT_EQ(entry->Width(), c.To);
    EXPECT_EQ(entry->DirEntry().HotSpotX, c.Hot.X) << c.From << "->" << c.To;
    EXPECT_EQ(entry->DirEntry().HotSpotY, c.Hot.Y) << c.From << "->" << c.To;
    EXPECT_EQ(entry->Kind(), TImageKind::Direct);
    EXPECT_EQ(entry->BitCount(), 32);
    // Left of the edge stays pure opaque red: the transparent half lends
    // no black.
    EXPECT_EQ(entry->PixelAt(0, 0), Red);
    // With both sides even, the red edge at From / 2 falls exactly between two target pixels, so
    // no pixel there is mixed. At 32 to 20, target column 10 starts at source column 16: column 9
    // is pure red and column 10 clear.
    if (c.To % 2 == 0 && c.From % 2 == 0 && (c.From / 2) % (c.From / std::min(c.From, c.To)) == 0) {
      EXPECT_EQ(entry->PixelAt(c.To / 2 - 1, 0), Red);
      EXPECT_EQ(entry->PixelAt(c.To / 2, 0).A, 0);
    }
    // Partly covered pixels keep red, with less alpha.
    for (int32_t x = 0; x < c.To; ++x) {
      const TRgba p = entry->PixelAt(x, c.To - 1);
      if (p.A != 0) EXPECT_EQ(p.R, 255) << x;
    }
  }
}

TEST(EntrySizes, KindFollowsTheSource) {
  struct Case {
    fixtures::EntrySpec Spec;
    int32_t Side;
    TImageKind Kind;
    uint16_t BitCount;
  };
  fixtures::EntrySpec png;
  // The directory stores each side in one byte, where 0 stands for 256.
  png.Width = 0;
  png.Height = 0;
  png.Png = fixtures::BuildPng(256, 256, [](int X, int) { return X < 128 ? 0xFF0000FFu : 0u; });
  fixtures::EntrySpec bits24;
  bits24.BitCount = 24;
  fixtures::EntrySpec bits1;
  bits1.BitCount = 1;
  fixtures::EntrySpec bits8;
  bits8.BitCount = 8;
  // PNG is kept only at side 256; the same source at 48 becomes a 32-bit direct image. The 24-bit
  // source also becomes 32-bit, while palette sources keep their bit count.
  const Case cases[] = {
      {png, 256, TImageKind::Png, 32},     {png, 48, TImageKind::Direct, 32},   {bits24, 16, TImageKind::Direct, 32},
      {bits1, 16, TImageKind::Indexed, 1}, {bits8, 64, TImageKind::Indexed, 8},
  };
  for (const Case& c : cases) {
    TCursorData data;
    LoadBytes(data, fixtures::BuildCursorFile({c.Spec}));
    for (const TNewSizeFill fill : {TNewSizeFill::Scaled, TNewSizeFill::Blank}) {
      const auto entry = EntryOfSide(data.GetEntry(0), c.Side, fill);
      EXPECT_EQ(entry->Kind(), c.Kind) << c.Spec.BitCount << " to " << c.Side;
      EXPECT_EQ(entry->BitCount(), c.BitCount);
      EXPECT_EQ(entry->Width(), c.Side);
      if (fill == TNewSizeFill::Blank)
        for (int32_t y = 0; y < c.Side; ++y)
          for (int32_t x = 0; x < c.Side; ++x) ASSERT_EQ(entry->PixelAt(x, y).A, 0);
    }
  }
}

TEST(EntrySizes, PaletteSourceKeepsItsPaletteAndXorPixels) {
  // The sample arrow: 4 bits, transparent background, a few XOR pixels.
  TCursorData data;
  LoadBytes(data, fixtures::SampleCursor());
  const TCursorEntry& source = data.GetEntry(0);
  const auto big = EntryOfSide(source, 64, TNewSizeFill::Scaled);
  ASSERT_EQ(big->BitCount(), source.BitCount());
  for (int32_t i = 0; i < source.Colors(); ++i) EXPECT_EQ(big->PaletteColor(i), source.PaletteColor(i));
  // Doubling repeats every pixel, XOR ones included.
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      // Target columns 2k and 2k + 1 both show source column k. The XOR flag comes back separately
      // from the colour, so it needs its own comparison.
      bool wantXor = false, gotXor = false;
      const TRgba want = source.PixelAt(x / 2, y / 2, &wantXor);
      ASSERT_EQ(big->PixelAt(x, y, &gotXor), want) << x << "," << y;
      ASSERT_EQ(gotXor, wantXor) << x << "," << y;
    }
}

TEST(EntrySizes, SourceAndPlaceForSide) {
  TCursorData data;
  for (const int32_t side : {16, 32, 48}) data.AddEntry(TCursorEntry::Blank(&data, side, 32));
  EXPECT_EQ(SourceForSide(data, 24), 1);   // the nearest larger
  EXPECT_EQ(SourceForSide(data, 32), 1);   // the same side
  EXPECT_EQ(SourceForSide(data, 256), 2);  // none larger: the largest
  const TEntryId id16 = data.GetEntry(0).Id(), id32 = data.GetEntry(1).Id(), id48 = data.GetEntry(2).Id();
  // The result is the id of the entry to insert after, and 0 means the front: 24 goes after 16,
  // while 8 is smaller than every side present. The last argument is the fallback for a list in no
  // order, as the check after the move shows.
  EXPECT_EQ(PlaceForSide(data, 24, id48), id16);
  EXPECT_EQ(PlaceForSide(data, 8, id48), 0u);
  EXPECT_EQ(PlaceForSide(data, 64, id16), id48);
  EXPECT_EQ(PlaceForSide(data, 32, id16), id32);  // after its equal
  data.MoveEntry(0, 2);                           // 32, 48, 16: no order
  EXPECT_EQ(PlaceForSide(data, 24, id48), id48);
  TCursorData falling;
  for (const int32_t side : {48, 32, 16}) falling.AddEntry(TCursorEntry::Blank(&falling, side, 32));
  // In falling order the new entry goes after the next larger one, so 24 follows 32.
  EXPECT_EQ(PlaceForSide(falling, 24, falling.GetEntry(0).Id()), falling.GetEntry(1).Id());
}

TEST(EntrySizes, AddingStandardSizesUndoesToTheSameBytes) {
  auto data = HalfRed(256, 128, 64);
  const std::vector<uint8_t> before = SaveBytes(*data);
  TCommandHistory history;
  // Each command is built from the document as the previous one left it, so the last entry's id
  // must be read anew each time. Nine sides join the 256 one.
  for (const int32_t side : StandardEntrySides)
    if (side != 256)
      history.Execute(AddSizeCommand(*data, data->GetEntry(data->Count() - 1).Id(), side, TNewSizeFill::Scaled), *data);
  ASSERT_EQ(data->Count(), 10);
  for (int32_t i = 0; i < data->Count(); ++i) EXPECT_EQ(data->GetEntry(i).Width(), StandardEntrySides[i]);
  const std::vector<uint8_t> all = SaveBytes(*data);
  // Moving and removing among them, then undoing everything.
  history.Execute(std::make_unique<TMoveEntry>(data->GetEntry(0).Id(), data->GetEntry(5).Id()), *data);
  history.Execute(std::make_unique<TRemoveEntry>(data->GetEntry(3).Id()), *data);
  history.Undo(*data);
  history.Undo(*data);
  EXPECT_EQ(SaveBytes(*data), all);
  while (history.CanUndo()) history.Undo(*data);
  EXPECT_EQ(SaveBytes(*data), before);
  // Eleven steps can be redone here. The first nine are the added sizes, so stopping there leaves
  // out the move and the removal and must give the bytes saved before them.
  for (int added = 0; added < 9; ++added) history.Redo(*data);
  EXPECT_EQ(SaveBytes(*data), all);
}

TEST(EntrySizes, NewCursorOfSides) {
  const auto data = NewCursorOfSides({24, 32, 48}, 32);
  ASSERT_EQ(data->Count(), 3);
  EXPECT_EQ(data->Header().ImageType, static_cast<uint16_t>(TImageType::Cursor));
  EXPECT_EQ(data->GetEntry(2).Width(), 48);
  EXPECT_EQ(data->GetEntry(0).BitCount(), 32);
  // Sides must lie within 1 to 256 and not repeat, and the list must not be empty.
  EXPECT_THROW(NewCursorOfSides({}, 32), EInputRefused);
  EXPECT_THROW(NewCursorOfSides({32, 32}, 32), EInputRefused);
  EXPECT_THROW(NewCursorOfSides({0}, 32), EInputRefused);
  EXPECT_THROW(NewCursorOfSides({257}, 32), EInputRefused);
}

TEST(EntrySizes, ParseSideList) {
  EXPECT_EQ(ParseSideList("24,32,48"), (std::vector<int32_t>{24, 32, 48}));
  EXPECT_EQ(ParseSideList("256"), (std::vector<int32_t>{256}));
  // Parsing is strict: empty items, signs, blanks and trailing letters are refused, not skipped.
  // The long number does not fit in 32 bits and must be refused too, not wrapped into range.
  for (const char* bad : {"", ",", "24,", "24,,32", "-1", "0", "257", "99999999999999", "32,32", " 32", "3a"})
    EXPECT_THROW(ParseSideList(bad), EInputRefused) << bad;
}

}  // namespace
}  // namespace tandor
