// The palette's view of the document: a step and its undo draw the colours
// of the entry they show, as navigating to that entry draws them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/view_expectations.h"

namespace tandor::testing {
namespace {

TEST(PaletteView, AStepAndItsUndoDrawTheColoursOfTheEntryShown) {
  struct Case {
    const char* Name;
    // Makes a step, after which the entry first at Done is shown; undone,
    // the step shows the entry first at Undone.
    std::function<void(TForm1&, TEditorSession&)> Step;
    int Done, Undone;
  };
  const std::vector<Case> cases = {
      {"a removed entry", [](TForm1& F, TEditorSession&) { ASSERT_TRUE(F.KeyDown(VK_DELETE, ssCtrl)); }, 1, 0},
      {"a stroke on another entry",
       [](TForm1& F, TEditorSession& S) {
         ASSERT_TRUE(F.KeyDown(VK_NEXT, 0));
         S.Click(*F.MagnifiedView, 15, 15);
         ASSERT_TRUE(F.KeyDown(VK_PRIOR, 0));
       },
       0, 1},
  };
  // Two entries of other colours: 16 of the fixture's, 2 of their own.
  std::vector<fixtures::EntrySpec> entries(2);
  entries[1].BitCount = 1;
  entries[1].PaletteBGRA = [](int I) { return I == 0 ? 0xFF2040C0u : 0xFFC08020u; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditorEnvironment env;
    env.RegisterCurFiles();
    TEditorSession session(env, {WriteCursor(env.Folder(), "two.cur", entries)});
    TForm1& f = *session.Form;
    // Each entry's palette as navigation draws it.
    std::vector<TBitmap> drawn;
    drawn.push_back(f.Palette->Bitmap);
    ASSERT_TRUE(f.KeyDown(VK_NEXT, 0));
    drawn.push_back(f.Palette->Bitmap);
    ASSERT_TRUE(f.KeyDown(VK_PRIOR, 0));
    ASSERT_NE(CompareBitmaps(drawn[0], drawn[1]), "");
    c.Step(f, session);
    EXPECT_EQ(CompareBitmaps(f.Palette->Bitmap, drawn[c.Done]), "");
    f.Undo();
    ASSERT_EQ(f.Index(), c.Undone);
    EXPECT_EQ(CompareBitmaps(f.Palette->Bitmap, drawn[c.Undone]), "");
  }
}

}  // namespace
}  // namespace tandor::testing
