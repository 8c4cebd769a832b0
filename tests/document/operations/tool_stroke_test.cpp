// A tool's press-to-release as one step: previews drawn anew on the pixels
// of the press, a cancel, no step for no change, and the step of a tool
// that acts at once.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "document/command_history.h"
#include "document/errors.h"
#include "document/operations/colors.h"
#include "document/operations/selection.h"
#include "document/operations/tool_stroke.h"
#include "tests/document/test_support.h"
#include "tool_entries.h"

namespace tandor {
namespace {

using testing::AddEntryOfKind;
using testing::RowsOf;
using testing::SaveBytes;
using testing::TKind;
using Rows = std::vector<std::string>;

TEST(ToolStroke, NoChangeIsNoStepAndCancelGivesThePressBack) {
  TCursorData document;
  AddEntryOfKind(document, TKind::Bits4, Rows{"RR", ".."});
  const TEntryId id = document.GetEntry(0).Id();
  const std::vector<uint8_t> original = SaveBytes(document);
  {
    TToolStroke stroke(document, id);
    EXPECT_FALSE(stroke.Paint({{0, 0}, {1, 0}, {5, 5}}, ColorFor(stroke.Entry(), TRgba{255, 0, 0, 255})));
    EXPECT_EQ(stroke.Finish(), nullptr);
  }
  TToolStroke stroke(document, id);
  EXPECT_TRUE(stroke.Paint({{0, 1}}, ColorFor(stroke.Entry(), TRgba{0, 0, 255, 255})));
  EXPECT_EQ(RowsOf(stroke.Entry().Picture()), (Rows{"RR", "B."}));
  stroke.Cancel();
  EXPECT_EQ(SaveBytes(document), original);
  EXPECT_EQ(stroke.Finish(), nullptr);
  EXPECT_THROW(TToolStroke(document, id + 1), EListError);
}

// A stroke that keeps no grid of the press (the pencil's) still records
// its change and cancels to the press; only AtPress is refused.
TEST(ToolStroke, WithoutTheGridStillRecordsAndCancels) {
  TCursorData document;
  AddEntryOfKind(document, TKind::Bits32, Rows{"R.", ".."});
  const TEntryId id = document.GetEntry(0).Id();
  const std::vector<uint8_t> original = SaveBytes(document);
  TToolStroke stroke(document, id, TGridAtPress::NotKept);
  EXPECT_THROW(stroke.AtPress(), std::logic_error);
  EXPECT_TRUE(stroke.Paint({{1, 1}}, ColorFor(stroke.Entry(), TRgba{0, 0, 255, 255})));
  TCommandHistory history;
  history.Record(stroke.Finish());
  EXPECT_EQ(RowsOf(stroke.Entry().Picture()), (Rows{"R.", ".B"}));
  history.Undo(document);
  EXPECT_EQ(SaveBytes(document), original);
}

// Erasing every pixel of a 32-bit entry makes a reader take its mask: the
// step must still undo to the same bytes.
TEST(ToolStroke, ErasingTheLastOpaquePixelUndoesToTheSameBytes) {
  for (TKind kind : {TKind::Bits32, TKind::Png, TKind::Bits24}) {
    TCursorData document;
    AddEntryOfKind(document, kind, Rows{"RG", "B."});
    TCursorEntry& entry = document.GetEntry(0);
    const std::vector<uint8_t> original = SaveBytes(document);
    TCommandHistory history;
    history.Record(StorePixels(document, entry.Id(), WithAreaCleared(entry, TArea{0, 0, 2, 2})));
    EXPECT_EQ(RowsOf(entry.Picture()), (Rows{"..", ".."}));
    history.Undo(document);
    EXPECT_EQ(SaveBytes(document), original);
  }
}

TEST(StorePixels, IsOneStepDoneAlready) {
  TCursorData document;
  AddEntryOfKind(document, TKind::Png, Rows{"RG", "B."});
  TCursorEntry& entry = document.GetEntry(0);
  const std::vector<uint8_t> original = SaveBytes(document);
  EXPECT_EQ(StorePixels(document, entry.Id(), GridOf(entry)), nullptr);
  EXPECT_EQ(SaveBytes(document), original);
  std::unique_ptr<TPixelChange> change = StorePixels(document, entry.Id(), WithAreaCleared(entry, TArea{0, 0, 1, 1}));
  ASSERT_TRUE(change);
  EXPECT_EQ(RowsOf(entry.Picture()), (Rows{".G", "B."}));
  change->Undo(document);
  EXPECT_EQ(SaveBytes(document), original);
  EXPECT_THROW(StorePixels(document, entry.Id(), TPixelGrid(3, 2)), EListError);
  EXPECT_THROW(StorePixels(document, entry.Id() + 1, GridOf(entry)), EListError);
}

}  // namespace
}  // namespace tandor
