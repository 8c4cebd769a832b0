// The live pointer: a cursor file's entry made into a pointer by the editor.
#include <gtest/gtest.h>

#include "editor/live_pointer.h"
#include "platform/headless.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor {
namespace {

// Turns cursor files written to a temporary folder into pointers on the headless backend, checking
// that a good file gives its size and hotspot and a bad one gives null.
class LivePointer : public ::testing::Test {
protected:
  // Returns the full path, so a call can stand directly as the argument of LoadCursorFromFile.
  std::string Write(const std::vector<uint8_t>& Bytes, const std::string& Name) {
    const std::string path = Temp.File(Name);
    fixtures::WriteFileBytes(path, Bytes);
    return path;
  }
  testing::TTempDir Temp;
  THeadlessBackend Backend;
};

TEST_F(LivePointer, CursorFileGivesItsEntryAsThePointer) {
  TCursors cursors(Backend);
  fixtures::EntrySpec spec;
  // Two different values, so that swapped coordinates would show.
  spec.HotSpotX = 1;
  spec.HotSpotY = 2;
  const HCURSOR pointer = LoadCursorFromFile(cursors, Write(fixtures::BuildCursorFile({spec}), "TANDOR.CUR"));
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->Width, 32);
  EXPECT_EQ(pointer->HotX, 1);
  EXPECT_EQ(pointer->HotY, 2);
  EXPECT_TRUE(cursors.DestroyCursor(pointer));
}

TEST_F(LivePointer, FilesThatAreNotCursorsGiveNoHandle) {
  TCursors cursors(Backend);
  fixtures::EntrySpec spec;
  std::vector<uint8_t> truncated = fixtures::BuildCursorFile({spec});
  // Cuts into the end of the file: the start is intact, but the data stop short.
  truncated.resize(truncated.size() - 10);
  EXPECT_EQ(LoadCursorFromFile(cursors, Temp.File("missing.cur")), nullptr);
  EXPECT_EQ(LoadCursorFromFile(cursors, Write(truncated, "short.cur")), nullptr);
  // A file built without entries has nothing to make a pointer from.
  EXPECT_EQ(LoadCursorFromFile(cursors, Write(fixtures::BuildCursorFile({}), "empty.cur")), nullptr);
  EXPECT_EQ(LoadCursorFromFile(cursors, Write({1, 2, 3}, "junk.cur")), nullptr);
}

}  // namespace
}  // namespace tandor
