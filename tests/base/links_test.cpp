// A save reaches its file through symbolic links only as the kernel would
// follow them with fs.protected_symlinks on: in a shared, sticky folder only
// the user's links and the folder owner's.
#include <gtest/gtest.h>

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
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
  }
  testing::TTempDir Dir;
};

TEST_P(SaveThroughLink, FollowsOnlyLinksTheKernelWould) {
  const TLinkCase& Case = GetParam();
  const testing::TLinkScene scene = testing::PlantLinks(Dir.Path(), "saved.cur", Case);
  const std::string result = testing::RunAsLinkUser([&] {
    try {
      ReplaceFileAtomically(scene.Link, [](TStream& Out) { Out.WriteBuffer("new", 3); });
    } catch (const Exception& e) {
      return std::string("raised: ") + e.what() + ": " + e.Cause();
    }
    return std::string("saved");
  });
  EXPECT_TRUE(testing::IsLink(scene.Link));
  if (Case.Followed) {
    EXPECT_EQ(result, "saved");
    EXPECT_EQ(testing::ReadWhole(scene.Target), "new");
  } else {
    EXPECT_EQ(result, "raised: Ne peut créer le fichier " + scene.Link + ": the link " + scene.RefusedLink +
                          " belongs to another user of the shared folder " + scene.Shared + "; it is not followed");
    EXPECT_EQ(testing::ExistsAt(scene.Target), !Case.Dangling);
    if (!Case.Dangling) EXPECT_EQ(testing::ReadWhole(scene.Target), "old");
  }
  // Nothing else is made in either folder.
  const size_t links = Case.Owners.size();
  EXPECT_EQ(testing::FolderNames(scene.Shared).size(), links);
  EXPECT_EQ(testing::FolderNames(scene.Own).size(), testing::ExistsAt(scene.Target) ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveThroughLink, ::testing::ValuesIn(LinkCases()),
                         [](const auto& Info) { return Info.param.Name; });

TEST(SaveThroughLink, WholeFileWritesAreRefusedToo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
  testing::TTempDir dir;
  const testing::TLinkScene scene = testing::PlantLinks(dir.Path(), "mimeapps.list", LinkCases()[2]);
  EXPECT_EQ(testing::RunAsLinkUser([&] { return SaveWholeFile(scene.Link, "new") ? "saved" : "refused"; }), "refused");
  EXPECT_EQ(testing::ReadWhole(scene.Target), "old");
}

}  // namespace
}  // namespace tandor
