#include "document/xcursor_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/animation_document.h"
#include "document/errors.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <X11/Xcursor/Xcursor.h>

namespace tandor {
namespace {

using Bytes = std::vector<uint8_t>;
using fixtures::ByteBuilder;

constexpr uint32_t ImageType = 0xfffd0002;
constexpr uint32_t CommentType = 0xfffe0001;
constexpr uint32_t UnknownType = 0x51a7c0de;

// One chunk of a made file: its table entry and its bytes.
struct Chunk {
  uint32_t Type;
  uint32_t Subtype;
  Bytes Data;
};

// An image chunk of Side x Side pixels whose every pixel differs (Seed
// tells images apart), premultiplied and opaque.
Chunk Image(uint32_t Nominal, uint32_t Side, uint32_t Delay, uint32_t Seed, uint32_t HotX = 1, uint32_t HotY = 2) {
  ByteBuilder b;
  b.U32(36).U32(ImageType).U32(Nominal).U32(1).U32(Side).U32(Side).U32(HotX).U32(HotY).U32(Delay);
  for (uint32_t p = 0; p < Side * Side; ++p) b.U32(0xff000000u | ((Seed * 7919u + p * 31u) & 0xffffffu));
  return Chunk{ImageType, Nominal, b.Get()};
}

Chunk Comment(uint32_t Kind, const std::string& Text) {
  ByteBuilder b;
  b.U32(20).U32(CommentType).U32(Kind).U32(1).U32(static_cast<uint32_t>(Text.size()));
  for (const char c : Text) b.U8(static_cast<uint8_t>(c));
  return Chunk{CommentType, Kind, b.Get()};
}

// A chunk of a kind Xcursor(3) does not name, with bytes of its own.
Chunk Unknown() { return Chunk{UnknownType, 7, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}}; }

// Header, table of contents, then the chunks in their order.
Bytes File(const std::vector<Chunk>& Chunks) {
  ByteBuilder b;
  b.U8('X').U8('c').U8('u').U8('r').U32(16).U32(0x10000).U32(static_cast<uint32_t>(Chunks.size()));
  uint32_t position = 16 + 12 * static_cast<uint32_t>(Chunks.size());
  for (const Chunk& chunk : Chunks) {
    b.U32(chunk.Type).U32(chunk.Subtype).U32(position);
    position += static_cast<uint32_t>(chunk.Data.size());
  }
  for (const Chunk& chunk : Chunks)
    for (const uint8_t byte : chunk.Data) b.U8(byte);
  return b.Get();
}

// Three frames at 24 and 32 pixels, a still 48, a 384 image, comments and an
// unknown chunk between them.
Bytes ThemeLikeFile() {
  return File({Comment(1, "(c) nobody"), Image(24, 24, 50, 1), Image(24, 24, 60, 2), Unknown(), Image(24, 24, 70, 3),
               Image(32, 32, 50, 4), Image(32, 32, 60, 5), Image(32, 32, 70, 6), Comment(3, "Title: x"),
               Image(48, 48, 0, 7), Image(384, 384, 0, 8)});
}

TLargeBytes Large(const Bytes& B) { return TLargeBytes(B.begin(), B.end()); }

std::unique_ptr<TAnimation> Open(const Bytes& B, TNotes& Notes) { return TAnimation::OpenXcursor(Large(B), Notes); }

std::unique_ptr<TAnimation> Open(const Bytes& B) {
  TNotes notes;
  return Open(B, notes);
}

// libXcursor's own reading of the file Bytes.
struct LoadedImage {
  uint32_t Size, Width, Height, HotX, HotY, Delay;
  std::vector<uint32_t> Pixels;
};

std::vector<LoadedImage> LoadWithLibXcursor(const Bytes& B) {
  testing::TTempDir dir;
  const std::string name = dir.File("c");
  fixtures::WriteFileBytes(name, B);
  XcursorImages* images = XcursorFilenameLoadAllImages(name.c_str());
  std::vector<LoadedImage> result;
  if (images == nullptr) return result;
  for (int i = 0; i < images->nimage; ++i) {
    const XcursorImage& image = *images->images[i];
    result.push_back(LoadedImage{image.size, image.width, image.height, image.xhot, image.yhot, image.delay,
                                 std::vector<uint32_t>(image.pixels, image.pixels + image.width * image.height)});
  }
  XcursorImagesDestroy(images);
  return result;
}

TEST(XcursorDocument, OpensEveryEditableSizeAsFramesWithTheirDelays) {
  TNotes notes;
  const auto animation = Open(ThemeLikeFile(), notes);
  ASSERT_EQ(animation->FrameCount(), 3u);
  const std::vector<int32_t> entriesPerFrame = {3, 2, 2};  // the still 48 is in the first frame only
  for (size_t f = 0; f < 3; ++f) {
    EXPECT_EQ(animation->Frame(f).Count(), entriesPerFrame[f]);
    EXPECT_EQ(animation->Frame(f).GetEntry(0).Width(), 24);
    EXPECT_EQ(animation->Frame(f).GetEntry(1).Width(), 32);
  }
  EXPECT_EQ(animation->Frame(0).GetEntry(2).Width(), 48);
  EXPECT_EQ(animation->Frame(0).GetHotSpot(1).X, 1);
  EXPECT_EQ(animation->Frame(0).GetHotSpot(1).Y, 2);
  ASSERT_EQ(animation->Steps().size(), 3u);
  EXPECT_EQ(animation->Steps()[1].Jiffies, MsToJiffies(60));
  EXPECT_TRUE(animation->IsXcursor());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("1 of 384 pixels"), std::string::npos) << notes[0];
}

