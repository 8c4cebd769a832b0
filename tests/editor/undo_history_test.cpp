// Undo steps alone, on a document: what they keep and what they restore.
#include <gtest/gtest.h>

#include <vector>

#include "document/errors.h"
#include "editor/stroke_line.h"
#include "editor/undo_history.h"

namespace tandor {
namespace {

class UndoHistory : public ::testing::Test {
protected:
  void SetUp() override {
    for (int i = 0; i < 2; ++i) Document.AddEntry(TCursorEntry::Blank(&Document, 32, 4));
  }
  // Paints the cells on entry Entry as one step.
  void Stroke(int32_t Entry, const std::vector<TCell>& Cells, int32_t Color) {
    TCursorEntry& entry = Document.GetEntry(Entry);
    const std::vector<uint8_t> before = entry.PixelState();
    for (const TCell& c : Cells) entry.Paint(c.X, c.Y, Color, TCursorEntry::OpaqueMode);
    History.AddPixelChange(Entry, before, entry.PixelState());
  }
  std::vector<uint8_t> State(int32_t Entry) const { return Document.GetEntry(Entry).PixelState(); }

  TCursorData Document;
  TUndoHistory History;
};

TEST_F(UndoHistory, UndoAndRedoRestoreEachStepOnItsEntry) {
  const std::vector<uint8_t> blank = State(0);
  Stroke(0, {{1, 1}, {2, 1}}, 3);
  const std::vector<uint8_t> first = State(0);
  Stroke(1, {{30, 30}}, 5);
  const std::vector<uint8_t> second = State(1);
  Stroke(0, {{1, 1}, {20, 9}}, 7);
  const std::vector<uint8_t> third = State(0);
  EXPECT_EQ(History.StepCount(), 3u);

  EXPECT_EQ(History.Undo(Document), 0);
  EXPECT_EQ(State(0), first);
  EXPECT_EQ(History.Undo(Document), 1);
  EXPECT_EQ(State(1), blank);
  EXPECT_EQ(History.Undo(Document), 0);
  EXPECT_EQ(State(0), blank);
  EXPECT_FALSE(History.CanUndo());
  EXPECT_EQ(History.Undo(Document), -1);

  EXPECT_EQ(History.Redo(Document), 0);
  EXPECT_EQ(History.Redo(Document), 1);
  EXPECT_EQ(History.Redo(Document), 0);
  EXPECT_EQ(State(0), third);
  EXPECT_EQ(State(1), second);
  EXPECT_FALSE(History.CanRedo());
  EXPECT_EQ(History.Redo(Document), -1);
}

TEST_F(UndoHistory, UnchangedStateOrHotspotAddsNoStep) {
  Stroke(0, {}, 0);
  EXPECT_EQ(History.StepCount(), 0u);
  Stroke(0, {{1, 1}}, 3);
  Stroke(0, {{1, 1}}, 3);  // what it holds already
  EXPECT_EQ(History.StepCount(), 1u);
  History.AddHotSpotMove(0, TPoint{3, 4}, TPoint{3, 4});
  EXPECT_EQ(History.StepCount(), 1u);
}

TEST_F(UndoHistory, HotspotMovesGoBackAndForth) {
  Document.GetEntry(1).SetHotSpot(9, 2);
  History.AddHotSpotMove(1, TPoint{0, 0}, TPoint{9, 2});
  EXPECT_EQ(History.Undo(Document), 1);
  EXPECT_EQ(Document.GetHotSpot(1).X, 0);
  EXPECT_EQ(Document.GetHotSpot(1).Y, 0);
  EXPECT_EQ(History.Redo(Document), 1);
  EXPECT_EQ(Document.GetHotSpot(1).X, 9);
  EXPECT_EQ(Document.GetHotSpot(1).Y, 2);
}

TEST_F(UndoHistory, SavedStateIsFoundAgainOrLostWhenUndoneAway) {
  EXPECT_TRUE(History.AtSavedState());
  Stroke(0, {{1, 1}}, 3);
  EXPECT_FALSE(History.AtSavedState());
  History.MarkSaved();
  Stroke(0, {{2, 2}}, 3);
  History.Undo(Document);
  EXPECT_TRUE(History.AtSavedState());
  History.Undo(Document);
  EXPECT_FALSE(History.AtSavedState());
  History.Redo(Document);
  EXPECT_TRUE(History.AtSavedState());
  // Undone before the saved state, then a new step: the saved state can
  // no longer be reached.
  History.Undo(Document);
  Stroke(0, {{5, 5}}, 4);
  EXPECT_EQ(History.StepCount(), 1u);
  EXPECT_FALSE(History.CanRedo());
  History.Undo(Document);
  EXPECT_FALSE(History.AtSavedState());
}

// A step keeps the changed bytes, not the entry: one cell costs a few
// dozen bytes, a whole entry's state only when all of it changed.
TEST_F(UndoHistory, MemoryFollowsWhatChanged) {
  Stroke(0, {{1, 1}}, 3);
  const size_t one = History.MemoryBytes();
  EXPECT_LT(one, 200u);
  std::vector<TCell> all;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) all.push_back({x, y});
  Stroke(1, all, 9);
  EXPECT_GE(History.MemoryBytes(), one + 2 * 32 * 32 / 2);  // old and new index bytes
}

TEST_F(UndoHistory, StateOfAnotherSizeIsRefused) {
  EXPECT_THROW(History.AddPixelChange(0, {1, 2}, {1}), EListError);
  EXPECT_EQ(History.StepCount(), 0u);
}

}  // namespace
}  // namespace tandor
