// The Image menu's sizes in the window: a new size from the dialog
// (standard or other side, scaled from the nearest larger entry or
// blank), removing and moving entries, converting an entry; undo across
// them, and the bytes saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/cursor_data.h"
#include "document/operations/entry_sizes.h"
#include "platform/keys.h"
#include "tests/editor/editor_harness.h"

namespace tandor::testing {
namespace {

using TFormAnswer = THeadlessBackend::TFormAnswer;

// A 32-bit entry whose pixels differ everywhere, so that a scaled copy
// shows which entry it came from.
fixtures::EntrySpec DirectEntry(uint8_t Side, uint16_t HotX, uint16_t HotY, uint32_t Tint) {
  // For X 2, Y 3 and the tint 0x100000 the value is 0xFF100E0F: full alpha, the tint, 2 * 7 in the
  // second byte and 3 * 5 in the lowest.
  fixtures::EntrySpec spec;
  spec.Width = spec.Height = Side;
  spec.BitCount = 32;
  spec.HotSpotX = HotX;
  spec.HotSpotY = HotY;
  // Tint is captured by value because the function is called later, when the file is built, after
  // this call has returned.
  spec.Value = [Tint](int X, int Y) { return 0xFF000000u | Tint | static_cast<uint32_t>(X * 7) << 8 | (Y * 5); };
  return spec;
}

// Start is called by each test with its own entries rather than from SetUp, and doc() and Widths()
// may be used only after it, since they read the cursor of the opened window. The inheritance is
// protected, not private, so that the parameterised fixtures and the tests derived from this class
// reach the opened file's members.
class Sizes : public ::testing::Test, protected TOpenedFile {
protected:
  void Start(const std::vector<fixtures::EntrySpec>& Entries) {
    OpenFile("sizes.cur", fixtures::BuildCursorFile(Entries));
  }
  const TCursorData& doc() { return *f->Cursors(); }
  // Gives the widths in entry order. The tests use entries of different widths, so the list alone
  // tells which entry stands where.
  std::vector<int32_t> Widths() {
    std::vector<int32_t> widths;
    for (int32_t i = 0; i < doc().Count(); ++i) widths.push_back(doc().GetEntry(i).Width());
    return widths;
  }
};

TEST_F(Sizes, EveryItemShowsItsKey) {
  Start({DirectEntry(32, 0, 0, 0)});
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"Image/Add size…", "Add size…\tInsert"},
      {"Image/Remove entry", "Remove entry\tCtrl+Delete"},
      {"Image/Move entry earlier", "Move entry earlier\tCtrl+Page Up"},
      {"Image/Move entry later", "Move entry later\tCtrl+Page Down"},
      {"Image/Convert entry…", "Convert entry…\tCtrl+K"},
  };
  // The path that finds an item holds the plain caption, while the label adds a tab and the key.
  for (const auto& [item, label] : labels) {
    const TMenuItem* found = f->Menu()->Find(item);
    ASSERT_NE(found, nullptr) << item;
    EXPECT_EQ(found->Label(), label);
  }
}

// Index is the place after the insertion, SourceIndex the place in the cursor before it. For 48
// both are 1: the new entry goes between 32 and 64, and is made from the 64, which then moves on
// to 2. Nothing is larger than 256, so that case falls back to the largest entry, the 64 again.
struct TAddCase {
  const char* Name;
  std::vector<std::string> Answer;  // size, other side, source
  int32_t Side;
  int32_t Index;        // where it goes among 32 and 64
  int32_t SourceIndex;  // the entry it is made from (nearest larger)
  TNewSizeFill Fill;
};

class AddSize : public Sizes, public ::testing::WithParamInterface<TAddCase> {};

