// tandor-thumbnailer run as a file manager runs it (INPUT OUTPUT SIZE), over
// a table of cursor kinds and sizes; each PNG it writes is decoded by
// ImageMagick and compared with the picture the fixture describes. Bad
// inputs and arguments end with status 1, one line on standard error and
// no output.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/operations/scale.h"
#include "document/picture.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "document/formats/xcursor_format.h"

namespace tandor {
namespace {

using fixtures::EntrySpec;
using testing::TTempDir;
using xcur::fixtures::TestPicture;

struct TRun {
  int Status = -1;  // -1 when the program did not exit normally
  std::string Err;
};

// The program with Arguments, standard error caught in a file of Logs; with
// FileSizeLimit, no file it writes may grow past that many bytes.
TRun RunThumbnailer(const std::vector<std::string>& Arguments, const TTempDir& Logs, rlim_t FileSizeLimit = 0) {
  const std::string errFile = Logs.File("stderr");
  std::vector<std::string> args{THUMBNAILER_PATH};
  args.insert(args.end(), Arguments.begin(), Arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(126);
    const rlimit limit{FileSizeLimit, FileSizeLimit};
    if (FileSizeLimit != 0 && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  TRun run;
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<uint8_t> err = fixtures::ReadFileBytes(errFile);
  run.Err.assign(err.begin(), err.end());
  return run;
}

// Gives the command's standard output as raw bytes, or an empty string when the shell cannot be
// started. The exit status is dropped, so callers judge by the output.
std::string Capture(const std::string& Command) {
  std::string out;
  FILE* pipe = ::popen(Command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[65536];
  // Appends by count, not as a C string, because pixel data contains zero bytes.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// Path's picture as ImageMagick decodes it (straight 8-bit RGBA); an empty
// picture when it cannot. Paths are the tests' own temporary names.
TPicture DecodeWithImageMagick(const std::string& Path) {
  int width = 0, height = 0;
  // The png: prefix makes ImageMagick read the file as PNG whatever its name or content suggests.
  // Both numbers must be found; a missing tool or an unreadable file ends here with an empty
  // picture.
  if (std::sscanf(Capture("identify -format '%w %h' 'png:" + Path + "'").c_str(), "%d %d", &width, &height) != 2)
    return {};
  const std::string rgba = Capture("convert 'png:" + Path + "' -depth 8 rgba:-");
  TPicture picture(width, height);
  // Checked before the loop below indexes four bytes for each pixel; a short output would
  // otherwise be read past its end.
  if (rgba.size() != picture.Pixels.size() * 4) return {};
  for (size_t i = 0; i < picture.Pixels.size(); ++i)
    picture.Pixels[i] = TRgba{static_cast<uint8_t>(rgba[i * 4]), static_cast<uint8_t>(rgba[i * 4 + 1]),
                              static_cast<uint8_t>(rgba[i * 4 + 2]), static_cast<uint8_t>(rgba[i * 4 + 3])};
  // A PNG has no XOR pixels, so the plane is dropped here, as it is in the expected pictures.
  std::vector<uint8_t>().swap(picture.Xor);
  return picture;
}

// What an entry built from Spec shows as a pointer: palette colours where
// the mask is clear; under the mask nothing for index 0 and the colour
// inverted (an XOR pixel as the live pointer shows it) otherwise; 32-bit
// entries their own alpha; PNG entries the pixels given to BuildPng.
TPicture ExpectedEntry(const EntrySpec& Spec, const std::function<uint32_t(int, int)>& PngPixel = {}) {
  // A size byte in a cursor file cannot hold 256 and stores 0 for it.
  const int width = Spec.Width == 0 ? 256 : Spec.Width;
  const int height = Spec.Height == 0 ? 256 : Spec.Height;
  TPicture picture(width, height);
  std::vector<uint8_t>().swap(picture.Xor);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      TRgba& p = picture.At(x, y);
      if (PngPixel) {
        // PngPixel keeps red in the lowest byte, while the 32-bit pattern below keeps blue there:
        // 0x80102030 is red 0x30 here and red 0x10 there, with alpha 0x80 in both.
        const uint32_t v = PngPixel(x, y);
        p = TRgba{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
      } else if (Spec.BitCount == 32) {
        const uint32_t v = fixtures::DirectPattern(x, y, 32);
        p = TRgba{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
      } else {
        // Without an Index function the pattern must be the one the fixture builder draws by
        // default. With 4 bits, pixel (3, 7) is (3 + 14) % 16 = 1.
        const int index = Spec.Index ? Spec.Index(x, y) : (x + 2 * y) % (1 << Spec.BitCount);
        const uint32_t quad = fixtures::FixturePalette(index);
        const TRgba color{fixtures::PaletteRed(quad), fixtures::PaletteGreen(quad), fixtures::PaletteBlue(quad), 255};
        const bool masked = Spec.Masked && Spec.Masked(x, y);
        p = !masked ? color : index == 0 ? TRgba{} : XorReplacement(color);
      }
    }
  }
  return picture;
}

// Picture as an Xcursor file holds it and gives it back: premultiplied,
// then straight again (partial alpha loses some precision on the way).
TPicture ThroughPremultiplied(TPicture Picture) {
  // A channel of 100 at alpha 2 premultiplies to 0.78, which a byte cannot hold, so the original
  // does not come back. Using the same two conversions as the program lets the test compare
  // exactly.
  for (TRgba& p : Picture.Pixels) p = StraightRgba(PremultipliedArgb(p));
  std::vector<uint8_t>().swap(Picture.Xor);
  return Picture;
}

// The expectation comes from the document's own scaling, so these cases check which picture is
// scaled and to what size, not the quality of the scaling.
TPicture Scaled(const TPicture& Picture, int32_t Width, int32_t Height) {
  TPicture scaled = ScalePicture(Picture, Width, Height);
  std::vector<uint8_t>().swap(scaled.Xor);
  return scaled;
}

TPicture Plain(TPicture Picture) {
  std::vector<uint8_t>().swap(Picture.Xor);
  return Picture;
}

// An Xcursor file of the given (nominal side, seed) images, in that order.
std::vector<uint8_t> XcursorFile(const std::vector<std::pair<int32_t, int>>& Images) {
  std::vector<TXcursorImage> images;
  for (const auto& [side, seed] : Images) {
    TXcursorImage image;
    image.Nominal = image.Width = image.Height = static_cast<uint32_t>(side);
    image.DelayMs = 50;
    for (const TRgba& p : TestPicture(side, seed).Pixels) image.Pixels.push_back(PremultipliedArgb(p));
    images.push_back(std::move(image));
  }
  return WriteXcursor(std::move(images));
}

EntrySpec Entry(uint8_t Width, uint8_t Height, uint16_t BitCount) {
  EntrySpec spec;
  spec.Width = Width;
  spec.Height = Height;
  spec.BitCount = BitCount;
  return spec;
}

// Red, green, blue and alpha each follow their own formula, so swapped channels or axes show up.
// At (100, 200) they are 300 & 255 = 44, 1000 & 255 = 232, 100 ^ 200 = 172 and 300 & 255 = 44.
uint32_t PngPattern(int X, int Y) {
  return uint32_t((X * 3) & 0xff) | uint32_t((Y * 5) & 0xff) << 8 | uint32_t((X ^ Y) & 0xff) << 16 |
         uint32_t((X + Y) & 0xff) << 24;
}

// File and Expected are functions, so a case's pictures are built only when it runs. Name becomes
// part of the gtest name: letters, digits and underscores only, and no two alike.
struct TGoodCase {
  const char* Name;
  std::function<std::vector<uint8_t>()> File;
  int Size;
  std::function<TPicture()> Expected;
};

// The default index here is X % 2, so under the mask even columns are transparent and odd ones are
// XOR pixels.
EntrySpec OneBit() {
  EntrySpec spec = Entry(32, 32, 1);
  spec.Masked = [](int X, int Y) { return X < 12 || Y > 28; };
  return spec;
}
// The mask covers both kinds: (0, 0) has index 0 and is transparent, (1, 2) has index 5 and is an
// XOR pixel.
EntrySpec FourBitWithXor() {
  EntrySpec spec = Entry(32, 32, 4);
  spec.Masked = [](int X, int Y) { return (X + Y) % 3 == 0; };
  return spec;
}
// Sizes 0 and 0 stand for 256 x 256 and must agree with the size of the PNG built here.
EntrySpec PngEntry() {
  EntrySpec spec = Entry(0, 0, 32);
  spec.Png = fixtures::BuildPng(256, 256, PngPattern);
  return spec;
}
// Masked column 5 has indexes 5 + 2 * Y, never 0, so all of it shows inverted.
EntrySpec EightBit32() {
  EntrySpec spec = Entry(32, 32, 8);
  spec.Masked = [](int X, int) { return X == 5; };
  return spec;
}
// One entry per size a desktop asks for, a PNG at 256, and two of 32
// pixels (1 and 8 bits per pixel: the deeper one is shown).
std::vector<uint8_t> MultiSize() {
  // The sizes are out of order and the 1-bit entry comes before the 8-bit one, so picking the
  // first match or relying on sorted entries fails a case.
  return fixtures::BuildCursorFile(
      {Entry(48, 48, 32), Entry(16, 16, 4), OneBit(), PngEntry(), EightBit32(), Entry(24, 24, 32)});
}

const std::vector<TGoodCase>& GoodCases() {
  static const std::vector<TGoodCase> cases{
      {"one_bit", [] { return fixtures::BuildCursorFile({OneBit()}); }, 48, [] { return ExpectedEntry(OneBit()); }},
      {"four_bit_xor", [] { return fixtures::BuildCursorFile({FourBitWithXor()}); }, 32,
       [] { return ExpectedEntry(FourBitWithXor()); }},
      {"icon_32_bit_alpha", [] { return fixtures::BuildCursorFile({Entry(48, 48, 32)}, 1); }, 128,
       [] { return ExpectedEntry(Entry(48, 48, 32)); }},
      {"png_entry", [] { return fixtures::BuildCursorFile({PngEntry()}); }, 256,
       [] { return ExpectedEntry(PngEntry(), PngPattern); }},
      {"multi_16", MultiSize, 16, [] { return ExpectedEntry(Entry(16, 16, 4)); }},
      {"multi_24", MultiSize, 24, [] { return ExpectedEntry(Entry(24, 24, 32)); }},
      {"multi_32_deeper_entry", MultiSize, 32, [] { return ExpectedEntry(EightBit32()); }},
      {"multi_48", MultiSize, 48, [] { return ExpectedEntry(Entry(48, 48, 32)); }},
      {"multi_128", MultiSize, 128, [] { return ExpectedEntry(Entry(48, 48, 32)); }},
      {"multi_256", MultiSize, 256, [] { return ExpectedEntry(PngEntry(), PngPattern); }},
      // Every entry larger: the smallest, scaled down to fit.
      {"all_larger_scaled",
       [] {
         return fixtures::BuildCursorFile({Entry(64, 64, 32), Entry(48, 48, 32)});
       },
       16, [] { return Scaled(ExpectedEntry(Entry(48, 48, 32)), 16, 16); }},
      {"wide_entry_keeps_aspect", [] { return fixtures::BuildCursorFile({Entry(32, 16, 32)}); }, 8,
       [] { return Scaled(ExpectedEntry(Entry(32, 16, 32)), 8, 4); }},
      // Cut short inside its third entry: the whole ones are shown.
      {"cut_cursor_shows_its_whole_entries",
       [] {
         std::vector<uint8_t> file = fixtures::BuildCursorFile({Entry(16, 16, 4), Entry(24, 24, 32), Entry(48, 48, 32)});
         file.resize(file.size() - 100);
         return file;
       },
       48, [] { return ExpectedEntry(Entry(24, 24, 32)); }},
      // The first step shows frame 1.
      {"ani_first_step",
       [] {
         return xcur::fixtures::AnimatedCursor(3, {{1, 5}, {0, 5}, {2, 5}}, {32, 48});
       },
       32, [] { return Plain(TestPicture(32, 1)); }},
      {"ani_largest",
       [] {
         return xcur::fixtures::AnimatedCursor(2, {{0, 5}, {1, 5}}, {32, 48});
       },
       256, [] { return Plain(TestPicture(48, 0)); }},
      {"xcursor_32",
       [] {
         return XcursorFile({{48, 0}, {48, 1}, {24, 0}, {24, 1}, {32, 0}, {32, 1}});
       },
       32, [] { return ThroughPremultiplied(TestPicture(32, 0)); }},
      {"xcursor_largest",
       [] {
         return XcursorFile({{48, 0}, {48, 1}, {24, 0}, {24, 1}, {32, 0}, {32, 1}});
       },
       64, [] { return ThroughPremultiplied(TestPicture(48, 0)); }},
      {"xcursor_all_larger",
       [] {
         return XcursorFile({{48, 0}, {24, 0}, {32, 0}});
       },
       16, [] { return Scaled(ThroughPremultiplied(TestPicture(24, 0)), 16, 16); }},
  };
  return cases;
}

// The parameter is an index into GoodCases(), used for both the test and its name.
class GoodInputTest : public ::testing::TestWithParam<size_t> {};

TEST_P(GoodInputTest, WritesTheExpectedPicture) {
  const TGoodCase& c = GoodCases()[GetParam()];
  TTempDir dir("tandor-thumb"), logs("tandor-thumb-log");
  fixtures::WriteFileBytes(dir.File("input"), c.File());
  const TRun run = RunThumbnailer({dir.File("input"), dir.File("thumb.png"), std::to_string(c.Size)}, logs);
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"input", "thumb.png"}));  // no temporary left
  const TPicture got = DecodeWithImageMagick(dir.File("thumb.png"));
  const TPicture want = c.Expected();
  // The sizes are asserted first: a thumbnail that could not be decoded is an empty picture, and
  // the pixel loop would read outside it.
  ASSERT_EQ(got.Width, want.Width);
  ASSERT_EQ(got.Height, want.Height);
  for (int32_t y = 0; y < want.Height; ++y)
    for (int32_t x = 0; x < want.Width; ++x) {
      const TRgba g = got.At(x, y), w = want.At(x, y);
      ASSERT_EQ(g, w) << "pixel " << x << "," << y << ": got " << int(g.R) << " " << int(g.G) << " " << int(g.B) << " "
                      << int(g.A) << ", want " << int(w.R) << " " << int(w.G) << " " << int(w.B) << " " << int(w.A);
    }
}

// Range leaves out its end, so the indexes run from 0 to size - 1 and new cases are picked up
// without a change here.
INSTANTIATE_TEST_SUITE_P(Kinds, GoodInputTest, ::testing::Range<size_t>(0, GoodCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& I) { return GoodCases()[I.param].Name; });

TEST(ThumbnailerOutput, ReplacesAnExistingOutputWhole) {
  TTempDir dir("tandor-thumb"), logs("tandor-thumb-log");
  fixtures::WriteFileBytes(dir.File("input"), fixtures::BuildCursorFile({Entry(16, 16, 4)}));
  // The old file is not a PNG and is far longer than the new one, whose raw pixels take 16 * 16 *
  // 4 = 1024 bytes. It decodes to the expected picture only if its start was replaced.
  fixtures::WriteFileBytes(dir.File("thumb.png"), std::vector<uint8_t>(100000, 'x'));
  const TRun run = RunThumbnailer({dir.File("input"), dir.File("thumb.png"), "16"}, logs);
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(DecodeWithImageMagick(dir.File("thumb.png")).Pixels, ExpectedEntry(Entry(16, 16, 4)).Pixels);
}

// The bytes behind descriptor Fd, from its start.
std::vector<uint8_t> ReadThrough(int Fd) {
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  for (ssize_t n; (n = ::pread(Fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()))) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + n);
  return bytes;
}

// Tumbler makes the output file, holds it open and reads the PNG back
// through that descriptor; a file that holds something is replaced whole.
struct TOutputCase {
  const char* Name;
  std::vector<uint8_t> Old;    // the output's bytes before the run
  bool SeenThroughDescriptor;  // the PNG is in the file held open
};

class ExistingOutputTest : public ::testing::TestWithParam<TOutputCase> {};

TEST_P(ExistingOutputTest, GetsThePngAsTheDesktopReadsIt) {
  const TOutputCase& c = GetParam();
  TTempDir dir("tandor-thumb"), logs("tandor-thumb-log");
  fixtures::WriteFileBytes(dir.File("input"), fixtures::BuildCursorFile({Entry(16, 16, 4)}));
  fixtures::WriteFileBytes(dir.File("thumb.png"), c.Old);
  const int held = ::open(dir.File("thumb.png").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  const TRun run = RunThumbnailer({dir.File("input"), dir.File("thumb.png"), "16"}, logs);
  const std::vector<uint8_t> seen = ReadThrough(held);
  ::close(held);
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::vector<uint8_t> png = fixtures::ReadFileBytes(dir.File("thumb.png"));
  EXPECT_EQ(DecodeWithImageMagick(dir.File("thumb.png")).Pixels, ExpectedEntry(Entry(16, 16, 4)).Pixels);
  EXPECT_EQ(seen, c.SeenThroughDescriptor ? png : c.Old);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"input", "thumb.png"}));  // no temporary left
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExistingOutputTest,
                         ::testing::Values(TOutputCase{"empty", {}, true},
                                           TOutputCase{"full", std::vector<uint8_t>(100000, 'x'), false}),
                         [](const ::testing::TestParamInfo<TOutputCase>& I) { return I.param.Name; });

