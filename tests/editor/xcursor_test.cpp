// Xcursor files in the window: opened with a note for the images too large
// to edit, entries and frames stepped through, a pixel painted and saved
// into the file in place, and an unchanged file saved byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/animation_document.h"
#include "document/formats/xcursor_format.h"
#include "document/picture.h"
#include "editor/animation_view.h"
#include "platform/keys.h"
#include "tests/editor/editor_harness.h"

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <X11/Xcursor/Xcursor.h>

namespace tandor::testing {
namespace {

TXcursorImage Image(uint32_t Nominal, uint32_t Side, uint32_t Delay, uint32_t Seed) {
  TXcursorImage image;
  image.Nominal = Nominal;
  image.Width = image.Height = Side;
  image.HotX = 2;
  image.HotY = 3;
  image.DelayMs = Delay;
  for (uint32_t p = 0; p < Side * Side; ++p)
    image.Pixels.push_back(0xff000000u | ((Seed * 7919u + p * 31u) & 0xffffffu));
  return image;
}

// Two frames at 24 and 32 pixels and a still 384 image, with a comment.
std::vector<uint8_t> WaitCursor() {
  return WriteXcursor(
      {Image(24, 24, 50, 1), Image(24, 24, 80, 2), Image(32, 32, 50, 3), Image(32, 32, 80, 4), Image(384, 384, 0, 5)},
      {TXcursorComment{XcursorCommentCopyright, "(c) nobody"}});
}

// Every image's pixels as libXcursor loads the file Path: by nominal size,
// each size in file order.
std::vector<std::vector<uint32_t>> LoadedPixels(const std::string& Path) {
  std::vector<std::vector<uint32_t>> pixels;
  XcursorImages* images = XcursorFilenameLoadAllImages(Path.c_str());
  if (images == nullptr) return pixels;
  for (int i = 0; i < images->nimage; ++i) {
    const XcursorImage& image = *images->images[i];
    pixels.emplace_back(image.pixels, image.pixels + image.width * image.height);
  }
  XcursorImagesDestroy(images);
  return pixels;
}

class XcursorWindow : public ::testing::Test, protected TOpenedFile {
protected:
  void Start() {
    OpenFile("wait", WaitCursor());
    ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  }
  TAnimationView& view() { return f->AnimationView(); }
};

TEST_F(XcursorWindow, OpensAsAnAnimationNamingTheImagesKeptAside) {
  Start();
  ASSERT_TRUE(view().Active());
  EXPECT_EQ(f->Title(), path + " - frame 1/2");
  ASSERT_EQ(backend().Boxes.size(), 1u);
  EXPECT_NE(backend().Boxes[0].Text.find("1 of 384 pixels"), std::string::npos) << backend().Boxes[0].Text;
  EXPECT_FALSE(f->Modified());
  ASSERT_EQ(f->Cursors()->Count(), 2);
  ASSERT_TRUE(f->KeyDown(VK_NEXT, 0));
  EXPECT_EQ(f->Index(), 1);
  EXPECT_EQ(f->Cursors()->GetEntry(1).Width(), 32);
  ASSERT_TRUE(f->KeyDown(VK_OEM_PERIOD, 0));
  EXPECT_EQ(view().Frame(), 1u);
  EXPECT_EQ(f->Title(), path + " - frame 2/2");
  EXPECT_EQ(f->Index(), 1);
  // Saved unchanged: the same bytes.
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
}

TEST_F(XcursorWindow, APaintedPixelIsSavedIntoTheFileAlone) {
  Start();
  const std::vector<std::vector<uint32_t>> before = LoadedPixels(path);
  ASSERT_EQ(before.size(), 5u);
  ASSERT_TRUE(f->KeyDown(VK_NEXT, 0));
  ASSERT_TRUE(f->KeyDown(VK_OEM_PERIOD, 0));
  f->SelectColor(12);
  session->Click(*f->MagnifiedView, 5 * f->Zoom() + 1, 6 * f->Zoom() + 1);
  ASSERT_TRUE(f->Modified());
  const TRgba painted = f->Cursors()->GetEntry(1).PixelAt(5, 6);
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  EXPECT_FALSE(f->Modified());
  std::vector<std::vector<uint32_t>> expected = before;
  // The second 32-pixel image (24, 24, 32, 32, 384).
  expected[3][6 * 32 + 5] = PremultipliedArgb(painted);
  EXPECT_NE(expected, before);
  EXPECT_EQ(LoadedPixels(path), expected);
  EXPECT_EQ(fixtures::ReadFileBytes(path).size(), original.size());
}

TEST_F(XcursorWindow, AStepTimeIsSavedAsTheDelaysOfItsFrame) {
  Start();
  backend().FormAnswers.push_back(THeadlessBackend::TFormAnswer::Fill({"2", "300"}));
  ASSERT_TRUE(f->KeyDown('T', ssCtrl));
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  ASSERT_TRUE(backend().Errors.empty()) << backend().Errors[0];
  XcursorImages* images = XcursorFilenameLoadAllImages(path.c_str());
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->nimage, 5);
  // 24 and 32 pixels: the second image of each plays for the new time.
  const std::vector<uint32_t> delays = {images->images[0]->delay, images->images[1]->delay, images->images[2]->delay,
                                        images->images[3]->delay};
  XcursorImagesDestroy(images);
  EXPECT_EQ(delays, (std::vector<uint32_t>{50, 300, 50, 300}));
}

// Frames added: the file keeps its chunks' places, so the save is refused
// with a message and the file stays as it was.
TEST_F(XcursorWindow, AnAddedFrameIsNotSavedOverTheFile) {
  Start();
  ASSERT_TRUE(f->KeyDown(VK_INSERT, ssCtrl | ssShift));
  ASSERT_EQ(view().Animation()->FrameCount(), 3u);
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  ASSERT_EQ(backend().Errors.size(), 1u);
  EXPECT_NE(backend().Errors[0].find("an Xcursor file is saved with the images it had"), std::string::npos)
      << backend().Errors[0];
  EXPECT_TRUE(f->Modified());
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
}

TEST_F(XcursorWindow, SaveAsWritesAnXcursorFileUnderANameWithoutWindowsExtension) {
  Start();
  using TFileAnswer = THeadlessBackend::TFileAnswer;
  const std::string windowsName = env.Folder().File("wait.ani");
  backend().FileAnswers.push_back(TFileAnswer::Choose(windowsName));
  ASSERT_TRUE(f->KeyDown('S', ssCtrl | ssShift));
  ASSERT_EQ(backend().Errors.size(), 1u);
  EXPECT_NE(backend().Errors[0].find("an X cursor is saved as an X cursor"), std::string::npos) << backend().Errors[0];
  EXPECT_FALSE(FileExists(windowsName));
  EXPECT_EQ(f->Title(), path + " - frame 1/2");
  const std::string copy = env.Folder().File("watch");
  backend().FileAnswers.push_back(TFileAnswer::Choose(copy));
  ASSERT_TRUE(f->KeyDown('S', ssCtrl | ssShift));
  ASSERT_EQ(backend().Errors.size(), 1u) << backend().Errors.back();
  EXPECT_EQ(backend().FileDialogs.back().Filters.at(0).Pattern, "*");
  EXPECT_EQ(fixtures::ReadFileBytes(copy), original);
  EXPECT_EQ(f->Title(), copy + " - frame 1/2");
}

}  // namespace
}  // namespace tandor::testing
