// Undo steps alone, on a document: what they keep and what they restore.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/errors.h"
#include "tests/document/test_support.h"
#include "document/command_history.h"

namespace tandor {
namespace {

// Drives TCommandHistory against a real TCursorData and compares the document after undo and redo.
// Changes reach the history in two ways: the test makes one itself and hands it to Record, or it
// passes a command to Execute, which runs Do. Undo and Redo answer with the index of the entry to
// show, or -1 for none, while commands name entries by id. Scripts of single letters check the
// bookkeeping apart from pixels, and later tests change the list between strokes to show that a
// step follows its entry by id.
class UndoHistory : public ::testing::Test {
protected:
  void SetUp() override {
    for (int i = 0; i < 2; ++i) Document.AddEntry(TCursorEntry::Blank(&Document, 32, 4));
  }
  // Paints the cells on entry Entry as one step.
  void Stroke(int32_t Entry, const std::vector<TPoint>& Cells, int32_t Color) {
    TCursorEntry& entry = Document.GetEntry(Entry);
    // The old state must be copied before painting, because Record does not paint: it takes a
    // change already made, with both of its ends.
    const std::vector<uint8_t> before = entry.PixelState();
    for (const TPoint& c : Cells) entry.Paint(c.X, c.Y, Color, TPaintMode::Opaque);
    History.Record(TPixelChange::Make(entry.Id(), before, entry.PixelState()));
  }
  std::vector<uint8_t> State(int32_t Entry) const { return Document.GetEntry(Entry).PixelState(); }
  TEntryId Id(int32_t Entry) const { return Document.GetEntry(Entry).Id(); }

