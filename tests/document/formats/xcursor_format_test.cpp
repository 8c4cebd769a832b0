/*
 * Builds Xcursor files field by field, feeds them to the reader and checks what comes back:
 * images, comments, notes, or a refusal whose message names the reason. Two builders do the work,
 * one for files of images and one for comments ahead of a single valid image; their specs default
 * to a sound chunk, so a case falsifies just the field it is about. Damage to images or to the
 * table must throw EInputRefused, while a damaged comment costs a note and leaves the image
 * readable. Files from the writer are read back as well, once also by libXcursor.
 */
#include "document/formats/xcursor_format.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "document/reading.h"

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <X11/Xcursor/Xcursor.h>

namespace tandor {
namespace {

using Bytes = std::vector<uint8_t>;
using fixtures::ByteBuilder;

constexpr uint32_t ImageType = 0xfffd0002;

// The defaults make a valid chunk: 2 x 2 pixels, four stored, hotspot inside. PixelsStored is
// separate from Width and Height so that a header can claim more pixels than the file holds.
struct ImageSpec {
  uint32_t Width = 2;
  uint32_t Height = 2;
  uint32_t HotX = 1;
  uint32_t HotY = 0;
  uint32_t Nominal = 2;
  uint32_t Delay = 0;
  uint32_t ChunkHeader = 36;
  uint32_t PixelsStored = 4;  // how many pixels the chunk really holds
};

// Header, a table of contents of Toc entries (Positions[i] or, when absent,
// the chunk of image i), then the first Chunks image chunks (default all).
Bytes Xcursor(const std::vector<ImageSpec>& Images, std::optional<uint32_t> Ntoc = {},
              std::vector<uint32_t> Positions = {}, std::optional<size_t> Chunks = {}) {
  // Ntoc changes only the count in the file header. The table still gets one entry per image, so a
  // count of 50 with one image claims a table of 600 bytes in a file of 80.
  const uint32_t toc = Ntoc.value_or(static_cast<uint32_t>(Images.size()));
  ByteBuilder b;
  b.U8('X').U8('c').U8('u').U8('r').U32(16).U32(0x10000).U32(toc);
  // The first chunk follows the 16-byte header and the 12-byte entries: at 28 for one image, at 40
  // for two.
  uint32_t position = 16 + 12 * static_cast<uint32_t>(Images.size());
  for (size_t i = 0; i < Images.size(); ++i) {
    b.U32(ImageType).U32(Images[i].Nominal).U32(i < Positions.size() ? Positions[i] : position);
    // Steps by the real header size, nine 32-bit words, and not by ChunkHeader, so a false header
    // field leaves the later positions right. With two default images the second chunk lies at 40
    // + 52 = 92.
    position += 36 + 4 * Images[i].PixelsStored;
  }
  // Chunks must not exceed the number of images, since it indexes them unchecked.
  for (size_t i = 0; i < Chunks.value_or(Images.size()); ++i) {
    const ImageSpec& image = Images[i];
    b.U32(image.ChunkHeader).U32(ImageType).U32(image.Nominal).U32(1).U32(image.Width).U32(image.Height);
    b.U32(image.HotX).U32(image.HotY).U32(image.Delay);
    // Each pixel gets its own value, so pixels read from a wrong offset or in a wrong order show
    // up.
    for (uint32_t p = 0; p < image.PixelsStored; ++p) b.U32(0x80402010u + p);
  }
  return b.Get();
}

// The second image's nominal size differs from its width, which shows that the two are read from
// separate fields.
TEST(XcursorFile, ReadsImages) {
  ImageSpec second;
  second.Nominal = 3;
  second.Delay = 70;
  const std::vector<TXcursorImage> images = ReadXcursor(Xcursor({ImageSpec{}, second}));
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].Width, 2u);
  EXPECT_EQ(images[0].HotX, 1u);
  EXPECT_EQ(images[1].Nominal, 3u);
  EXPECT_EQ(images[1].DelayMs, 70u);
  EXPECT_EQ(images[1].Pixels, (std::vector<uint32_t>{0x80402010u, 0x80402011u, 0x80402012u, 0x80402013u}));
}

