// A save reaches its file through symbolic links only as the kernel would
// follow them with fs.protected_symlinks on: in a shared, sticky folder only
// the user's links and the folder owner's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>

#include "base/errors.h"
#include "base/file_io.h"
#include "base/printable.h"
#include "base/streams.h"
#include "tests/fixtures/link_cases.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor {
namespace {

using testing::LinkCases;
using testing::TLinkCase;

class SaveThroughLink : public ::testing::TestWithParam<TLinkCase> {
protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running at all.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
  }
  // GoogleTest builds a new fixture for each case, so no case meets the links of another.
  testing::TTempDir Dir;
};

TEST_P(SaveThroughLink, FollowsOnlyLinksTheKernelWould) {
  const TLinkCase& Case = GetParam();
  const testing::TLinkScene scene = testing::PlantLinks(Dir.Path(), "saved.cur", Case);
  // The exception is turned into text inside the lambda, so that one string tells a save from a
  // refusal and carries the full message.
  const std::string result = testing::RunAsLinkUser([&] {
    try {
      ReplaceFileAtomically(scene.Link, [](TStream& Out) { Out.WriteBuffer("new", 3); });
    } catch (const Exception& e) {
      return std::string("raised: ") + e.what() + ": " + e.Cause();
    }
    return std::string("saved");
  });
  // Renaming a new file onto the link's own name would put a plain file in its place; the link has
  // to survive a save as well as a refusal.
  EXPECT_TRUE(testing::IsLink(scene.Link));
  if (Case.Followed) {
    EXPECT_EQ(result, "saved");
    EXPECT_EQ(testing::ReadWhole(scene.Target), "new");
  } else {
    // The message names two paths: the one the save was asked for, then the link that was refused.
    EXPECT_EQ(result, "raised: Ne peut créer le fichier " + scene.Link + ": the link " + scene.RefusedLink +
                          " belongs to another user of the shared folder " + scene.Shared + "; it is not followed");
    // After a refusal a dangling link's target must still be absent, and an existing one must keep
    // its old text.
    EXPECT_EQ(testing::ExistsAt(scene.Target), !Case.Dangling);
    if (!Case.Dangling) EXPECT_EQ(testing::ReadWhole(scene.Target), "old");
  }
  // Nothing else is made in either folder.
  const size_t links = Case.Owners.size();
  // The shared folder holds one link per owner and the other folder at most the target, so a
  // temporary file left behind would show in these counts.
  EXPECT_EQ(testing::FolderNames(scene.Shared).size(), links);
  EXPECT_EQ(testing::FolderNames(scene.Own).size(), testing::ExistsAt(scene.Target) ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveThroughLink, ::testing::ValuesIn(LinkCases()),
                         [](const auto& Info) { return Info.param.Name; });

// A link met as a folder on the way to the file obeys the same rule, however
// the path is spelt.
class SaveThroughFolderLink : public ::testing::TestWithParam<std::tuple<TLinkCase, testing::TLinkSpelling>> {
protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
  }
  testing::TTempDir Dir;
};

TEST_P(SaveThroughFolderLink, FollowsOnlyLinksTheKernelWould) {
  const TLinkCase& Case = std::get<0>(GetParam());
  const testing::TLinkScene scene = testing::PlantLinks(Dir.Path(), "folder", Case, true);
  // AfterLink is what the case spells between the link and the file's name; the rule must hold
  // whatever stands there.
  const std::string path = scene.Link + std::get<1>(GetParam()).AfterLink + "/saved.cur";
  const std::string result = testing::RunAsLinkUser([&] {
    try {
      ReplaceFileAtomically(path, [](TStream& Out) { Out.WriteBuffer("new", 3); });
    } catch (const Exception& e) {
      return std::string("raised: ") + e.what() + ": " + e.Cause();
    }
    return std::string("saved");
  });
  if (Case.Followed) {
    EXPECT_EQ(result, "saved");
    EXPECT_EQ(testing::ReadWhole(scene.Target + "/saved.cur"), "new");
  } else {
    EXPECT_EQ(result, "raised: Ne peut créer le fichier " + path + ": the link " + scene.RefusedLink +
                          " belongs to another user of the shared folder " + scene.Shared + "; it is not followed");
    // The target folder starts without the file, so anything in it now would have been written
    // through the refused link.
    EXPECT_TRUE(testing::FolderNames(scene.Target).empty());
  }
  EXPECT_EQ(testing::FolderNames(scene.Shared).size(), Case.Owners.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveThroughFolderLink,
                         ::testing::Combine(::testing::ValuesIn(testing::FolderLinkCases()),
                                            ::testing::ValuesIn(testing::FolderLinkSpellings())),
                         [](const auto& Info) {
                           // Each link case runs with each spelling, so both names are joined to
                           // keep the test names unique.
                           return std::get<0>(Info.param).Name + "_" + std::get<1>(Info.param).Name;
                         });

// Resolving keeps what it cannot walk as written, and walks "." and "..".
TEST(ResolveLinks, WalksEveryComponent) {
  testing::TTempDir dir;
  ASSERT_EQ(::mkdir(dir.File("real").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("real", dir.File("link").c_str()), 0);
  // This link leads to another link and its target ends in a slash, so resolving "slashed/x" takes
  // two steps to reach "real/x".
  ASSERT_EQ(::symlink("link/", dir.File("slashed").c_str()), 0);
  struct TCase {
    std::string Path;
    TLastLink Last;
    std::string Resolved;
  };
  // Keep spares only a link that is the path's bare last name: a slash or "/." after it means the
  // folder behind it, so the link is followed. The ".." after "link" goes up from "real", back to
  // the temporary folder. Nothing can be walked through "missing", so its ".." stays as written.
  // The expected paths start with dir's own path, which must therefore hold no links itself.
  const std::vector<TCase> cases = {
      {dir.File("link"), TLastLink::Follow, dir.File("real")},
      {dir.File("link"), TLastLink::Keep, dir.File("link")},
      {dir.File("link/"), TLastLink::Keep, dir.File("real")},
      {dir.File("link/."), TLastLink::Keep, dir.File("real")},
      {dir.File("link//new"), TLastLink::Keep, dir.File("real/new")},
      {dir.File("link/../link/new"), TLastLink::Keep, dir.File("real/new")},
      {dir.File("slashed/x"), TLastLink::Keep, dir.File("real/x")},
      {dir.File("missing/../x"), TLastLink::Keep, dir.File("missing/../x")},
      {"/", TLastLink::Follow, "/"},
  };
  for (const TCase& Case : cases) EXPECT_EQ(ResolveLinks(Case.Path, Case.Last), Case.Resolved) << Case.Path;
}

TEST(SaveThroughLink, WholeFileWritesAreRefusedToo) {
  // A plain TEST does not run the fixture's SetUp, although it shares its name, so it checks for
  // root itself.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
  testing::TTempDir dir;
  // Picked by position: the third case must stay one that is refused and whose target exists,
  // since the checks below expect "refused" and "old".
  const testing::TLinkScene scene = testing::PlantLinks(dir.Path(), "mimeapps.list", LinkCases()[2]);
  // SaveWholeFile tells failure by its result, so there is no message to compare here.
  EXPECT_EQ(testing::RunAsLinkUser([&] { return SaveWholeFile(scene.Link, "new") ? "saved" : "refused"; }), "refused");
  EXPECT_EQ(testing::ReadWhole(scene.Target), "old");
}

}  // namespace
}  // namespace tandor