  TCursorData Document;
  TCommandHistory History;
};

TEST_F(UndoHistory, UndoAndRedoRestoreEachStepOnItsEntry) {
  const std::vector<uint8_t> blank = State(0);
  Stroke(0, {{1, 1}, {2, 1}}, 3);
  const std::vector<uint8_t> first = State(0);
  Stroke(1, {{30, 30}}, 5);
  const std::vector<uint8_t> second = State(1);
  // This stroke repaints cell (1, 1), which the first set to 3. Its undo must therefore bring back
  // 3 there and clear (20, 9), which a reset to blank would get wrong.
  Stroke(0, {{1, 1}, {20, 9}}, 7);
  const std::vector<uint8_t> third = State(0);
  EXPECT_EQ(History.StepCount(), 3u);

  // Steps go back newest first: strokes on entries 0, 1, 0 make the undo answers 0, 1, 0, and then
  // -1 with nothing left to undo.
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
  History.Record(THotSpotMove::Make(Id(0), TPoint{3, 4}, TPoint{3, 4}));
  EXPECT_EQ(History.StepCount(), 1u);
}

TEST_F(UndoHistory, HotspotMovesGoBackAndForth) {
  Document.GetEntry(1).SetHotSpot(9, 2);
  History.Record(THotSpotMove::Make(Id(1), TPoint{0, 0}, TPoint{9, 2}));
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
  // Saved after one step. From here the second stroke leaves that point, one undo returns to it, a
  // second goes below it and a redo reaches it again.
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
  // The new stroke replaces both undone steps, the saved one among them, so the count drops from 2
  // to 1 and going back to the start does not reach the saved state either.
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
  std::vector<TPoint> all;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) all.push_back({x, y});
  // Painted on the still blank entry 1 so that the change covers the full image: 1024 indexes at
  // two per byte give 512 old and 512 new bytes, 1024 on top of the first step.
  Stroke(1, all, 9);
  EXPECT_GE(History.MemoryBytes(), one + 2 * 32 * 32 / 2);  // old and new index bytes
}

TEST_F(UndoHistory, StateOfAnotherSizeIsRefused) {
  // Two old bytes against one new byte cannot be matched byte for byte; the error has to come
  // before the history takes the step.
  EXPECT_THROW(History.Record(TPixelChange::Make(Id(0), {1, 2}, {1})), EListError);
  EXPECT_EQ(History.StepCount(), 0u);
}

// A small command for the history alone: Do appends its letter to a text,
// Undo takes it off again.
class TNote : public TCommand {
public:
  TNote(std::string& Text, char Letter) : FText(Text), FLetter(Letter) {}
  TEntryId Do(TCursorData& /*Document*/) override {
    FText += FLetter;
    // Id 0 names no entry, which the history turns into an answer of -1.
    return 0;
  }
  TEntryId Undo(TCursorData& /*Document*/) override {
    // The check comes before pop_back, which is undefined on an empty string. With text "ab",
    // undoing a before b fails here. ADD_FAILURE is used because FAIL would return without a
    // value, which this return type does not permit.
    if (FText.empty() || FText.back() != FLetter) {
      ADD_FAILURE() << FLetter << " undone out of order: " << FText;
      return 0;
    }
    FText.pop_back();
    return 0;
  }
  size_t MemoryBytes() const override { return sizeof(*this); }

private:
  std::string& FText;
  char FLetter;
};

struct THistoryCase {
  const char* Name;
  // A letter runs a new note, '0' a change of nothing (a null command),
  // '<' undoes, '>' redoes, 's' marks the state saved.
  const char* Script;
  const char* Text;
  bool Saved;
  bool CanUndo;
  bool CanRedo;
  // Undone steps that can still be redone count too: "abc<<" ends with 3.
  size_t Steps;
};

class HistoryScript : public ::testing::TestWithParam<THistoryCase> {};

TEST_P(HistoryScript, EndsInItsState) {
  const THistoryCase& c = GetParam();
  TCursorData document;
  TCommandHistory history;
  std::string text;
  for (const char* op = c.Script; *op != 0; ++op) {
    if (*op == '<') {
      // The answer is -1 for a note undone as well as for nothing to undo, so it is the text that
      // tells the two apart.
      EXPECT_EQ(history.Undo(document), -1);  // a note shows no entry
    } else if (*op == '>') {
      EXPECT_EQ(history.Redo(document), -1);
    } else if (*op == 's') {
      history.MarkSaved();
    } else if (*op == '0') {
      // A null command stands for a change that came to nothing: it must neither add a step nor
      // drop the redo branch.
      history.Execute(nullptr, document);
    } else {
      history.Execute(std::make_unique<TNote>(text, *op), document);
    }
  }
  EXPECT_EQ(text, c.Text);
  EXPECT_EQ(history.AtSavedState(), c.Saved);
  EXPECT_EQ(history.CanUndo(), c.CanUndo);
  EXPECT_EQ(history.CanRedo(), c.CanRedo);
  EXPECT_EQ(history.StepCount(), c.Steps);
}

// For example "asb<c<" runs a, saves, runs b and undoes it, then c replaces b and is undone: the
// text is "a", the saved point is reached, and the 2 steps are a and c, with c ready to redo. In
// "as<b<" b replaces the saved a instead, so the start is not saved.
INSTANTIATE_TEST_SUITE_P(
    Document, HistoryScript,
    ::testing::Values(THistoryCase{"Nothing", "", "", true, false, false, 0},
                      THistoryCase{"Linear", "abc", "abc", false, true, false, 3},
                      THistoryCase{"UndoneInReverse", "abc<<", "a", false, true, true, 3},
                      THistoryCase{"UndoneAndRedone", "abc<<<>>>", "abc", false, true, false, 3},
                      THistoryCase{"UndoAtTheStartDoesNothing", "a<<", "", true, false, true, 1},
                      THistoryCase{"RedoAtTheEndDoesNothing", "a<>>", "a", false, true, false, 1},
                      THistoryCase{"NewStepDropsTheRedoBranch", "abc<<d", "ad", false, true, false, 2},
                      THistoryCase{"NothingChangedKeepsTheRedoBranch", "ab<0", "a", false, true, true, 2},
                      THistoryCase{"SavedStateFoundByUndo", "asb<", "a", true, true, true, 2},
                      THistoryCase{"SavedStateFoundByRedo", "as<>", "a", true, true, false, 1},
                      THistoryCase{"SavedStateLeftByUndo", "as<", "", false, false, true, 1},
                      THistoryCase{"SavedStateDroppedWithTheRedoBranch", "as<b<", "", false, false, true, 1},
                      THistoryCase{"SavedStateBeforeADroppedBranchStays", "asb<c<", "a", true, true, true, 2},
                      THistoryCase{"SavedAgainAfterTheDrop", "as<bs", "b", true, true, false, 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Strokes on entry B before and after a change of the list: undone and
// redone across it, each lands on B wherever B is, and on B alone.
struct TListChangeCase {
  const char* Name;
  std::function<std::unique_ptr<TCommand>(TCursorData&)> Change;  // made on "ABC"
  const char* Order;                                              // the list after it
};

class StrokesAcrossListChanges : public ::testing::TestWithParam<TListChangeCase> {};

// The change of the list sits between two strokes, so the first stroke is undone and redone in the
// old order and the second in the new one.
TEST_P(StrokesAcrossListChanges, LandOnTheirEntry) {
  const TListChangeCase& c = GetParam();
  TCursorData document;
  TCommandHistory history;
  tandor::testing::AddNamedEntries(document, "ABC");
  const TEntryId b = tandor::testing::IdOfNamed(document, 'B');
  const std::vector<uint8_t> blank = document.EntryById(b).PixelState();
  const auto stroke = [&](int32_t X, int32_t Y, int32_t Color) {
    // B is looked up by id at each stroke, since its index may differ after the change.
    TCursorEntry& entry = document.EntryById(b);
    const std::vector<uint8_t> before = entry.PixelState();
    entry.Paint(X, Y, Color, TPaintMode::Opaque);
    history.Record(TPixelChange::Make(b, before, entry.PixelState()));
    return entry.PixelState();
  };
  const auto state = [&] { return document.EntryById(b).PixelState(); };
  // Catches a stroke undone or redone on a neighbour, which checking B alone might miss.
  const auto othersBlank = [&] {
    for (int32_t i = 0; i < document.Count(); ++i)
      if (document.GetEntry(i).Id() != b && document.GetEntry(i).PixelState() != blank) return false;
    return true;
  };

  const std::vector<uint8_t> first = stroke(1, 1, 3);
  history.Execute(c.Change(document), document);
  ASSERT_EQ(tandor::testing::EntryNames(document), c.Order);
  const std::vector<uint8_t> second = stroke(2, 2, 5);
  ASSERT_EQ(history.StepCount(), 3u);

  // The new order holds at this point: with "AnBC" the answer is 2, with "BC" it is 0.
  EXPECT_EQ(history.Undo(document), document.IndexOf(b));
  EXPECT_EQ(state(), first);
  history.Undo(document);
  EXPECT_EQ(tandor::testing::EntryNames(document), "ABC");
  EXPECT_EQ(history.Undo(document), 1);
  EXPECT_EQ(state(), blank);
  EXPECT_TRUE(othersBlank());

  EXPECT_EQ(history.Redo(document), 1);
  EXPECT_EQ(state(), first);
  history.Redo(document);
  EXPECT_EQ(tandor::testing::EntryNames(document), c.Order);
  EXPECT_EQ(history.Redo(document), document.IndexOf(b));
  EXPECT_EQ(state(), second);
  EXPECT_TRUE(othersBlank());
  EXPECT_FALSE(history.AtSavedState());
}

std::unique_ptr<TCommand> RemoveNamed(TCursorData& D, char Name) {
  return std::make_unique<TRemoveEntry>(tandor::testing::IdOfNamed(D, Name));
}

std::unique_ptr<TCommand> InsertAfter(TCursorData& D, char After) {
  return std::make_unique<TInsertEntry>(tandor::testing::NamedEntry(D, 'n'), tandor::testing::IdOfNamed(D, After));
}

std::unique_ptr<TCommand> MoveAfter(TCursorData& D, char Name, char After) {
  return std::make_unique<TMoveEntry>(tandor::testing::IdOfNamed(D, Name), tandor::testing::IdOfNamed(D, After));
}

// The cases shift B towards the front or the end, leave it in place, or move B itself: in "BAC" it
// is first because it was moved, in "BCA" because A left its front.
INSTANTIATE_TEST_SUITE_P(
    Document, StrokesAcrossListChanges,
    ::testing::Values(TListChangeCase{"EntryBeforeRemoved", [](TCursorData& D) { return RemoveNamed(D, 'A'); }, "BC"},
                      TListChangeCase{"EntryAfterRemoved", [](TCursorData& D) { return RemoveNamed(D, 'C'); }, "AB"},
                      TListChangeCase{"InsertedBefore", [](TCursorData& D) { return InsertAfter(D, 'A'); }, "AnBC"},
                      TListChangeCase{"InsertedFirst", [](TCursorData& D) { return InsertAfter(D, '-'); }, "nABC"},
                      TListChangeCase{"MovedFirst", [](TCursorData& D) { return MoveAfter(D, 'B', '-'); }, "BAC"},
                      TListChangeCase{"EntryBeforeMovedLast", [](TCursorData& D) { return MoveAfter(D, 'A', 'C'); },
                                      "BCA"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The removed entry comes back with its pixels, and the stroke on it
// before the removal is undone on it.
TEST(CommandHistory, RemovedEntryComesBackForItsStrokes) {
  TCursorData document;
  TCommandHistory history;
  tandor::testing::AddNamedEntries(document, "AB");
  const TEntryId a = tandor::testing::IdOfNamed(document, 'A');
  TCursorEntry& entry = document.EntryById(a);
  const std::vector<uint8_t> blank = entry.PixelState();
  entry.Paint(4, 4, 7, TPaintMode::Opaque);
  const std::vector<uint8_t> painted = entry.PixelState();
  history.Record(TPixelChange::Make(a, blank, painted));
  history.Execute(std::make_unique<TRemoveEntry>(a), document);
  EXPECT_EQ(tandor::testing::EntryNames(document), "B");
  EXPECT_EQ(history.Undo(document), 0);  // A is back, first
  EXPECT_EQ(document.EntryById(a).PixelState(), painted);
  EXPECT_EQ(history.Undo(document), 0);
  EXPECT_EQ(document.EntryById(a).PixelState(), blank);
  EXPECT_EQ(history.Redo(document), 0);
  EXPECT_EQ(history.Redo(document), 0);  // B now in A's place
  EXPECT_EQ(tandor::testing::EntryNames(document), "B");
  // The stroke changed one cell and costs little, so a total above a whole state's size shows that
  // the held entry is counted.
  EXPECT_GT(history.MemoryBytes(), blank.size());  // the removed entry is held
}

}  // namespace
}  // namespace tandor