// A bad input, or a write that fails part way (the file-size limit stops it
// in the PNG of a 48 x 48 entry, after room for the error line), leaves the
// empty output as the desktop made it: empty, never part of a PNG.
TEST(ThumbnailerOutput, FailureLeavesAnEmptyOutputEmpty) {
  constexpr rlim_t PartOfAPng = 256;
  const struct {
    std::vector<uint8_t> Input;
    rlim_t Limit;
  } cases[] = {{std::vector<uint8_t>(300, 'g'), 0}, {fixtures::BuildCursorFile({Entry(48, 48, 32)}), PartOfAPng}};
  for (const auto& c : cases) {
    TTempDir dir("tandor-thumb"), logs("tandor-thumb-log");
    fixtures::WriteFileBytes(dir.File("input"), c.Input);
    fixtures::WriteFileBytes(dir.File("thumb.png"), {});
    struct stat before {};
    ASSERT_EQ(::stat(dir.File("thumb.png").c_str(), &before), 0);
    const TRun run = RunThumbnailer({dir.File("input"), dir.File("thumb.png"), "48"}, logs, c.Limit);
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    struct stat after {};
    ASSERT_EQ(::stat(dir.File("thumb.png").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, 0);
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"input", "thumb.png"}));
  }
}

// A cursor file whose one record names a 256 x 256 image of 2 GB.
std::vector<uint8_t> HugeRecord() {
  // The data offset 22 is the 6 byte header plus one 16 byte record. Only 40 bytes follow, so the
  // claimed size has to be compared with the file's length before memory is set aside for it.
  return fixtures::ByteBuilder().FileHeader(1).DirEntry(0, 0, 0, 0, 0x7fffff00u, 22).Fill(40).Get();
}

