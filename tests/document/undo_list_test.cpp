// The step list behind both histories, on a text as its target: which
// steps it keeps, what undo and redo show, and when the target is the one
// last saved.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "document/undo_list.h"

namespace tandor {
namespace {

// Every letter command claims this many bytes, so that the list's sum
// shows which commands it still holds.
constexpr size_t LetterBytes = 1000;

// Do appends the letter, Undo takes it off; both show the letter. While
// *Refusing is set, both throw before changing anything.
class TLetter {
public:
  explicit TLetter(char Letter, const bool* Refusing = nullptr) : FLetter(Letter), FRefusing(Refusing) {}
  char Do(std::string& Text) {
    Refuse();
    Text += FLetter;
    return FLetter;
  }
  char Undo(std::string& Text) {
    Refuse();
    EXPECT_FALSE(Text.empty() || Text.back() != FLetter) << FLetter << " undone out of order: " << Text;
    if (!Text.empty()) Text.pop_back();
    return FLetter;
  }
  size_t MemoryBytes() const { return LetterBytes; }

private:
  void Refuse() const {
    if (FRefusing != nullptr && *FRefusing) throw std::runtime_error("refused");
  }
  char FLetter;
  const bool* FRefusing;
};

using TLetterList = TUndoList<TLetter, std::string>;

struct TUndoListCase {
  const char* Name;
  // A small letter is executed, a capital one appended by hand and then
  // recorded (as its small letter); '0' executes a null command, '<'
  // undoes, '>' redoes, 's' marks the text saved.
  std::string Script;
  // After each operation: 'y' when the list is at the saved state, else 'n'.
  std::string SavedAfterEach;
  // What each execute, undo and redo showed, in order ('-': nothing).
  std::string Shown;
  std::string Text;
  size_t Steps;  // held at the end
};

class UndoListScript : public ::testing::TestWithParam<TUndoListCase> {};

TEST_P(UndoListScript, FollowsTheSavedMarkStepByStep) {
  const TUndoListCase& c = GetParam();
  ASSERT_EQ(c.Script.size(), c.SavedAfterEach.size()) << "a malformed case";
  TLetterList list;
  std::string text;
  std::string saved;
  std::string shown;
  const auto show = [&](std::optional<char> Shown) { shown += Shown.value_or('-'); };
  for (const char op : c.Script) {
    if (op == '<') {
      show(list.Undo(text));
    } else if (op == '>') {
      show(list.Redo(text));
    } else if (op == 's') {
      list.MarkSaved();
    } else if (op == '0') {
      show(list.Execute(nullptr, text));
    } else if (op >= 'A' && op <= 'Z') {
      const char letter = static_cast<char>(op - 'A' + 'a');
      text += letter;
      list.Record(std::make_unique<TLetter>(letter));
    } else {
      show(list.Execute(std::make_unique<TLetter>(op), text));
    }
    saved += list.AtSavedState() ? 'y' : 'n';
  }
  EXPECT_EQ(saved, c.SavedAfterEach);
  EXPECT_EQ(shown, c.Shown);
  EXPECT_EQ(text, c.Text);
  EXPECT_EQ(list.StepCount(), c.Steps);
  // Only the steps still held count, each with its slot in the list.
  EXPECT_GE(list.MemoryBytes(), c.Steps * (LetterBytes + sizeof(void*)));
  EXPECT_LT(list.MemoryBytes(), (c.Steps + 1) * LetterBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Document, UndoListScript,
    ::testing::Values(TUndoListCase{"NothingDoneIsSaved", "", "", "", "", 0},
                      TUndoListCase{"ExecuteLeavesTheSavedState", "a", "n", "a", "a", 1},
                      TUndoListCase{"UndoBackToTheStart", "a<", "ny", "aa", "", 1},
                      TUndoListCase{"RedoAwayAndBack", "as<>", "nyny", "aaa", "a", 1},
                      TUndoListCase{"SavedAfterASecondStep", "abs<>", "nnyny", "abbb", "ab", 2},
                      TUndoListCase{"UndoAndRedoPastTheEndsShowNothing", "<a>><<", "ynnnyy", "-a--a-", "", 1},
                      TUndoListCase{"RecordedStepIsNotDoneAgain", "AB<", "nnn", "b", "a", 2},
                      TUndoListCase{"RecordedStepRedoesLikeAnother", "As<>", "nyny", "aa", "a", 1},
                      TUndoListCase{"RecordDropsTheUndoneSteps", "abc<<D", "nnnnnn", "abccb", "ad", 2},
                      TUndoListCase{"NullCommandAddsNothing", "0as0", "ynyy", "-a-", "a", 1},
                      TUndoListCase{"NullCommandKeepsTheRedoSteps", "ab<0>", "nnnnn", "abb-b", "ab", 2},
                      TUndoListCase{"UndonePastTheSaveThenANewStepNeverSavedAgain", "as<b<>", "nynnnn", "aabbb", "b",
                                    1},
                      TUndoListCase{"SaveDroppedByARecordedStep", "abs<<C<<>>", "nnynnnnnnn", "abbac-c-", "c", 1},
                      TUndoListCase{"SaveBeforeTheDroppedStepsStays", "asbc<<d<", "nynnnyny", "abccbdd", "a", 2},
                      TUndoListCase{"SavingAgainAfterTheDrop", "as<bs<>", "nynnyny", "aabbb", "b", 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A command that throws leaves the list where it was: the step stays to be
// undone (or redone), and the saved mark still matches the target.
TEST(UndoList, ThrowingCommandLeavesTheCount) {
  TLetterList list;
  std::string text;
  bool refusing = false;
  list.Execute(std::make_unique<TLetter>('a'), text);
  list.MarkSaved();
  list.Execute(std::make_unique<TLetter>('b', &refusing), text);

  refusing = true;
  EXPECT_THROW(list.Undo(text), std::runtime_error);
  EXPECT_EQ(text, "ab");
  EXPECT_TRUE(list.CanUndo());
  EXPECT_FALSE(list.CanRedo());
  EXPECT_FALSE(list.AtSavedState());

  refusing = false;
  EXPECT_EQ(list.Undo(text), 'b');
  EXPECT_TRUE(list.AtSavedState());

  refusing = true;
  EXPECT_THROW(list.Redo(text), std::runtime_error);
  EXPECT_EQ(text, "a");
  EXPECT_TRUE(list.CanRedo());
  EXPECT_TRUE(list.AtSavedState());

  refusing = false;
  EXPECT_EQ(list.Redo(text), 'b');
  EXPECT_EQ(text, "ab");
  EXPECT_FALSE(list.AtSavedState());
}

// A new step whose Do throws is not kept, and the undone steps stay.
TEST(UndoList, RefusedStepIsNotKept) {
  TLetterList list;
  std::string text;
  const bool refusing = true;
  list.Execute(std::make_unique<TLetter>('a'), text);
  list.Undo(text);
  EXPECT_THROW(list.Execute(std::make_unique<TLetter>('b', &refusing), text), std::runtime_error);
  EXPECT_EQ(list.StepCount(), 1u);
  EXPECT_TRUE(list.CanRedo());
  EXPECT_TRUE(list.AtSavedState());
}

}  // namespace
}  // namespace tandor
