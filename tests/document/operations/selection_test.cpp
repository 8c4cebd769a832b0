// The selection: copying an area with its XOR pixels, clearing, pasting by
// the entry's colour rules and cut off at its edges, moving, and pictures
// through the clipboard's PNG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/errors.h"
#include "document/operations/selection.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tool_entries.h"

namespace tandor {
namespace {

using testing::AddEntryOfKind;
using testing::PictureOf;
using testing::RowsOf;
using testing::TKind;
using Rows = std::vector<std::string>;

// A capital is an opaque colour, the same letter in lower case an XOR pixel of that colour, and a
// dot a transparent pixel. So (1, 0) is an XOR red.
const Rows Start = {"Rr.", "W.b", "GYB"};

TEST(Area, BetweenCornersAndClipped) {
  // Both corners belong to the area, in whichever order they come: columns 1 to 4 make a width of
  // 4.
  EXPECT_EQ(AreaBetween({4, 5}, {1, 2}, 8, 8), (TArea{1, 2, 4, 4}));
  EXPECT_EQ(AreaBetween({-3, 6}, {2, 20}, 8, 8), (TArea{0, 6, 3, 2}));
  EXPECT_TRUE(AreaBetween({9, 9}, {12, 12}, 8, 8).Empty());
  EXPECT_EQ(ClipArea(TArea{-2, 1, 5, 100}, 8, 8), (TArea{0, 1, 3, 7}));
  // Left plus width is 4,000,000,000 here, more than a 32-bit int holds, so the right edge must
  // not be computed in that type.
  EXPECT_TRUE(ClipArea(TArea{2'000'000'000, 0, 2'000'000'000, 1}, 8, 8).Empty());
}

TEST(CopyArea, KeepsXorPixelsAndIsCutToTheEntry) {
  TCursorData document;
  AddEntryOfKind(document, TKind::Bits4, Start);
  const TCursorEntry& entry = document.GetEntry(0);
  EXPECT_EQ(RowsOf(CopyArea(entry, TArea{0, 0, 3, 2})), (Rows{"Rr.", "W.b"}));
  EXPECT_EQ(RowsOf(CopyArea(entry, TArea{1, 1, 9, 9})), (Rows{".b", "YB"}));
  const TPicture none = CopyArea(entry, TArea{3, 0, 2, 2});
  EXPECT_EQ(none.Width, 0);
  EXPECT_TRUE(none.Pixels.empty());
}

// XOR pixels come back as XOR pixels where the entry holds them, as the
// pointer shows them elsewhere; palette entries take the nearest colour.
TEST(PastePicture, FollowsTheColourRulesOfTheEntry) {
  TPicture picture = PictureOf({"rW", ".."});
  // Near red but not equal to it, so a palette entry shows its rounding here. Pasted at (1, 1),
  // this pixel lands on (1, 2).
  picture.At(0, 1) = TRgba{250, 10, 5, 255};
  struct TCase {
    TKind Kind;
    TRgba Xor;
    bool KeptXor;
    TRgba Nearest;
  };
  constexpr TRgba red{255, 0, 0, 255}, cyan{0, 255, 255, 255}, exact{250, 10, 5, 255};
  // The 4-bit and 24-bit entries keep the XOR pixel. The 32-bit and PNG ones cannot, and get red
  // inverted channel by channel, which is cyan. Only the 4-bit palette changes the near-red
  // colour.
  for (const TCase& c : {TCase{TKind::Bits4, red, true, red}, TCase{TKind::Bits24, red, true, exact},
                         TCase{TKind::Bits32, cyan, false, exact}, TCase{TKind::Png, cyan, false, exact}}) {
    TCursorData document;
    AddEntryOfKind(document, c.Kind, Rows{"GGG", "GGG", "GGG"});
    TCursorEntry& entry = document.GetEntry(0);
    entry.StoreAll(WithPicturePasted(entry, picture, {1, 1}).Values);
    bool isXor = false;
    EXPECT_EQ(entry.PixelAt(1, 1, &isXor), c.Xor);
    EXPECT_EQ(isXor, c.KeptXor);
    EXPECT_EQ(entry.PixelAt(2, 1), (TRgba{255, 255, 255, 255}));
    EXPECT_EQ(entry.PixelAt(1, 2), c.Nearest);
    EXPECT_EQ(entry.PixelAt(2, 2), (TRgba{})) << "a transparent pixel of the picture replaces the one below";
    EXPECT_EQ(entry.PixelAt(0, 0), (TRgba{0, 255, 0, 255}));
  }
}

TEST(MoveArea, OverlappingItselfAndCutOffAtTheEdge) {
  TCursorData document;
  AddEntryOfKind(document, TKind::Bits8, Rows{"Rg..", "BY..", "....", "...."});
  const TCursorEntry& entry = document.GetEntry(0);
  // The moved grid holds stored values, not colours, so it is read back through a second entry of
  // the same kind. The source entry stays as it was, and each move starts from the same picture.
  TCursorData shown;
  AddEntryOfKind(shown, TKind::Bits8, 4);
  const auto rowsOf = [&](const TPixelGrid& Grid) {
    shown.GetEntry(0).StoreAll(Grid.Values);
    return RowsOf(shown.GetEntry(0).Picture());
  };
  // Cell (1, 1) is both source and target: Y has to be picked up before R is written there, and
  // clearing the old area must not wipe R.
  EXPECT_EQ(rowsOf(WithAreaMoved(entry, TArea{0, 0, 2, 2}, {1, 1})), (Rows{"....", ".Rg.", ".BY.", "...."}));
  EXPECT_EQ(rowsOf(WithAreaMoved(entry, TArea{0, 0, 2, 2}, {3, 3})), (Rows{"....", "....", "....", "...R"}));
  // The area is first cut to the entry, leaving the 2 x 2 block. One step left then pushes R and B
  // over the edge, and g and Y remain.
  EXPECT_EQ(rowsOf(WithAreaMoved(entry, TArea{-5, -5, 7, 7}, {-1, 0})), (Rows{"g...", "Y...", "....", "...."}));
}

// Out through image/png and back in: the picture as the pointer shows it.
TEST(Clipboard, PictureRoundTripsThroughPng) {
  TCursorData document;
  AddEntryOfKind(document, TKind::Bits4, Start);
  const TPicture copied = CopyArea(document.GetEntry(0), TArea{0, 0, 3, 3});
  const std::vector<uint8_t> png = ClipboardPng(copied);
  const TPicture back = PictureFromClipboardPng(png.data(), png.size());
  // PNG has no XOR pixels, so the picture read back is compared with the resolved copy and not
  // with the copy itself.
  const TPicture resolved = ResolveXor(copied);
  EXPECT_EQ(back.Width, 3);
  EXPECT_EQ(back.Height, 3);
  EXPECT_EQ(back.Pixels, resolved.Pixels);
  EXPECT_EQ(back.At(1, 0), XorReplacement(TRgba{255, 0, 0, 255}));

  // A 32-bit entry stores colours exactly, so pasting the picture must give the resolved pixels
  // unchanged.
  TCursorData target;
  AddEntryOfKind(target, TKind::Bits32, 3);
  TCursorEntry& entry = target.GetEntry(0);
  entry.StoreAll(WithPicturePasted(entry, back, {0, 0}).Values);
  EXPECT_EQ(entry.Picture().Pixels, resolved.Pixels);
}

TEST(Clipboard, PngThatCannotBePastedIsANamedError) {
  // The bytes break off inside the PNG signature. Like the empty input below, they must end in the
  // clipboard's own error type.
  const std::vector<uint8_t> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_THROW(PictureFromClipboardPng(garbage.data(), garbage.size()), EClipboardError);
  EXPECT_THROW(PictureFromClipboardPng(nullptr, 0), EClipboardError);
  const std::vector<uint8_t> wide = fixtures::BuildPng(MaxClipboardSide + 1, 1, [](int, int) { return 0u; });
  // The wording is checked as well as the type, so the exception is caught by hand. The text
  // spells out 4097 and 4096, and a change to MaxClipboardSide has to be made here too.
  try {
    PictureFromClipboardPng(wide.data(), wide.size());
    ADD_FAILURE() << "no error";
  } catch (const EClipboardError& error) {
    EXPECT_STREQ(error.what(),
                 "The clipboard image cannot be pasted: its PNG image is 4097 x 1 pixels; sides of 1 to 4096 are "
                 "supported");
  }
}

}  // namespace
}  // namespace tandor