// An Xcursor file whose one image claims 32767 x 32767 pixels (4 GB) in a
// file of a few bytes.
std::vector<uint8_t> HugeXcursorImage() {
  // 32767 * 32767 * 4 is 4294705156, just under 2 to the 32nd, so the size does not wrap to a
  // small number even in unsigned 32-bit arithmetic.
  constexpr uint32_t ImageType = 0xfffd0002u, HeaderSize = 16, ImageHeaderSize = 36, Side = 0x7fff;
  fixtures::ByteBuilder b;
  b.Bytes({'X', 'c', 'u', 'r'}).U32(HeaderSize).U32(0x10000).U32(1);  // header, one table entry
  // The image starts right after the 16 byte header and this 12 byte entry, at 28.
  b.U32(ImageType).U32(32).U32(HeaderSize + 12);                      // the entry
  // Nine fields of 4 bytes make the 36 that the first one states. The 64 bytes after them are room
  // for 16 pixels.
  b.U32(ImageHeaderSize).U32(ImageType).U32(32).U32(1).U32(Side).U32(Side).U32(0).U32(0).U32(0);
  return b.Fill(64, 0xff).Get();
}

std::vector<uint8_t> CutToHalf(std::vector<uint8_t> Bytes) {
  Bytes.resize(Bytes.size() / 2);
  return Bytes;
}

