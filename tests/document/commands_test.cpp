// Entry commands alone: what Do and Undo make of the list, done again as
// a redo does, and the entry each asks to show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/commands.h"
#include "document/errors.h"
#include "tests/document/test_support.h"

namespace tandor::testing {
namespace {

// Runs commands straight on a document, without a history, and checks the order, the ids and the
// entry that Do and Undo ask to show. An entry's name is a letter kept as the X of its hot spot,
// so a list reads as a string such as "ABC", and an id not in the list reads as '-'. The table of
// cases goes through Do and Undo twice, since a redo is a second Do on the same command object.
// Later tests cover refused commands and palette changes, which are built from the document first
// and take effect at Do.
char NameOf(const TCursorData& Data, TEntryId Id) {
  const int32_t index = Data.IndexOf(Id);
  return index < 0 ? '-' : static_cast<char>(Data.GetHotSpot(index).X);
}

struct TEntryCommandCase {
  const char* Name;
  const char* Start;
  std::function<std::unique_ptr<TCommand>(TCursorData&)> Make;
  const char* Done;  // the order after Do
  char ShownDone;    // the entry Do asks to show ('-': none)
  char ShownUndone;
};

class EntryCommand : public ::testing::TestWithParam<TEntryCommandCase> {};

TEST_P(EntryCommand, DoUndoAndDoAgain) {
  const TEntryCommandCase& c = GetParam();
  TCursorData data;
  AddNamedEntries(data, c.Start);
  std::vector<TEntryId> ids;
  // Ids are noted before the command runs, because an entry rebuilt under a new id would still
  // pass a check of names.
  for (int32_t i = 0; i < data.Count(); ++i) ids.push_back(data.GetEntry(i).Id());
  std::unique_ptr<TCommand> command = c.Make(data);
  TEntryId firstShown = 0;
  for (int round = 0; round < 2; ++round) {
    const TEntryId shown = command->Do(data);
    if (round == 0) firstShown = shown;
    EXPECT_EQ(shown, firstShown);  // an inserted entry comes back with its id
    EXPECT_EQ(NameOf(data, shown), c.ShownDone) << round;
    EXPECT_EQ(EntryNames(data), c.Done) << round;
    EXPECT_EQ(NameOf(data, command->Undo(data)), c.ShownUndone) << round;
    EXPECT_EQ(EntryNames(data), c.Start) << round;
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(data.GetEntry(static_cast<int32_t>(i)).Id(), ids[i]) << round;
  }
  EXPECT_GT(command->MemoryBytes(), 0u);
}

// Entry n inserted after entry After ('-': first).
std::unique_ptr<TCommand> Insert(TCursorData& D, char After) {
  return std::make_unique<TInsertEntry>(NamedEntry(D, 'n'), IdOfNamed(D, After));
}

// The entry shown is the one now in the place of what went away, or the last if nothing follows:
// undoing n out of "ABnC" shows C, removing C from "ABC" shows B, and an emptied list shows none.
// A move shows the moved entry both ways, even where the order stays the same.
INSTANTIATE_TEST_SUITE_P(
    Document, EntryCommand,
    ::testing::Values(
        TEntryCommandCase{"InsertFirst", "ABC", [](TCursorData& D) { return Insert(D, '-'); }, "nABC", 'n', 'A'},
        TEntryCommandCase{"InsertAfterB", "ABC", [](TCursorData& D) { return Insert(D, 'B'); }, "ABnC", 'n', 'C'},
        TEntryCommandCase{"InsertLast", "ABC", [](TCursorData& D) { return Insert(D, 'C'); }, "ABCn", 'n', 'C'},
        TEntryCommandCase{"InsertIntoNone", "", [](TCursorData& D) { return Insert(D, '-'); }, "n", 'n', '-'},
        TEntryCommandCase{"RemoveFirst", "ABC",
                          [](TCursorData& D) { return std::make_unique<TRemoveEntry>(IdOfNamed(D, 'A')); }, "BC", 'B',
                          'A'},
        TEntryCommandCase{"RemoveBetween", "ABC",
                          [](TCursorData& D) { return std::make_unique<TRemoveEntry>(IdOfNamed(D, 'B')); }, "AC", 'C',
                          'B'},
        TEntryCommandCase{"RemoveLast", "ABC",
                          [](TCursorData& D) { return std::make_unique<TRemoveEntry>(IdOfNamed(D, 'C')); }, "AB", 'B',
                          'C'},
        TEntryCommandCase{"RemoveTheOnlyOne", "A",
                          [](TCursorData& D) { return std::make_unique<TRemoveEntry>(IdOfNamed(D, 'A')); }, "", '-',
                          'A'},
        TEntryCommandCase{
            "MoveFirstAfterLast", "ABC",
            [](TCursorData& D) { return std::make_unique<TMoveEntry>(IdOfNamed(D, 'A'), IdOfNamed(D, 'C')); }, "BCA",
            'A', 'A'},
        TEntryCommandCase{"MoveLastToFirst", "ABC",
                          [](TCursorData& D) { return std::make_unique<TMoveEntry>(IdOfNamed(D, 'C'), 0); }, "CAB", 'C',
                          'C'},
        TEntryCommandCase{
            "MoveLastAfterFirst", "ABCD",
            [](TCursorData& D) { return std::make_unique<TMoveEntry>(IdOfNamed(D, 'D'), IdOfNamed(D, 'A')); }, "ADBC",
            'D', 'D'},
        TEntryCommandCase{
            "MoveFirstAfterSecond", "ABCD",
            [](TCursorData& D) { return std::make_unique<TMoveEntry>(IdOfNamed(D, 'A'), IdOfNamed(D, 'B')); }, "BACD",
            'A', 'A'},
        TEntryCommandCase{
            "MoveInPlace", "ABC",
            [](TCursorData& D) { return std::make_unique<TMoveEntry>(IdOfNamed(D, 'B'), IdOfNamed(D, 'A')); }, "ABC",
            'B', 'B'}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(EntryCommands, TheInsertedEntryKeepsItsIdThroughUndoAndRedo) {
  TCursorData data;
  AddNamedEntries(data, "AB");
  TInsertEntry insert(TCursorEntry::Blank(&data, 16, 1), IdOfNamed(data, 'A'));
  // Before its first Do the command answers 0, the id of no entry; the real id is known once the
  // entry has been added.
  EXPECT_EQ(insert.Entry(), 0u);
  const TEntryId id = insert.Do(data);
  EXPECT_EQ(insert.Entry(), id);
  insert.Undo(data);
  EXPECT_EQ(data.IndexOf(id), -1);
  insert.Do(data);
  EXPECT_EQ(data.IndexOf(id), 1);
}

// A command whose entries are gone, or done twice, stops with EListError
// and leaves the document as it was.
TEST(EntryCommands, MissingEntriesAreRefused) {
  TCursorData data;
  AddNamedEntries(data, "AB");
  // B was added last, so the id after its own names no entry yet. Checks using it come before the
  // successful insert at the end, which could be given that very id.
  const TEntryId gone = IdOfNamed(data, 'B') + 1;
  EXPECT_THROW(TRemoveEntry(gone).Do(data), EListError);
  EXPECT_THROW(TMoveEntry(gone, 0).Do(data), EListError);
  EXPECT_THROW(TMoveEntry(IdOfNamed(data, 'A'), gone).Do(data), EListError);
  EXPECT_THROW(TMoveEntry(IdOfNamed(data, 'A'), IdOfNamed(data, 'A')).Do(data), EListError);
  EXPECT_THROW(TInsertEntry(TCursorEntry::Blank(&data, 16, 1), gone).Do(data), EListError);
  EXPECT_THROW(TInsertEntry(nullptr, 0), EListError);
  // Undo without a Do before it has no removed entry to put back.
  EXPECT_THROW(TRemoveEntry(IdOfNamed(data, 'A')).Undo(data), EListError);
  EXPECT_THROW(THotSpotMove::Make(gone, TPoint{0, 0}, TPoint{1, 1})->Do(data), EListError);
  EXPECT_THROW(TPixelChange::Make(gone, {0}, {1})->Do(data), EListError);
  TInsertEntry insert(TCursorEntry::Blank(&data, 16, 1), 0);
  insert.Do(data);
  // After the first Do the entry is in the list already, so a second one without an Undo between
  // has nothing to insert.
  EXPECT_THROW(insert.Do(data), EListError);
  // The inserted blank stands first with a character of its own, which is cut off before comparing
  // A and B.
  EXPECT_EQ(EntryNames(data).substr(1), "AB");
}

}  // namespace
}  // namespace tandor::testing

namespace tandor::testing {
namespace {

// A palette colour changed: every pixel of that index shows it, undo gives
// back the saved bytes exactly.
TEST(PaletteChange, RecoloursEveryPixelOfTheIndexAndUndoesToTheSameBytes) {
  TCursorData data;
  data.AddEntry(TCursorEntry::Blank(&data, 4, 4));
  TCursorEntry& entry = data.GetEntry(0);
  for (int32_t x = 0; x < 4; ++x) entry.Paint(x, x, 9, TPaintMode::Opaque);  // red
  entry.Paint(1, 0, 9, TPaintMode::Masked);                                  // red XOR
  // The whole saved file is compared at the end, so a stray change outside the palette would show
  // too.
  const std::vector<uint8_t> original = SaveBytes(data);

  constexpr TColor Orange{255, 128, 0};
  std::unique_ptr<TPaletteChange> change = TPaletteChange::Make(data, entry.Id(), 9, Orange);
  ASSERT_TRUE(change);
  EXPECT_EQ(entry.PaletteColor(9), (TColor{255, 0, 0})) << "made, not done";
  EXPECT_EQ(change->Do(data), entry.Id());
  EXPECT_EQ(entry.PaletteColor(9), Orange);
  bool isXor = false;
  EXPECT_EQ(entry.PixelAt(2, 2), (TRgba{255, 128, 0, 255}));
  // An inverting pixel also takes its colour from the palette, and recolouring must leave it
  // marked as XOR.
  EXPECT_EQ(entry.PixelAt(1, 0, &isXor), (TRgba{255, 128, 0, 255}));
  EXPECT_TRUE(isXor);
  EXPECT_EQ(entry.PixelAt(0, 1), (TRgba{})) << "other pixels as they were";
  EXPECT_EQ(change->Undo(data), entry.Id());
  EXPECT_EQ(SaveBytes(data), original);
}

TEST(PaletteChange, SameColourIsNoStepAndEntriesWithoutThatColourAreRefused) {
  TCursorData data;
  data.AddEntry(TCursorEntry::Blank(&data, 4, 1));
  data.AddEntry(TCursorEntry::Blank(&data, 4, 32));
  const TEntryId mono = data.GetEntry(0).Id(), direct = data.GetEntry(1).Id();
  // At 1 bit index 1 is white already, so there is no command to make; a history ignores the null.
  EXPECT_EQ(TPaletteChange::Make(data, mono, 1, TColor{255, 255, 255}), nullptr);
  // A 1-bit palette has indexes 0 and 1, so 2 is the first past the end and -1 lies before the
  // start.
  EXPECT_THROW(TPaletteChange::Make(data, mono, 2, TColor{1, 2, 3}), EListError);
  EXPECT_THROW(TPaletteChange::Make(data, mono, -1, TColor{1, 2, 3}), EListError);
  // At 32 bits pixels hold their colours directly, so even index 0 has no palette entry.
  EXPECT_THROW(TPaletteChange::Make(data, direct, 0, TColor{1, 2, 3}), EListError);
  EXPECT_THROW(TPaletteChange::Make(data, direct + 1, 0, TColor{1, 2, 3}), EListError);
}

}  // namespace
}  // namespace tandor::testing
