// xcurconv --list: one line per image of .cur, .ico, .ani and Xcursor
// files, and the command line's layout of several files.
#include "xcursor/listing.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/cli.h"
#include "xcursor/convert.h"
#include "document/formats/ani_format.h"

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;
using tandor::fixtures::EntrySpec;
using tandor::fixtures::WriteFileBytes;

// Makes the Xcursor form of a Windows cursor with default conversion options, so the table can
// list one animation in both formats. The conversion's notes are dropped here; the test checks
// only those of ListImages.
Bytes ToX(const Bytes& Windows) {
  TNotes notes;
  return ConvertBytes(Windows, {}, notes).Bytes;
}

// One row of the table. A string in Lines gives an image's nominal size, width x height, hotspot,
// delay in ms, frame number and stored kind. Their order counts too, as the whole vector is
// compared.
struct ListCase {
  std::string Name;
  Bytes File;
  std::vector<std::string> Lines;
};
// GoogleTest prints a parameter with this operator; without it the output would be a dump of the
// struct's bytes instead of the case's name.
std::ostream& operator<<(std::ostream& Out, const ListCase& Case) { return Out << Case.Name; }
class ListingTest : public ::testing::TestWithParam<ListCase> {};

// The file is named plain f, with no extension, so ListImages can tell a .cur, .ico, .ani or
// Xcursor file only by its contents.
TEST_P(ListingTest, OneLinePerImage) {
  tandor::testing::TTempDir dir("xcurconv-list");
  WriteFileBytes(dir.File("f"), GetParam().File);
  TNotes notes;
  std::vector<std::string> lines;
  for (const TListedImage& image : ListImages(dir.File("f"), notes)) lines.push_back(ListingLine(image));
  EXPECT_EQ(lines, GetParam().Lines);
  EXPECT_TRUE(notes.empty());
}

const Bytes Animated = fixtures::AnimatedCursor(2, {{1, 2}, {0, 3}}, {16, 32});

// The sizes of the first case, 32, 16, 48 and 24, are unsorted, so a listing that sorted its
// entries would fail. A still image has delay 0 and frame 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ListingTest,
    ::testing::Values(
        // Entries in directory order with their stored kind and hotspot.
        ListCase{"Cursor",
                 tandor::fixtures::BuildCursorFile({EntrySpec{32, 32, 4, 3, 5}, EntrySpec{16, 16, 1, 15, 0},
                                                    EntrySpec{48, 48, 8, 1, 2}, EntrySpec{24, 24, 24, 0, 23}}),
                 {"32 32x32 3,5 0 1 4-bit", "16 16x16 15,0 0 1 1-bit", "48 48x48 1,2 0 1 8-bit",
                  "24 24x24 0,23 0 1 24-bit"}},
        ListCase{"PngEntry",
                 tandor::fixtures::LargeSampleCursor(),
                 {"96 96x96 10,12 0 1 32-bit", "256 256x256 128,128 0 1 PNG"}},
        // An icon's hotspot fields are planes and bit count: 0,0.
        ListCase{
            "Icon", tandor::fixtures::BuildCursorFile({EntrySpec{32, 32, 32, 1, 32}}, 1), {"32 32x32 0,0 0 1 32-bit"}},
        // Steps in order, each with its frame's entries and delay (2 and 3
        // jiffies: 33 and 50 ms, the cycle's 83 ms kept).
        ListCase{"Animated",
                 Animated,
                 {"16 16x16 " + std::to_string(fixtures::TestHotX(16)) + "," + std::to_string(fixtures::TestHotY(16)) +
                      " 33 2 32-bit",
                  "32 32x32 " + std::to_string(fixtures::TestHotX(32)) + "," + std::to_string(fixtures::TestHotY(32)) +
                      " 33 2 32-bit",
                  "16 16x16 " + std::to_string(fixtures::TestHotX(16)) + "," + std::to_string(fixtures::TestHotY(16)) +
                      " 50 1 32-bit",
                  "32 32x32 " + std::to_string(fixtures::TestHotX(32)) + "," + std::to_string(fixtures::TestHotY(32)) +
                      " 50 1 32-bit"}},
        // By nominal size, FRAME counting the images of each size.
        ListCase{"Xcursor",
                 ToX(Animated),
                 {"16 16x16 " + std::to_string(fixtures::TestHotX(16)) + "," + std::to_string(fixtures::TestHotY(16)) +
                      " 33 1 Xcursor",
                  "16 16x16 " + std::to_string(fixtures::TestHotX(16)) + "," + std::to_string(fixtures::TestHotY(16)) +
                      " 50 2 Xcursor",
                  "32 32x32 " + std::to_string(fixtures::TestHotX(32)) + "," + std::to_string(fixtures::TestHotY(32)) +
                      " 33 1 Xcursor",
                  "32 32x32 " + std::to_string(fixtures::TestHotX(32)) + "," + std::to_string(fixtures::TestHotY(32)) +
                      " 50 2 Xcursor"}}));

// A frame that draws its large size a pixel smaller lists that entry under
// the nominal size the conversion gives it, the one of its place.
TEST(Listing, AniEntriesListTheNominalSizeOfTheirPlace) {
  TAniFile ani;
  ani.Frames = {fixtures::MultiSizeCursor({24, 64}, 0), fixtures::MultiSizeCursor({24, 63}, 1),
                fixtures::MultiSizeCursor({24, 64}, 2)};
  ani.Steps = {TAniStep{0, 6}, TAniStep{1, 6}, TAniStep{2, 6}};
  tandor::testing::TTempDir dir("xcurconv-list");
  WriteFileBytes(dir.File("f.ani"), WriteAni(ani));
  TNotes notes;
  std::vector<std::string> sizes;
  for (const TListedImage& image : ListImages(dir.File("f.ani"), notes))
    sizes.push_back(std::to_string(image.Nominal) + " " + std::to_string(image.Width));
  EXPECT_EQ(sizes, (std::vector<std::string>{"24 24", "64 64", "24 24", "64 63", "24 24", "64 64"}));
}

// The refused file stands between two good ones: a refusal sets the exit status but does not stop
// the files after it.
TEST(ListingCliTest, SeveralFilesUnderTheirNamesAndRefusalsOnStandardError) {
  tandor::testing::TTempDir dir("xcurconv-list");
  WriteFileBytes(dir.File("a.cur"), fixtures::MultiSizeCursor({16}, 0));
  WriteFileBytes(dir.File("b\x1b.cur"), fixtures::MultiSizeCursor({24}, 0));
  WriteFileBytes(dir.File("text"), Bytes{'h', 'i', '\n'});
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunXcurconv({"--list", dir.File("a.cur"), dir.File("text"), dir.File("b\x1b.cur")}, out, err);
  EXPECT_EQ(status, RefusedStatus);
  const std::string hot16 = std::to_string(fixtures::TestHotX(16)) + "," + std::to_string(fixtures::TestHotY(16));
  const std::string hot24 = std::to_string(fixtures::TestHotX(24)) + "," + std::to_string(fixtures::TestHotY(24));
  // A blank line parts the blocks of two files, and the refused file leaves neither a heading nor
  // a blank line. The control byte 0x1b in the second name comes out as four printable characters.
  EXPECT_EQ(out.str(), dir.File("a.cur") + ":\n16 16x16 " + hot16 + " 0 1 32-bit\n\n" + dir.File("b\\x1b.cur") +
                           ":\n24 24x24 " + hot24 + " 0 1 32-bit\n");
  EXPECT_NE(err.str().find("text: not a Windows cursor"), std::string::npos) << err.str();
  // One file: its lines alone, nothing else.
  std::ostringstream single;
  EXPECT_EQ(RunXcurconv({"--list", dir.File("a.cur")}, single, err), SuccessStatus);
  EXPECT_EQ(single.str(), "16 16x16 " + hot16 + " 0 1 32-bit\n");
  // --list writes nothing, so it takes no output options.
  EXPECT_EQ(RunXcurconv({"--list", "-o", dir.File("x"), dir.File("a.cur")}, single, err), UsageStatus);
}

}  // namespace
}  // namespace tandor::xcur