// Width, height, hotspot and nominal size all differ where a swap could hide. The second copy is
// the one compared, so its table position must be right too. Pixels 1 and 2 have colour bits under
// zero alpha and must come back unaltered.
TEST(XcursorFile, WrittenFileReadsBack) {
  TXcursorImage image;
  image.Nominal = 24;
  image.Width = 3;
  image.Height = 2;
  image.HotX = 2;
  image.HotY = 1;
  image.DelayMs = 33;
  image.Pixels = {0xFF000000u, 0x80808080u, 0, 1, 2, 0xFFFFFFFFu};
  const std::vector<TXcursorImage> back = ReadXcursor(WriteXcursor({image, image}));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].Pixels, image.Pixels);
  EXPECT_EQ(back[1].HotX, 2u);
  EXPECT_EQ(back[1].DelayMs, 33u);
  EXPECT_EQ(back[1].Nominal, 24u);
}

// Message is a part of the refusal's text, so a file refused for another reason than the intended
// one fails the test.
struct BadCase {
  std::string Name;
  Bytes File;
  std::string Message;
};
std::ostream& operator<<(std::ostream& Out, const BadCase& Case) { return Out << Case.Name; }

std::vector<BadCase> BadCases() {
  ImageSpec huge;
  huge.Width = 0x8000;
  ImageSpec zero;
  zero.Height = 0;
  // The claim amounts to 3.6 billion bytes of pixels against 16 stored.
  ImageSpec big;  // 30000 x 30000 claimed, 4 pixels stored
  big.Width = big.Height = 30000;
  ImageSpec hot;
  hot.HotX = 3;
  ImageSpec header;
  header.ChunkHeader = 40;
  ImageSpec many;  // 100 x 100, named three times
  many.Width = many.Height = 100;
  many.PixelsStored = 10000;
  Bytes tooMany = Xcursor({ImageSpec{}});
  ByteBuilder patched;
  // Offset 12 holds the table count, after magic, header size and version. 65537 is one above the
  // limit; such a table would also run past the end of this 80-byte file, so the expected message
  // requires the limit to be tested first.
  patched.Bytes(tooMany).PatchU32(12, 0x10001);
  // In SameImageManyTimes the table of three entries ends at 16 + 36 = 52, where the single stored
  // chunk begins, and all three entries point there.
  return {
      {"Short", Bytes{'X', 'c', 'u', 'r', 16, 0}, "too short"},
      {"HugeWidth", Xcursor({huge}), "is 32768 x 2 pixels"},
      {"ZeroHeight", Xcursor({zero}), "is 2 x 0 pixels"},
      {"PixelsPastEnd", Xcursor({big}), "pixels run past the end"},
      {"TocPastEnd", Xcursor({ImageSpec{}}, 50), "runs past the end"},
      {"TocTooLong", patched.Get(), "at most 65536"},
      {"ImagePastEnd", Xcursor({ImageSpec{}}, {}, {5000}), "lies past the end"},
      {"HotspotOutside", Xcursor({hot}), "hotspot lies outside"},
      {"ChunkHeaderMismatch", Xcursor({header}), "does not match"},
      {"SameImageManyTimes", Xcursor({many, many, many}, {}, {52, 52, 52}, 1), "same image bytes"},
      {"NoImage", Xcursor({}), "no image"},
  };
}

class BadXcursorTest : public ::testing::TestWithParam<BadCase> {};

// Only EInputRefused counts as a refusal; an exception of another type escapes the catch and fails
// the test.
TEST_P(BadXcursorTest, RefusedWithReason) {
  try {
    ReadXcursor(GetParam().File);
    FAIL() << "accepted";
  } catch (const EInputRefused& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().Message), std::string::npos) << e.what();
  }
}

// GoogleTest builds test names from Name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, BadXcursorTest, ::testing::ValuesIn(BadCases()),
                         [](const auto& Info) { return Info.param.Name; });

constexpr uint32_t CommentType = 0xfffe0001;
// Five 32-bit words: header size, type, kind, version and text length.
constexpr uint32_t CommentHeader = 20;

struct CommentSpec {
  CommentSpec(std::string T, uint32_t K = XcursorCommentOther) : Text(std::move(T)), Kind(K) {}
  std::string Text;
  uint32_t Kind = XcursorCommentOther;
  std::optional<uint32_t> Length;  // the length field; the text's size when absent
  uint32_t ChunkHeader = CommentHeader;
  std::optional<uint32_t> Position;  // where the table says it lies; its own chunk when absent
  size_t Named = 1;                  // table entries naming it
};

