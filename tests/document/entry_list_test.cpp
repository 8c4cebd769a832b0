// The document's list of entries: insert, remove and move, and the ids
// that stay with the entries while their indexes change.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "document/errors.h"
#include "tests/document/test_support.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor::testing {
namespace {

// One change to the list ABCD. Change gets the document itself, so it can also make the entry it
// inserts.
struct TListCase {
  const char* Name;
  std::function<void(TCursorData&)> Change;
  const char* Expected;  // the order after the change; "" for EListError
};

class EntryList : public ::testing::TestWithParam<TListCase> {};

TEST_P(EntryList, ChangesTheOrderAndEveryEntryKeepsItsId) {
  const TListCase& c = GetParam();
  TCursorData data;
  AddNamedEntries(data, "ABCD");
  std::map<char, TEntryId> ids;
  // The ids are noted before the change, so the later checks can follow each entry to its new
  // index.
  for (const char name : std::string("ABCD")) ids[name] = IdOfNamed(data, name);
  if (std::string(c.Expected).empty()) {
    EXPECT_THROW(c.Change(data), EListError);
    // A refused change must leave the list as it was, not half done.
    EXPECT_EQ(EntryNames(data), "ABCD");
  } else {
    c.Change(data);
    EXPECT_EQ(EntryNames(data), c.Expected);
  }
  for (const auto& [name, id] : ids) {
    const int32_t index = data.IndexOf(id);
    if (index < 0) continue;  // removed
    // An entry's name is kept as the X of its hotspot, which ties the id to the content and not
    // just to a position.
    EXPECT_EQ(static_cast<char>(data.GetHotSpot(index).X), name);
    // Compares addresses: both lookups must reach the same object, not equal copies.
    EXPECT_EQ(&data.EntryById(id), &data.GetEntry(index));
  }
}

// Insertion accepts the index 4, just past the end, while removing and moving stop at 3. A move's
// target is the index the entry has afterwards: moving 0 to 3 takes A out, leaving BCD, and puts
// it back at 3 for BCDA. Inserting null is no error and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Document, EntryList,
    ::testing::Values(TListCase{"InsertFirst", [](TCursorData& D) { D.InsertEntry(0, NamedEntry(D, 'n')); }, "nABCD"},
                      TListCase{"InsertBetween", [](TCursorData& D) { D.InsertEntry(2, NamedEntry(D, 'n')); }, "ABnCD"},
                      TListCase{"InsertLast", [](TCursorData& D) { D.InsertEntry(4, NamedEntry(D, 'n')); }, "ABCDn"},
                      TListCase{"InsertBeforeTheList", [](TCursorData& D) { D.InsertEntry(-1, NamedEntry(D, 'n')); },
                                ""},
                      TListCase{"InsertBeyondTheEnd", [](TCursorData& D) { D.InsertEntry(5, NamedEntry(D, 'n')); }, ""},
                      TListCase{"InsertNothing", [](TCursorData& D) { D.InsertEntry(1, nullptr); }, "ABCD"},
                      TListCase{"RemoveFirst", [](TCursorData& D) { D.RemoveEntry(0); }, "BCD"},
                      TListCase{"RemoveBetween", [](TCursorData& D) { D.RemoveEntry(2); }, "ABD"},
                      TListCase{"RemoveLast", [](TCursorData& D) { D.RemoveEntry(3); }, "ABC"},
                      TListCase{"RemoveBeforeTheList", [](TCursorData& D) { D.RemoveEntry(-1); }, ""},
                      TListCase{"RemoveBeyondTheEnd", [](TCursorData& D) { D.RemoveEntry(4); }, ""},
                      TListCase{"MoveFirstToLast", [](TCursorData& D) { D.MoveEntry(0, 3); }, "BCDA"},
                      TListCase{"MoveLastToFirst", [](TCursorData& D) { D.MoveEntry(3, 0); }, "DABC"},
                      TListCase{"MoveOneDown", [](TCursorData& D) { D.MoveEntry(1, 2); }, "ACBD"},
                      TListCase{"MoveOneUp", [](TCursorData& D) { D.MoveEntry(2, 1); }, "ACBD"},
                      TListCase{"MoveInPlace", [](TCursorData& D) { D.MoveEntry(1, 1); }, "ABCD"},
                      TListCase{"MoveFromBeyondTheEnd", [](TCursorData& D) { D.MoveEntry(4, 0); }, ""},
                      TListCase{"MoveBeyondTheEnd", [](TCursorData& D) { D.MoveEntry(0, 4); }, ""},
                      TListCase{"MoveBeforeTheList", [](TCursorData& D) { D.MoveEntry(0, -1); }, ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(EntryIds, LoadedAndAddedEntriesGetIdsNeverGivenBefore) {
  TCursorData data;
  LoadBytes(data, fixtures::BuildCursorFile(3, {4}));
  AddNamedEntries(data, "n");
  std::set<TEntryId> given;
  for (int32_t i = 0; i < data.Count(); ++i) given.insert(data.GetEntry(i).Id());
  EXPECT_EQ(given.size(), 4u);
  // 0 is kept free to mean no entry.
  EXPECT_EQ(given.count(0), 0u);
  // Removed entries' ids are not given again, neither to entries added
  // later nor to entries loaded after them.
  data.RemoveEntry(3);
  // The higher index goes first, as removing entry 0 would shift the other one down. This also
  // takes out the entry added last, whose id a scheme of highest remaining id plus one would give
  // again.
  data.RemoveEntry(0);
  AddNamedEntries(data, "m");
  LoadBytes(data, fixtures::BuildCursorFile(2, {8}));
  // Two entries remain of the four, one is added and two are loaded: loading appends to the list
  // and does not replace it.
  ASSERT_EQ(data.Count(), 5);
  // Starts at 2 because the first two entries are the survivors, whose ids are already in the set;
  // insert reports false for an id seen before.
  for (int32_t i = 2; i < data.Count(); ++i) EXPECT_TRUE(given.insert(data.GetEntry(i).Id()).second) << i;
}

TEST(EntryIds, AnEntryTakenOutKeepsItsIdWhenPutBack) {
  TCursorData data;
  AddNamedEntries(data, "ABC");
  const TEntryId b = IdOfNamed(data, 'B');
  // Removal hands ownership to the caller, so the entry lives on outside the list with its id,
  // while the document no longer finds it.
  std::unique_ptr<TCursorEntry> taken = data.RemoveEntry(1);
  EXPECT_EQ(taken->Id(), b);
  EXPECT_EQ(data.IndexOf(b), -1);
  EXPECT_THROW(data.EntryById(b), EListError);
  // The index counts in the shortened list: AC with B put in at 2 gives ACB.
  data.InsertEntry(2, std::move(taken));
  EXPECT_EQ(EntryNames(data), "ACB");
  EXPECT_EQ(data.IndexOf(b), 2);
}

TEST(EntryIds, AnEntryFromAnotherDocumentGetsAnIdOfItsNewOne) {
  TCursorData first, second;
  AddNamedEntries(first, "AB");
  AddNamedEntries(second, "C");
  const TEntryId c = IdOfNamed(second, 'C');
  std::unique_ptr<TCursorEntry> moved = second.RemoveEntry(0);
  first.InsertEntry(0, std::move(moved));
  EXPECT_EQ(EntryNames(first), "CAB");
  const TEntryId given = first.GetEntry(0).Id();
  EXPECT_EQ(first.GetEntry(0).Owner(), &first);
  // An id has meaning within one document only, so the one C brought along could equal that of A
  // or B; insertion must give it one that is free here.
  EXPECT_NE(given, IdOfNamed(first, 'A'));
  EXPECT_NE(given, IdOfNamed(first, 'B'));
  // Back in its first document, it is a stranger there now: a new id.
  second.InsertEntry(0, first.RemoveEntry(0));
  EXPECT_NE(IdOfNamed(second, 'C'), c);
}

TEST(EntryIds, NoIdNamesAnEntry) {
  TCursorData data;
  AddNamedEntries(data, "A");
  EXPECT_EQ(data.IndexOf(0), -1);
  // An id that no entry has gives -1 from IndexOf, whereas EntryById throws, having no entry to
  // refer to.
  EXPECT_EQ(data.IndexOf(IdOfNamed(data, 'A') + 1), -1);
  EXPECT_THROW(data.EntryById(0), EListError);
}

}  // namespace
}  // namespace tandor::testing