// Each case is refused for its input, its arguments or its output path.
struct TBadCase {
  const char* Name;
  std::function<std::vector<uint8_t>()> File;  // none: no input file at all
  std::vector<std::string> Arguments;          // $IN, $OUT and $DIR stand for the paths
};

const std::vector<TBadCase>& BadCases() {
  const auto cursor = [] { return fixtures::BuildCursorFile({Entry(32, 32, 4)}); };
  static const std::vector<TBadCase> cases{
      {"garbage", [] { return std::vector<uint8_t>(300, 'g'); }, {"$IN", "$OUT", "32"}},
      {"empty", [] { return std::vector<uint8_t>(); }, {"$IN", "$OUT", "32"}},
      {"missing_input", nullptr, {"$IN", "$OUT", "32"}},
      // Cut inside its first entry: nothing whole to show.
      {"truncated_cursor", [] { return CutToHalf(fixtures::BuildCursorFile({Entry(48, 48, 32)})); }, {"$IN", "$OUT", "48"}},
      {"truncated_ani",
       [] {
         return CutToHalf(xcur::fixtures::AnimatedCursor(2, {{0, 1}}, {32}));
       },
       {"$IN", "$OUT", "32"}},
      {"truncated_xcursor",
       [] {
         return CutToHalf(XcursorFile({{32, 0}, {48, 0}}));
       },
       {"$IN", "$OUT", "48"}},
      {"huge_record", HugeRecord, {"$IN", "$OUT", "256"}},
      {"huge_xcursor_image", HugeXcursorImage, {"$IN", "$OUT", "256"}},
      {"output_folder_missing", cursor, {"$IN", "$OUT/missing/thumb.png", "32"}},
      {"output_is_a_folder", cursor, {"$IN", "$DIR", "32"}},
      {"size_0", cursor, {"$IN", "$OUT", "0"}},
      {"size_not_a_number", cursor, {"$IN", "$OUT", "large"}},
      {"size_negative", cursor, {"$IN", "$OUT", "-32"}},
      {"size_with_unit", cursor, {"$IN", "$OUT", "32px"}},
      {"size_empty", cursor, {"$IN", "$OUT", ""}},
      {"size_too_large", cursor, {"$IN", "$OUT", "99999999999999999999999"}},
      {"no_size", cursor, {"$IN", "$OUT"}},
      {"extra_argument", cursor, {"$IN", "$OUT", "32", "32"}},
  };
  return cases;
}