// Header; a table naming the comments, then one 2 x 2 image; the comment
// chunks, then the image chunk.
Bytes WithComments(const std::vector<CommentSpec>& Comments) {
  // Starts at one for the image's own entry.
  uint32_t entries = 1;
  for (const CommentSpec& c : Comments) entries += static_cast<uint32_t>(c.Named);
  ByteBuilder b;
  b.U8('X').U8('c').U8('u').U8('r').U32(16).U32(0x10000).U32(entries);
  uint32_t position = 16 + 12 * entries;
  for (const CommentSpec& c : Comments) {
    // Entries that name the same comment repeat one position; the chunk itself is written once.
    for (size_t n = 0; n < c.Named; ++n) b.U32(CommentType).U32(c.Kind).U32(c.Position.value_or(position));
    // Steps by the text really stored, whatever Length or Position claim, so the chunks after a
    // damaged comment are still found. A single "kept" lies at 40 and puts the image at 40 + 20 +
    // 4 = 64.
    position += CommentHeader + static_cast<uint32_t>(c.Text.size());
  }
  b.U32(ImageType).U32(2).U32(position);
  for (const CommentSpec& c : Comments) {
    b.U32(c.ChunkHeader).U32(CommentType).U32(c.Kind).U32(1);
    b.U32(c.Length.value_or(static_cast<uint32_t>(c.Text.size())));
    b.Bytes(Bytes(c.Text.begin(), c.Text.end()));
  }
  // The image is always valid, so the outcome depends on the comments alone.
  b.U32(36).U32(ImageType).U32(2).U32(1).U32(2).U32(2).U32(1).U32(0).U32(0);
  for (uint32_t p = 0; p < 4; ++p) b.U32(p);
  return b.Get();
}

// An empty Note requires that no note is given; otherwise exactly one note must contain it.
struct CommentCase {
  std::string Name;
  std::vector<CommentSpec> Comments;
  std::vector<std::string> Kept;
  std::string Note;  // "" for none
};
std::ostream& operator<<(std::ostream& Out, const CommentCase& Case) { return Out << Case.Name; }

std::vector<CommentCase> CommentCases() {
  const char oddBytes[] = "caf\xc3\xa9 \x01\xff\n\"Title: \\ \0end";
  // The explicit length keeps the NUL inside the text and the "end" after it, and drops only the
  // literal's terminator.
  const std::string odd(oddBytes, sizeof oddBytes - 1);
  const std::string huge(XcursorMaxCommentBytes + 5, 'a');
  // The chunk is still written at its usual place; only its table entry points elsewhere.
  CommentSpec pastEnd{"lost"};
  pastEnd.Position = 0x7fffffff;
  // The text begins at 40 + 20 = 60, and 60 + 0xffffffff wraps to 59 in 32 bits, so a bounds check
  // summed in that width would let it pass.
  CommentSpec lengthPastEnd{"lost"};
  lengthPastEnd.Length = 0xffffffff;  // must not be allocated
  CommentSpec header{"lost"};
  header.ChunkHeader = 24;
  return {
      {"KindsAndBytesKept", {{"(c) someone", XcursorCommentCopyright}, {odd}}, {"(c) someone", odd}, ""},
      {"Empty", {{""}}, {""}, ""},
      {"PastTheEndLeftOut", {pastEnd, {"kept"}}, {"kept"}, "comment 1 lies past the end of the file; left out"},
      {"LengthPastTheEndLeftOut", {lengthPastEnd}, {}, "comment 1's 4294967295 bytes run past the end"},
      {"HeaderMismatchLeftOut", {header}, {}, "comment 1's chunk header does not match"},
      {"OverTheLimitCut", {{huge}}, {huge.substr(0, XcursorMaxCommentBytes)}, "the first 1048576 kept"},
  };
}

class CommentReadTest : public ::testing::TestWithParam<CommentCase> {};

