// The entry navigation's view of the document: the up-down and the
// counter follow the entries and the entry a step undone or redone shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "tests/editor/editor_harness.h"

namespace tandor::testing {
namespace {

TEST(EntryNavigator, FollowsTheEntriesOfAStepUndoneAndRedone) {
  struct Case {
    const char* Name;
    std::function<void(TForm1&, TEditorSession&)> Step;
    // After the step undone, then redone: the counter and the up-down's
    // range and place.
    std::string UndoneCounter;
    int UndoneMax, UndonePlace;
    std::string RedoneCounter;
    int RedoneMax, RedonePlace;
  };
  const std::vector<Case> cases = {
      {"the last entry removed",
       [](TForm1& F, TEditorSession&) {
         ASSERT_TRUE(F.KeyDown(VK_NEXT, 0));
         ASSERT_TRUE(F.KeyDown(VK_NEXT, 0));
         ASSERT_TRUE(F.KeyDown(VK_DELETE, ssCtrl));
       },
       "3/3", 2, 2, "2/2", 1, 1},
      {"a stroke on another entry",
       [](TForm1& F, TEditorSession& S) {
         ASSERT_TRUE(F.KeyDown(VK_NEXT, 0));
         ASSERT_TRUE(F.KeyDown(VK_NEXT, 0));
         S.Click(*F.MagnifiedView, 15, 15);
         ASSERT_TRUE(F.KeyDown(VK_PRIOR, 0));
         ASSERT_TRUE(F.KeyDown(VK_PRIOR, 0));
       },
       "3/3", 2, 2, "3/3", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditorEnvironment env;
    env.RegisterCurFiles();
    TEditorSession session(env, {WriteCursor(env.Folder(), "three.cur", ThreeEntries())});
    TForm1& f = *session.Form;
    c.Step(f, session);
    f.Undo();
    EXPECT_EQ(f.EntryCounter->Caption(), c.UndoneCounter);
    EXPECT_EQ(f.EntryUpDown->Max, c.UndoneMax);
    EXPECT_EQ(f.EntryUpDown->Position, c.UndonePlace);
    // Moved away, then the step redone.
    ASSERT_TRUE(f.KeyDown(VK_PRIOR, 0));
    ASSERT_TRUE(f.KeyDown(VK_PRIOR, 0));
    ASSERT_EQ(f.EntryCounter->Caption().front(), '1');
    f.Redo();
    EXPECT_EQ(f.EntryCounter->Caption(), c.RedoneCounter);
    EXPECT_EQ(f.EntryUpDown->Max, c.RedoneMax);
    EXPECT_EQ(f.EntryUpDown->Position, c.RedonePlace);
  }
}

}  // namespace
}  // namespace tandor::testing