class BadInputTest : public ::testing::TestWithParam<size_t> {};

TEST_P(BadInputTest, EndsWithStatusOneAndOneLineAndNoOutput) {
  const TBadCase& c = BadCases()[GetParam()];
  TTempDir dir("tandor-thumb"), logs("tandor-thumb-log");
  // An empty function means the input path is passed on but nothing exists there.
  if (c.File) fixtures::WriteFileBytes(dir.File("input"), c.File());
  std::vector<std::string> args;
  for (std::string a : c.Arguments) {
    // Only the leading mark is replaced and the rest is kept: $OUT/missing/thumb.png becomes a
    // path below thumb.png, which does not exist, so its folder is missing. $DIR must match whole.
    if (a.rfind("$IN", 0) == 0) a = dir.File("input") + a.substr(3);
    if (a.rfind("$OUT", 0) == 0) a = dir.File("thumb.png") + a.substr(4);
    if (a == "$DIR") a = dir.Path();
    args.push_back(a);
  }
  const TRun run = RunThumbnailer(args, logs);
  EXPECT_EQ(run.Status, 1) << run.Err;
  // One line break in all, together with a line break at the very end, means exactly one complete
  // line.
  EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
  EXPECT_TRUE(!run.Err.empty() && run.Err.back() == '\n') << run.Err;
  EXPECT_TRUE(run.Err.rfind("tandor-thumbnailer: ", 0) == 0 || run.Err.rfind("usage: ", 0) == 0) << run.Err;
  // The folder must be as it was before the run, with neither a partial thumbnail nor a temporary
  // file in it.
  EXPECT_EQ(dir.List(), c.File ? std::vector<std::string>{"input"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::Range<size_t>(0, BadCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& I) { return BadCases()[I.param].Name; });

struct TMessageCase {
  const char* Name;
  std::function<void(const std::string& In)> Make;  // makes the input at In
  std::string Output;                               // "" for $OUT
  std::string Message;                              // after "tandor-thumbnailer: "; $IN, $OUT for the paths
};

// Each failure says, in English, what failed and the system's reason or,
// for a damaged file, the entry and the byte offset.
class MessageTest : public ::testing::TestWithParam<TMessageCase> {};

TEST_P(MessageTest, NamesTheFileAndTheReason) {
  TTempDir dir("tandor-thumb"), logs("tandor-thumb-log");
  const std::string in = dir.File("input"), out = dir.File(GetParam().Output.empty() ? "thumb.png" : GetParam().Output);
  GetParam().Make(in);
  std::string message = GetParam().Message;
  for (const auto& [name, path] : {std::pair<std::string, std::string>{"$IN", in}, {"$OUT", out}})
    if (const size_t at = message.find(name); at != std::string::npos) message.replace(at, name.size(), path);
  const TRun run = RunThumbnailer({in, out, "32"}, logs);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "tandor-thumbnailer: " + message + "\n");
}

void WriteCutCursor(const std::string& In) {
  std::vector<uint8_t> bytes = fixtures::BuildCursorFile(1, {4});  // 744 bytes at 22
  bytes.resize(100);
  fixtures::WriteFileBytes(In, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageTest,
    ::testing::Values(
        TMessageCase{"MissingInput", [](const std::string&) {}, "", "$IN: cannot be read: No such file or directory"},
        TMessageCase{"InputFolder", [](const std::string& In) { ::mkdir(In.c_str(), 0700); }, "",
                     "$IN: cannot be read: Is a directory"},
        TMessageCase{"CutInput", WriteCutCursor, "",
                     "$IN: entry 1 is cut short: 744 bytes wanted at byte 22, past the end at byte 100"},
        TMessageCase{"OutputFolderMissing",
                     [](const std::string& In) { fixtures::WriteFileBytes(In, fixtures::BuildCursorFile(1, {4})); },
                     "missing/thumb.png", "$OUT: cannot be created: No such file or directory"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor
