// Whole themes both ways, in folders of generated cursors.
#include "xcursor/theme.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/install_inf.h"
#include "xcursor/roles.h"
#include "xcursor/xcursor_file.h"

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;
using tandor::fixtures::ReadFileBytes;
using tandor::fixtures::WriteFileBytes;

std::string LinkTarget(const std::string& Path) {
  char buffer[256];
  const ssize_t n = ::readlink(Path.c_str(), buffer, sizeof buffer);
  return n < 0 ? "" : std::string(buffer, static_cast<size_t>(n));
}

std::string ReadText(const std::string& Path) {
  const Bytes bytes = ReadFileBytes(Path);
  return std::string(bytes.begin(), bytes.end());
}

bool IsRegularFile(const std::string& Path) {
  struct stat st;
  return ::lstat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class ThemeTest : public ::testing::Test {
protected:
  tandor::testing::TTempDir Dir{"xcurconv-theme"};
  std::ostringstream Out;
  std::ostringstream Err;
  TReport Report{Out, Err, false};
  std::string Windows = Dir.File("windows");
  std::string X = Dir.File("x");
  std::string Back = Dir.File("back");

  void SetUp() override { ASSERT_EQ(::mkdir(Windows.c_str(), 0777), 0); }
  void Write(const std::string& Name, const Bytes& B) { WriteFileBytes(Windows + "/" + Name, B); }
  void Convert(const std::string& From, const std::string& To) { ConvertTheme(From, To, TThemeOptions{}, Report); }
  // Thirteen still cursors, two animated, an install.inf and an extra file.
  void WritePack();
};

// Fifteen roles named by install.inf (UTF-16LE with its mark); the pen is
// under the 'hand' key. No pin, no person.
std::string PackInf() {
  return "[Scheme.Reg]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,\""
         "%pointer%,%help%,%work%,%busy%,%cross%,%text%,%hand%,%unavailable%,%vert%,%horz%,%dgn1%,%dgn2%,%move%,"
         "%alternate%,%link%\"\r\n[Strings]\r\nSCHEME_NAME=\"Sea\"\r\npointer=\"n.cur\"\r\nhelp=\"q.cur\"\r\n"
         "work=\"w.ani\"\r\nbusy=\"b.ani\"\r\ncross=\"c.cur\"\r\ntext=\"t.cur\"\r\nhand=\"pen.cur\"\r\n"
         "unavailable=\"u.cur\"\r\nvert=\"v.cur\"\r\nhorz=\"h.cur\"\r\ndgn1=\"d1.cur\"\r\ndgn2=\"d2.cur\"\r\n"
         "move=\"m.cur\"\r\nalternate=\"a.cur\"\r\nlink=\"l.cur\"\r\n";
}

Bytes Utf16(const std::string& Text) {
  Bytes out{0xFF, 0xFE};
  for (char c : Text) out.insert(out.end(), {static_cast<uint8_t>(c), 0});
  return out;
}

void ThemeTest::WritePack() {
  const char* files[] = {"n.cur", "q.cur", "c.cur", "t.cur", "pen.cur", "u.cur", "v.cur",
                         "h.cur", "d1.cur", "d2.cur", "m.cur", "a.cur", "l.cur"};
  int seed = 0;
  for (const char* f : files) Write(f, fixtures::MultiSizeCursor({32, 48}, seed++));
  Write("w.ani", fixtures::AnimatedCursor(2, {{0, 3}, {1, 3}}, {32}));
  Write("b.ani", fixtures::AnimatedCursor(3, {{0, 6}, {1, 6}, {2, 6}}, {32}));
  Write("install.inf", Utf16(PackInf()));
  Write("extra.cur", fixtures::MultiSizeCursor({32}, 99));
}

TEST_F(ThemeTest, WindowsPackBecomesAnXcursorThemeAndBack) {
  WritePack();
  Convert(Windows, X);
  EXPECT_EQ(Report.RefusedCount(), 0) << Err.str();
  const std::string cursors = X + "/cursors/";
  EXPECT_TRUE(IsRegularFile(cursors + "default"));
  EXPECT_EQ(LinkTarget(cursors + "left_ptr"), "default");
  EXPECT_EQ(LinkTarget(cursors + "xterm"), "text");
  EXPECT_EQ(LinkTarget(cursors + "watch"), "wait");
  EXPECT_TRUE(IsRegularFile(cursors + "pencil"));   // the 'hand' key: handwriting
  EXPECT_TRUE(IsRegularFile(cursors + "pointer"));  // the link hand, from 'link'
  EXPECT_EQ(LinkTarget(cursors + "hand2"), "pointer");
  EXPECT_FALSE(IsRegularFile(cursors + "pin"));
  EXPECT_EQ(ReadXcursor(ReadFileBytes(cursors + "wait")).size(), 3u);  // 3 steps of 32
  const std::string index = ReadText(X + "/index.theme");
  EXPECT_EQ(index.rfind("[Icon Theme]\nName=Sea\n", 0), 0u) << index;
  // Roles without a file are listed, not invented; the extra file too.
  const std::string err = Err.str();
  EXPECT_NE(err.find("no cursor for role Pin (Location Select)"), std::string::npos) << err;
  EXPECT_NE(err.find("no cursor for role Person (Person Select)"), std::string::npos) << err;
  EXPECT_NE(err.find("extra.cur: note: plays no role"), std::string::npos) << err;

  std::ostringstream out2;
  std::ostringstream err2;
  TReport back(out2, err2, false);
  ConvertTheme(X, Back, TThemeOptions{}, back);
  EXPECT_EQ(back.RefusedCount(), 0) << err2.str();
  const TScheme scheme = ReadInstallInf(ReadFileBytes(Back + "/install.inf"));
  EXPECT_EQ(scheme.Name, "Sea");
  const std::vector<TRole>& roles = Roles();
  for (size_t r = 0; r < roles.size(); ++r) {
    if (r >= 15) {
      EXPECT_EQ(scheme.Files[r], "");
      EXPECT_NE(err2.str().find("no cursor for role " + roles[r].RegistryName), std::string::npos);
    } else {
      const bool animated = r == 2 || r == 3;
      EXPECT_EQ(scheme.Files[r], roles[r].RegistryName + (animated ? ".ani" : ".cur"));
      EXPECT_TRUE(IsRegularFile(Back + "/" + scheme.Files[r]));
    }
  }
  // And once more to X: the same theme files.
  std::ostringstream out3;
  std::ostringstream err3;
  TReport again(out3, err3, false);
  ConvertTheme(Back, Dir.File("x2"), TThemeOptions{}, again);
  EXPECT_EQ(again.RefusedCount(), 0) << err3.str();
  for (const char* name : {"default", "wait", "pencil", "pointer", "progress"})
    EXPECT_EQ(ReadFileBytes(Dir.File("x2/cursors/") + name), ReadFileBytes(cursors + name)) << name;
}

TEST_F(ThemeTest, WellKnownNamesWithoutInstallInf) {
  Write("aero_arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  Write("Busy.ani", fixtures::AnimatedCursor(2, {{0, 3}, {1, 3}}, {32}));
  Write("beam.cur", fixtures::MultiSizeCursor({32}, 2));
  Write("link.cur", fixtures::MultiSizeCursor({32}, 3));
  Convert(Windows, X);
  EXPECT_EQ(Report.RefusedCount(), 0) << Err.str();
  EXPECT_TRUE(IsRegularFile(X + "/cursors/default"));
  EXPECT_TRUE(IsRegularFile(X + "/cursors/wait"));
  EXPECT_TRUE(IsRegularFile(X + "/cursors/text"));
  EXPECT_TRUE(IsRegularFile(X + "/cursors/pointer"));
  EXPECT_NE(Err.str().find("no cursor for role Help"), std::string::npos);
  const std::string index = ReadText(X + "/index.theme");
  EXPECT_NE(index.find("Name=x\n"), std::string::npos);
}

TEST_F(ThemeTest, ABrokenFileIsRefusedTheRestConverted) {
  Write("arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  Write("wait.ani", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'C', 'O', 'N'});
  Convert(Windows, X);
  EXPECT_EQ(Report.RefusedCount(), 1);
  EXPECT_NE(Err.str().find("xcurconv: " + Windows + "/wait.ani: no 'anih' header chunk"), std::string::npos) << Err.str();
  EXPECT_TRUE(IsRegularFile(X + "/cursors/default"));
  EXPECT_FALSE(IsRegularFile(X + "/cursors/wait"));
}

TEST_F(ThemeTest, ExistingThemeReplacedOnlyWithForce) {
  Write("arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  Convert(Windows, X);
  ASSERT_EQ(Report.RefusedCount(), 0);
  Write("arrow.cur", fixtures::MultiSizeCursor({32}, 2));
  Convert(Windows, X);
  EXPECT_GE(Report.RefusedCount(), 1);
  std::ostringstream out;
  std::ostringstream err;
  TReport forced(out, err, false);
  ConvertTheme(Windows, X, TThemeOptions{true, {}}, forced);
  EXPECT_EQ(forced.RefusedCount(), 0) << err.str();
  EXPECT_EQ(LinkTarget(X + "/cursors/left_ptr"), "default");
}

TEST_F(ThemeTest, SourceThatIsNoFolderIsRefused) {
  Convert(Dir.File("nothing"), X);
  EXPECT_EQ(Report.RefusedCount(), 1);
  EXPECT_NE(Err.str().find("is not a folder"), std::string::npos);
}

}  // namespace
}  // namespace tandor::xcur
