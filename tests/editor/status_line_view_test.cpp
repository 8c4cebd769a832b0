// The status line's view of the document: a step undone or redone shows
// the entry it changes, without the pixel the pointer was over.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "tests/editor/editor_harness.h"

namespace tandor::testing {
namespace {

TEST(StatusLineView, AStepUndoneShowsTheEntryItChanges) {
  struct Case {
    const char* Name;
    // Makes a step, then leaves another entry or the same one shown.
    std::function<void(TForm1&, TEditorSession&)> Step;
    std::string Text;  // after the step is undone
  };
  const std::vector<Case> cases = {
      {"a stroke on another entry",
       [](TForm1& F, TEditorSession& S) {
         ASSERT_TRUE(F.KeyDown(VK_NEXT, 0));
         S.Click(*F.MagnifiedView, 15, 15);
         ASSERT_TRUE(F.KeyDown(VK_PRIOR, 0));
       },
       "hotspot 5, 7   32 x 32, 4-bit"},
      {"a stroke on the entry shown", [](TForm1& F, TEditorSession& S) { S.Click(*F.MagnifiedView, 15, 15); },
       "hotspot 0, 0   32 x 32, 4-bit"},
      {"a removed entry", [](TForm1& F, TEditorSession&) { ASSERT_TRUE(F.KeyDown(VK_DELETE, ssCtrl)); },
       "hotspot 0, 0   32 x 32, 4-bit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditorEnvironment env;
    env.RegisterCurFiles();
    TEditorSession session(env, {WriteCursor(env.Folder(), "three.cur", ThreeEntries())});
    TForm1& f = *session.Form;
    c.Step(f, session);
    session.Move(*f.MagnifiedView, 25, 5);
    ASSERT_EQ(f.StatusLine->Caption().rfind("2, 0  #", 0), 0u) << f.StatusLine->Caption();
    f.Undo();
    EXPECT_EQ(f.StatusLine->Caption(), c.Text);
  }
}

}  // namespace
}  // namespace tandor::testing