// Comment chunks are read with the images' checks; damage costs the
// comment, never the cursor.
TEST_P(CommentReadTest, KeptCutOrLeftOut) {
  TNotes notes;
  TMemoryStream in(WithComments(GetParam().Comments));
  const TXcursorContents contents = ReadXcursorFile(in, XcursorMaxSide, notes);
  ASSERT_EQ(contents.Images.size(), 1u);
  std::vector<std::string> texts;
  for (const TXcursorComment& comment : contents.Comments) texts.push_back(comment.Text);
  EXPECT_EQ(texts, GetParam().Kept);
  if (GetParam().Note.empty()) {
    EXPECT_TRUE(notes.empty()) << notes.front();
  } else {
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(GetParam().Note), std::string::npos) << notes[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CommentReadTest, ::testing::ValuesIn(CommentCases()),
                         [](const auto& Info) { return Info.param.Name; });

// A table naming one comment many times would read it many times: refused
// like images sharing bytes.
TEST(XcursorFile, CommentNamedManyTimesIsRefused) {
  CommentSpec shared{std::string(1000, 'x')};
  shared.Named = 200;
  // The place right after the table of 200 comment entries and one image entry. The 1000 bytes of
  // text would be read 200 times from a file of 3500 bytes.
  shared.Position = 16 + 12 * 201;
  TNotes notes;
  TMemoryStream in(WithComments({shared}));
  try {
    ReadXcursorFile(in, XcursorMaxSide, notes);
    FAIL() << "accepted";
  } catch (const EInputRefused& e) {
    EXPECT_NE(std::string(e.what()).find("same comment bytes several times"), std::string::npos) << e.what();
  }
}

// Damage costs one note per comment up to three, then one for the rest.
TEST(XcursorFile, ManyDamagedCommentsGiveFewNotes) {
  CommentSpec broken{"lost"};
  broken.Position = 0x7fffffff;
  // Notes are counted by table entry, not by chunk: three single notes, then one for the other
  // 997. No entry reaches real bytes, so the refusal of shared comment bytes must not set in.
  broken.Named = 1000;
  TNotes notes;
  TMemoryStream in(WithComments({broken}));
  EXPECT_TRUE(ReadXcursorFile(in, XcursorMaxSide, notes).Comments.empty());
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[2], "comment 3 lies past the end of the file; left out");
  EXPECT_EQ(notes[3], "997 more damaged comments left out");
}

// Written comments come back from our reader and from libXcursor's own,
// kinds and bytes unchanged; libXcursor writes a comment up to its NUL.
TEST(XcursorFile, WrittenCommentsReadBackHereAndInLibXcursor) {
  TXcursorImage image;
  image.Nominal = image.Width = image.Height = 1;
  image.Pixels = {0xff000000u};
  const std::vector<TXcursorComment> written = {{XcursorCommentCopyright, "(c) \xc3\xa9\xff"},
                                                {XcursorCommentLicense, "free"},
                                                {XcursorCommentOther, std::string("cut\0here", 8)}};
  // The last text has eight bytes in memory, but only the three before its NUL are to reach the
  // file.
  const Bytes file = WriteXcursor({image}, written);
  TNotes notes;
  TMemoryStream in(file);
  const TXcursorContents back = ReadXcursorFile(in, XcursorMaxSide, notes);
  ASSERT_EQ(back.Comments.size(), 3u);
  // Stops before the third comment, which comes back shorter than it was given.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back.Comments[i].Kind, written[i].Kind);
    EXPECT_EQ(back.Comments[i].Text, written[i].Text);
  }
  EXPECT_EQ(back.Comments[2].Text, "cut");

  tandor::testing::TTempDir dir("xcursor-comments");
  fixtures::WriteFileBytes(dir.File("c"), file);
  XcursorComments* comments = nullptr;
  XcursorImages* images = nullptr;
  // libXcursor allocates both results and hands them to the caller, who frees each with its own
  // destroy function.
  ASSERT_TRUE(XcursorFilenameLoad(dir.File("c").c_str(), &comments, &images));
  ASSERT_EQ(comments->ncomment, 3);
  EXPECT_EQ(comments->comments[0]->comment_type, uint32_t{XCURSOR_COMMENT_COPYRIGHT});
  EXPECT_STREQ(comments->comments[0]->comment, "(c) \xc3\xa9\xff");
  EXPECT_STREQ(comments->comments[2]->comment, "cut");
  EXPECT_EQ(images->nimage, 1);
  XcursorCommentsDestroy(comments);
  XcursorImagesDestroy(images);
}

}  // namespace
}  // namespace tandor