TEST_P(AddSize, MakesOneStepAtItsPlace) {
  const TAddCase& c = GetParam();
  Start({DirectEntry(32, 10, 20, 0xFF0000), DirectEntry(64, 0, 0, 0x00FF00)});
  // A second copy read from the file, which stays as it was while the window's own cursor gains an
  // entry; the expected entry is computed from it.
  TCursorData before;
  before.LoadFromFile(path);
  // The answer has to be queued before the key press, because the dialog opens and is answered
  // within KeyDown.
  backend().FormAnswers.push_back(TFormAnswer::Fill(c.Answer));
  ASSERT_TRUE(f->KeyDown(VK_INSERT, 0));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  ASSERT_EQ(backend().FormDialogs.size(), 1u);
  // The first standard side the cursor lacks is proposed.
  EXPECT_EQ(backend().FormDialogs[0].Fields[0].Choices[backend().FormDialogs[0].Fields[0].Value], "16 x 16");
  ASSERT_EQ(doc().Count(), 3);
  // The new entry becomes the one shown, not the one that was shown before.
  EXPECT_EQ(f->Index(), c.Index);
  EXPECT_EQ(f->EntryCounter->Caption(), std::to_string(c.Index + 1) + "/3");
  const TCursorEntry& added = doc().GetEntry(c.Index);
  EXPECT_EQ(added.Width(), c.Side);
  EXPECT_EQ(added.Height(), c.Side);
  // The expectation comes from the same operation on the untouched copy, so this checks that the
  // window picks the right source, side and fill, not the scaling itself.
  const auto expected = EntryOfSide(before.GetEntry(c.SourceIndex), c.Side, c.Fill);
  EXPECT_EQ(added.Picture().Pixels, expected->Picture().Pixels);
  EXPECT_EQ(f->HotX(), expected->DirEntry().HotSpotX);
  EXPECT_EQ(f->HotY(), expected->DirEntry().HotSpotY);
  // The layout holds the largest entry.
  if (c.Side > 64) EXPECT_GE(f->ActualSize->Width(), c.Side);
  EXPECT_TRUE(f->Modified());

  // One step: undone, the cursor is as it was; saved, it holds the size.
  ASSERT_TRUE(f->KeyDown('Z', ssCtrl));
  EXPECT_EQ(doc().Count(), 2);
  // Undoing leads back to the state that was loaded, so the document no longer counts as modified.
  EXPECT_FALSE(f->Modified());
  ASSERT_TRUE(f->KeyDown('Y', ssCtrl));
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  TCursorData saved;
  // Read back from disk after the redo and the save, so the size is checked in the file and not
  // just in the window.
  saved.LoadFromFile(path);
  ASSERT_EQ(saved.Count(), 3);
  EXPECT_EQ(saved.GetEntry(c.Index).Picture().Pixels, expected->Picture().Pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, AddSize,
    ::testing::Values(TAddCase{"Standard16ScaledFrom32", {"16 x 16", "", ""}, 16, 0, 0, TNewSizeFill::Scaled},
                      TAddCase{"Standard48FromTheNearestLarger", {"48 x 48", "", ""}, 48, 1, 1, TNewSizeFill::Scaled},
                      TAddCase{
                          "OtherSideBlank", {"Other (the side below)", "40", "Blank"}, 40, 1, 1, TNewSizeFill::Blank},
                      TAddCase{"Standard256FromTheLargest", {"256 x 256", "", ""}, 256, 2, 1, TNewSizeFill::Scaled}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Sizes, AnExistingSideAndACancelMakeNoStep) {
  Start({DirectEntry(32, 0, 0, 0)});
  // One answer for two key presses: the first dialog uses it up, and the second finds none.
  backend().FormAnswers.push_back(TFormAnswer::Fill({"32 x 32"}));
  ASSERT_TRUE(f->KeyDown(VK_INSERT, 0));
  ASSERT_EQ(backend().Errors.size(), 1u);
  EXPECT_EQ(backend().Errors[0], "The cursor has a 32 x 32 entry already");
  ASSERT_TRUE(f->KeyDown(VK_INSERT, 0));  // no answer: cancelled
  EXPECT_EQ(doc().Count(), 1);
  // Checked after both attempts, so neither the refused side nor the cancelled dialog may leave a
  // step to undo.
  EXPECT_EQ(f->History().StepCount(), 0u);
  EXPECT_FALSE(f->Modified());
}

// The order runs 16 24 32, then 16 32 24, back to 16 24 32, then 24 16 32. The removals leave 16
// 32 and at last 32.
TEST_F(Sizes, RemoveAndMoveAreStepsUndoneToTheSameBytes) {
  Start({DirectEntry(16, 1, 2, 0x100000), DirectEntry(24, 3, 4, 0x200000), DirectEntry(32, 5, 6, 0x300000)});
  // The same key without Ctrl only changes which entry is shown; with Ctrl it moves that entry.
  ASSERT_TRUE(f->KeyDown(VK_NEXT, 0));  // the 24 shown
  // Later, then at the end nowhere to go (no step).
  ASSERT_TRUE(f->KeyDown(VK_NEXT, ssCtrl));
  EXPECT_EQ(Widths(), (std::vector<int32_t>{16, 32, 24}));
  EXPECT_EQ(f->Index(), 2);
  // Column 3 belongs to the 24, so the selection has followed the entry to its new place.
  EXPECT_EQ(f->HotX(), 3);
  ASSERT_TRUE(f->KeyDown(VK_NEXT, ssCtrl));
  EXPECT_EQ(f->History().StepCount(), 1u);
  // Earlier twice: first place; once more changes nothing.
  ASSERT_TRUE(f->KeyDown(VK_PRIOR, ssCtrl));
  ASSERT_TRUE(f->KeyDown(VK_PRIOR, ssCtrl));
  ASSERT_TRUE(f->KeyDown(VK_PRIOR, ssCtrl));
  EXPECT_EQ(Widths(), (std::vector<int32_t>{24, 16, 32}));
  EXPECT_EQ(f->Index(), 0);
  // One move later and two earlier; the two presses at the ends added nothing.
  EXPECT_EQ(f->History().StepCount(), 3u);
  // Removing down to one entry; the last one stays.
  ASSERT_TRUE(f->KeyDown(VK_DELETE, ssCtrl));
  EXPECT_EQ(Widths(), (std::vector<int32_t>{16, 32}));
  // The removed entry was at index 0, so the one after it, the 16, takes its place and is shown.
  EXPECT_EQ(f->EntryCounter->Caption(), "1/2");
  ASSERT_TRUE(f->KeyDown(VK_DELETE, ssCtrl));
  // Shows that the second removal was accepted, so the error below can come only from the third.
  ASSERT_TRUE(backend().Errors.empty());
  ASSERT_TRUE(f->KeyDown(VK_DELETE, ssCtrl));
  ASSERT_EQ(backend().Errors.size(), 1u);
  EXPECT_EQ(backend().Errors[0], "A cursor keeps at least one entry");
  EXPECT_EQ(Widths(), (std::vector<int32_t>{32}));
  // Max is the last index, and with a single entry that is 0.
  EXPECT_EQ(f->EntryUpDown->Max, 0);
  // Every step undone: the file's bytes again.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(f->KeyDown('Z', ssCtrl));
  // Three moves and two removals make the five undos; the refused removal is not among them.
  EXPECT_EQ(Widths(), (std::vector<int32_t>{16, 24, 32}));
  EXPECT_FALSE(f->Modified());
  ASSERT_TRUE(f->SaveDocument());
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
}

// The PNG case keeps the 32 bits of the source entry, so there only Kind tells that the conversion
// happened.
struct TConvertCase {
  const char* Choice;
  TImageKind Kind;
  uint16_t BitCount;
};

class ConvertEntry : public Sizes, public ::testing::WithParamInterface<TConvertCase> {};

TEST_P(ConvertEntry, ChangesTheKindInOneStep) {
  const TConvertCase& c = GetParam();
  // Stays first and is not converted, so a conversion applied to the wrong index would show in the
  // checks of entry 1.
  fixtures::EntrySpec palette;  // 4 bits, 32 x 32
  Start({palette, DirectEntry(48, 0, 0, 0)});
  ASSERT_TRUE(f->KeyDown(VK_NEXT, 0));
  f->SelectColor(0);
  backend().FormAnswers.push_back(TFormAnswer::Fill({c.Choice}));
  ASSERT_TRUE(f->KeyDown('K', ssCtrl));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  ASSERT_EQ(backend().FormDialogs.size(), 1u);
  // The entry's own kind is proposed.
  EXPECT_EQ(backend().FormDialogs[0].Fields[0].Value, 0);
  const TCursorEntry& converted = doc().GetEntry(1);
  EXPECT_EQ(converted.Kind(), c.Kind);
  EXPECT_EQ(converted.BitCount(), c.BitCount);
  EXPECT_EQ(f->Index(), 1);
  // The selected colour must exist in the converted entry's palette. Where Colors() is 0 the bound
  // is raised to 1, so that the selection 0 still passes.
  EXPECT_LT(f->SelectedColor(), std::max<int32_t>(converted.Colors(), 1));
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  TCursorData saved;
  saved.LoadFromFile(path);
  EXPECT_EQ(saved.GetEntry(1).BitCount(), c.BitCount);
  EXPECT_EQ(saved.GetEntry(1).Kind(), c.Kind);
  ASSERT_TRUE(f->KeyDown('Z', ssCtrl));
  // The step is undone after the save, so saving must not empty the history.
  EXPECT_EQ(doc().GetEntry(1).BitCount(), 32);
  EXPECT_EQ(doc().GetEntry(1).Kind(), TImageKind::Direct);
}

// The cases are named by their index because the choices contain spaces and brackets, which
// GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Editor, ConvertEntry,
                         ::testing::Values(TConvertCase{"PNG", TImageKind::Png, 32},
                                           TConvertCase{"Palette of 1 bit (black and white)", TImageKind::Indexed, 1},
                                           TConvertCase{"Palette of 4 bits (16 colours)", TImageKind::Indexed, 4},
                                           TConvertCase{"Palette of 8 bits (256 colours)", TImageKind::Indexed, 8}),
                         [](const auto& Info) { return std::to_string(Info.index); });

}  // namespace
}  // namespace tandor::testing
