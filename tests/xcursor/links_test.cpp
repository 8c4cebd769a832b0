// Outputs never go where another user's link in a shared, sticky folder
// leads, nor take that link's place: a theme's destination folder is
// followed only as the kernel would follow it with fs.protected_symlinks
// on, and an output name that is such a link is refused. Runs as nobody.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <sstream>
#include <tuple>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/link_cases.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcurconv_run.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/cli.h"

namespace tandor::xcur {
namespace {

using tandor::testing::LinkCases;
using tandor::testing::TLinkCase;

// Runs xcurconv in process as the link user; "status|standard error".
std::string RunAsUser(const std::vector<std::string>& Args) {
  return tandor::testing::RunAsLinkUser([&] {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunXcurconv(Args, out, err);
    return std::to_string(status) + "|" + err.str();
  });
}

class LinksTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
    ASSERT_EQ(::chmod(Dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(Source.c_str(), 0755), 0);
    tandor::fixtures::WriteFileBytes(Source + "/arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  }
  tandor::testing::TTempDir Dir{"xcurconv-links"};
  std::string Source = Dir.File("source");
};

class ThemeDestinationLinkTest : public LinksTest, public ::testing::WithParamInterface<TLinkCase> {};

TEST_P(ThemeDestinationLinkTest, FollowsOnlyLinksTheKernelWould) {
  const TLinkCase& Case = GetParam();
  const tandor::testing::TLinkScene scene = tandor::testing::PlantLinks(Dir.Path(), "theme", Case, true);
  const std::string result = RunAsUser({"--theme", Source, scene.Link});
  EXPECT_TRUE(tandor::testing::IsLink(scene.Link));
  if (Case.Followed && !Case.Dangling) {
    EXPECT_EQ(result.substr(0, 2), "0|") << result;
    EXPECT_TRUE(tandor::testing::ExistsAt(scene.Target + "/index.theme"));
    EXPECT_TRUE(tandor::testing::ExistsAt(scene.Target + "/cursors/default"));
  } else if (Case.Followed) {
    // A dangling link names no folder: nothing is made through it.
    EXPECT_EQ(result.substr(0, 2), "1|") << result;
  } else {
    EXPECT_EQ(result, "1|xcurconv: " + Source + ": cannot write " + scene.Link + "/cursors: the link " +
                          scene.RefusedLink + " belongs to another user of the shared folder " + scene.Shared +
                          "; it is not followed\n");
  }
  if (!Case.Followed || Case.Dangling) {
    EXPECT_EQ(tandor::testing::ExistsAt(scene.Target), !Case.Dangling);
    EXPECT_TRUE(tandor::testing::FolderNames(scene.Target).empty());
  }
  EXPECT_EQ(tandor::testing::FolderNames(scene.Shared).size(), Case.Owners.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, ThemeDestinationLinkTest, ::testing::ValuesIn(LinkCases()),
                         [](const auto& Info) { return Info.param.Name; });

// Every way of writing into a folder (-o for a conversion, a PNG export or
// a configuration's build, --theme's DEST) reaches it through a link only as
// the kernel would follow it, whatever the spelling of the folder's path.
struct TFolderCommand {
  std::string Name;
  // The arguments for the source folder and the destination folder.
  std::function<std::vector<std::string>(const std::string&, const std::string&)> Args;
};

const std::vector<TFolderCommand>& FolderCommands() {
  static const std::vector<TFolderCommand> commands = {
      {"Convert",
       [](const std::string& S, const std::string& D) {
         return std::vector<std::string>{"-o", D, S + "/arrow.cur"};
       }},
      {"ExportPng",
       [](const std::string& S, const std::string& D) {
         return std::vector<std::string>{"--to", "png", "-o", D, S + "/arrow.cur"};
       }},
      {"BuildConfig",
       [](const std::string& S, const std::string& D) {
         return std::vector<std::string>{"-o", D, S + "/png/arrow.cfg"};
       }},
      {"Theme",
       [](const std::string& S, const std::string& D) {
         return std::vector<std::string>{"--theme", S, D};
       }},
  };
  return commands;
}

std::ostream& operator<<(std::ostream& Out, const TFolderCommand& Command) { return Out << Command.Name; }

class FolderLinkSpellingTest
    : public LinksTest,
      public ::testing::WithParamInterface<std::tuple<TFolderCommand, TLinkCase, tandor::testing::TLinkSpelling>> {};

TEST_P(FolderLinkSpellingTest, FollowsOnlyLinksTheKernelWould) {
  const TFolderCommand& command = std::get<0>(GetParam());
  const TLinkCase& Case = std::get<1>(GetParam());
  // A configuration and its images to build from.
  ASSERT_EQ(testing::Xcurconv({"--to", "png", "-o", Source + "/png", Source + "/arrow.cur"}).ExitStatus, 0);
  ASSERT_TRUE(tandor::testing::ExistsAt(Source + "/png/arrow.cfg"));
  const tandor::testing::TLinkScene scene = tandor::testing::PlantLinks(Dir.Path(), "outdir", Case, true);
  const std::string result = RunAsUser(command.Args(Source, scene.Link + std::get<2>(GetParam()).AfterLink));
  EXPECT_TRUE(tandor::testing::IsLink(scene.Link));
  if (Case.Followed) {
    EXPECT_EQ(result.substr(0, 2), "0|") << result;
    EXPECT_FALSE(tandor::testing::FolderNames(scene.Target).empty());
  } else {
    EXPECT_EQ(result.substr(0, 2), "1|") << result;
    EXPECT_NE(result.find(": the link " + scene.RefusedLink + " belongs to another user of the shared folder " +
                          scene.Shared + "; it is not followed\n"),
              std::string::npos)
        << result;
    EXPECT_TRUE(tandor::testing::FolderNames(scene.Target).empty());
  }
  EXPECT_EQ(tandor::testing::FolderNames(scene.Shared).size(), Case.Owners.size());
}

INSTANTIATE_TEST_SUITE_P(Spellings, FolderLinkSpellingTest,
                         ::testing::Combine(::testing::ValuesIn(FolderCommands()),
                                            ::testing::ValuesIn(tandor::testing::FolderLinkCases()),
                                            ::testing::ValuesIn(tandor::testing::FolderLinkSpellings())),
                         [](const auto& Info) {
                           return std::get<0>(Info.param).Name + "_" + std::get<1>(Info.param).Name + "_" +
                                  std::get<2>(Info.param).Name;
                         });

// With -f an output replaces a link of the user's at its name (the link is
// not followed); another user's link there, or on the chain that link
// starts, is refused and left.
TEST_F(LinksTest, AnOutputNamedByAnotherUsersLinkIsRefused) {
  for (const TLinkCase& Case : {LinkCases()[0], LinkCases()[2], LinkCases()[5]}) {
    SCOPED_TRACE(Case.Name);
    tandor::testing::TTempDir dir{"xcurconv-link-name"};
    const tandor::testing::TLinkScene scene = tandor::testing::PlantLinks(dir.Path(), "arrow", Case);
    const std::string result = RunAsUser({"-f", "-o", scene.Link, Source + "/arrow.cur"});
    EXPECT_EQ(tandor::testing::ReadWhole(scene.Target), "old");
    if (Case.Followed) {
      EXPECT_EQ(result, "0|");
      EXPECT_FALSE(tandor::testing::IsLink(scene.Link));
    } else {
      EXPECT_EQ(result, "1|xcurconv: " + Source + "/arrow.cur: cannot write " + scene.Link + ": the link " +
                            scene.RefusedLink + " belongs to another user of the shared folder " + scene.Shared +
                            "; it is not followed\n");
      EXPECT_TRUE(tandor::testing::IsLink(scene.Link));
    }
    EXPECT_EQ(tandor::testing::FolderNames(scene.Shared).size(), Case.Owners.size());
  }
}

}  // namespace
}  // namespace tandor::xcur