TEST(XcursorDocument, ShowsThePixelsOfTheFile) {
  const Bytes file = File({Image(8, 8, 0, 9)});
  const auto animation = Open(file);
  const std::vector<LoadedImage> loaded = LoadWithLibXcursor(file);
  ASSERT_EQ(loaded.size(), 1u);
  const TPicture picture = animation->Frame(0).GetEntry(0).Picture();
  for (size_t i = 0; i < loaded[0].Pixels.size(); ++i) EXPECT_EQ(picture.Pixels[i], StraightRgba(loaded[0].Pixels[i]));
}

TEST(XcursorDocument, SavesAnUnchangedFileByteForByte) {
  struct Case {
    const char* Name;
    Bytes File;
  };
  const std::vector<Case> cases = {
      {"ThemeLike", ThemeLikeFile()},
      {"Still", File({Image(32, 32, 0, 1)})},
      {"HotspotPastTheLastColumn", File({Image(16, 16, 0, 1, 16, 16)})},
      {"UnknownChunkFirst", File({Unknown(), Image(16, 16, 0, 1), Comment(2, "GPL")})},
  };
  for (const Case& c : cases) {
    const auto animation = Open(c.File);
    // Showing every frame decodes nothing new: the save stays the file.
    for (size_t f = 0; f < animation->FrameCount(); ++f) animation->Frame(f);
    EXPECT_EQ(animation->Save(), c.File) << c.Name;
  }
}

TEST(XcursorDocument, APaintedPixelIsTheOnlyChangeLibXcursorReads) {
  const Bytes file = ThemeLikeFile();
  const auto animation = Open(file);
  TCursorEntry& entry = animation->Frame(1).GetEntry(1);  // the second 32-pixel image
  ASSERT_TRUE(entry.Paint(3, 4, 0, TPaintMode::Opaque));
  const TRgba painted = entry.PixelAt(3, 4);
  const Bytes saved = animation->Save();
  const std::vector<LoadedImage> before = LoadWithLibXcursor(file);
  const std::vector<LoadedImage> after = LoadWithLibXcursor(saved);
  ASSERT_EQ(after.size(), before.size());
  // libXcursor gives the images by nominal size, each in file order: 24
  // (3), 32 (3), 48, 384.
  constexpr size_t PaintedImage = 4;
  constexpr size_t PaintedPixel = 4 * 32 + 3;
  for (size_t i = 0; i < before.size(); ++i) {
    std::vector<uint32_t> expected = before[i].Pixels;
    if (i == PaintedImage) expected[PaintedPixel] = PremultipliedArgb(painted);
    EXPECT_EQ(after[i].Pixels, expected) << "image " << i;
    EXPECT_EQ(after[i].Delay, before[i].Delay);
    EXPECT_EQ(after[i].HotX, before[i].HotX);
  }
  EXPECT_NE(after[PaintedImage].Pixels, before[PaintedImage].Pixels);
}

