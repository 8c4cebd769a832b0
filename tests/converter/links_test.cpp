// An output name that is a symbolic link is followed only as the kernel
// would follow it with fs.protected_symlinks on: in a shared, sticky folder
// only the user's links and the folder owner's. bmpico runs as nobody.
#include "converter_test.h"

#include "../fixtures/link_cases.h"

#include <sys/stat.h>

namespace bmpico {

namespace {

namespace fs = std::filesystem;
using tandor::testing::LinkCases;
using tandor::testing::TLinkCase;

static_assert(tandor::testing::LinkUserId == UnprivilegedId, "bmpico's tests run as the link user");

class OutputLinkTest : public TConverterTest, public ::testing::WithParamInterface<TLinkCase> {};

TEST_P(OutputLinkTest, FollowsOnlyLinksTheKernelWould) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
  const TLinkCase& Case = GetParam();
  const tandor::testing::TLinkScene Scene = tandor::testing::PlantLinks(Dir().string(), "cat.ico", Case);
  const TBitmapFile Bitmap;
  WriteBytes(fs::path(Scene.Shared) / "cat.bmp", Bitmap.Bytes);

  const TRunResult Result = Run({"shared/cat.bmp"}, {{}, 0, true});
  EXPECT_TRUE(tandor::testing::IsLink(Scene.Link));
  EXPECT_EQ(Result.Out, "");
  if (Case.Followed) {
    EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
    EXPECT_EQ(ReadBytes(Scene.Target), ExpectedIconOf(Bitmap));
  } else {
    // As bmpico names it: from its working folder, links not resolved.
    const std::string Link = Scene.RefusedLink.substr(Dir().string().size() + 1);
    EXPECT_EQ(Result.ExitStatus, StreamErrorExit);
    EXPECT_EQ(Result.Err, "EFCreateError: Unable to create file \"shared/cat.ico\": the link \"" + Link +
                              "\" belongs to another user of the shared folder \"shared\"; it is not followed\n");
    EXPECT_EQ(tandor::testing::ExistsAt(Scene.Target), !Case.Dangling);
    if (!Case.Dangling) EXPECT_EQ(tandor::testing::ReadWhole(Scene.Target), "old");
  }
  // Nothing else is made: the input, the links, and the target.
  EXPECT_EQ(TreeOf(Scene.Shared).size(), Case.Owners.size() + 1);
  EXPECT_EQ(TreeOf(Scene.Own).size(), tandor::testing::ExistsAt(Scene.Target) ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputLinkTest, ::testing::ValuesIn(LinkCases()),
                         [](const auto& Info) { return Info.param.Name; });

}  // namespace

}  // namespace bmpico