TEST(XcursorDocument, SavesAMovedHotspotAndAChangedStepTime) {
  const Bytes file = ThemeLikeFile();
  const auto animation = Open(file);
  animation->Frame(0).GetEntry(0).SetHotSpot(5, 6);
  std::vector<TAniStep> steps = animation->Steps();
  steps[2].Jiffies = MsToJiffies(500);
  animation->SetSteps(steps);
  const std::vector<LoadedImage> after = LoadWithLibXcursor(animation->Save());
  ASSERT_EQ(after.size(), 8u);
  EXPECT_EQ(after[0].HotX, 5u);
  EXPECT_EQ(after[0].HotY, 6u);
  EXPECT_EQ(after[1].HotX, 1u);
  // Both images of the third frame play for the new time; others keep theirs.
  EXPECT_EQ(after[2].Delay, JiffiesToMs(MsToJiffies(500)));
  EXPECT_EQ(after[5].Delay, JiffiesToMs(MsToJiffies(500)));
  EXPECT_EQ(after[1].Delay, 60u);
  EXPECT_EQ(after[4].Delay, 60u);
}

TEST(XcursorDocument, RefusesToSaveAnotherLayout) {
  const auto added = Open(ThemeLikeFile());
  added->InsertFrame(3, added->CopyOfFrame(0));
  EXPECT_THROW(added->Save(), EInputRefused);
  const auto fewerEntries = Open(ThemeLikeFile());
  fewerEntries->Frame(1).RemoveEntry(0);
  EXPECT_THROW(fewerEntries->Save(), EInputRefused);
}

// A damaged file whose table names image chunks that overlap (read, as
// xcurconv reads it, with repairs): a painted pixel of one image would
// change the other, so the save is refused and the file left as it is.
TEST(XcursorDocument, RefusesToSaveOverOverlappingChunks) {
  const Bytes overlapping = {0x58, 0x63, 0x75, 0x72, 0x10, 0x00, 0x00, 0x00, 0x00, 0xce, 0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x02, 0x00, 0xfd, 0xff, 0x03, 0x00, 0x00, 0x00, 0x70, 0x00, 0x00, 0x00, 0x03, 0x00, 0xfd, 0xff, 0x03, 0x00, 0x00, 0xb8, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x02, 0x00, 0xfd, 0x00, 0x00, 0x9c, 0x00, 0x00, 0x00, 0x02, 0x00, 0xfd, 0xff, 0x02, 0x00, 0x00, 0x00, 0x4c, 0x00, 0x00, 0x00, 0x01, 0x00, 0xfe, 0xff, 0x01, 0x00, 0x00, 0x01, 0x80, 0x00, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00, 0x02, 0x00, 0xfd, 0xff, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x28, 0xf5, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00, 0x02, 0x00, 0xfd, 0xff, 0x03, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x03, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00};
  TNotes notes;
  const std::unique_ptr<TAnimation> animation = Open(overlapping, notes);
  EXPECT_EQ(animation->Save(), overlapping);
  TCursorEntry& entry = animation->Frame(0).GetEntry(0);
  entry.Paint(0, 0, 12, TPaintMode::Opaque);
  try {
    animation->Save();
    ADD_FAILURE() << "saved over overlapping chunks";
  } catch (const EInputRefused& e) {
    EXPECT_NE(std::string(e.what()).find("chunks that overlap"), std::string::npos) << e.what();
  }
}

TEST(XcursorDocument, RefusesAFileOfImagesTooLargeToEdit) {
  TNotes notes;
  EXPECT_THROW(Open(File({Image(384, 384, 0, 1)}), notes), EInputRefused);
}

// The themes of Debian's dmz-cursor-theme and xcursor-themes (installed by
// scripts/setup.sh), made by other tools than this one.
TEST(XcursorDocument, DebianThemesSaveByteForByte) {
  for (const char* theme : {"DMZ-White", "DMZ-Black", "redglass", "whiteglass", "handhelds"}) {
    const std::filesystem::path folder = std::filesystem::path("/usr/share/icons") / theme / "cursors";
    size_t files = 0;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
      if (item.is_symlink() || !item.is_regular_file()) continue;
      const Bytes file = fixtures::ReadFileBytes(item.path().string());
      TNotes notes;
      const auto animation = Open(file, notes);
      EXPECT_EQ(animation->Save(), file) << item.path();
      ++files;
    }
    EXPECT_GT(files, 0u) << folder << ": " << error.message();
  }
}

}  // namespace
}  // namespace tandor
