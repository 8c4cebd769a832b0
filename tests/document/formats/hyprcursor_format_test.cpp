// hyprcursor's manifest and meta in both syntaxes, the .hlc zip, and a
// shape made of the cursor model and back.
#include "document/formats/hyprcursor_format.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "document/cursor_sizes.h"
#include "document/formats/format_table.h"
#include "document/formats/png_codec.h"
#include "document/stream_window.h"
#include "document/formats/svg_format.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/svg_fixtures.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor::testing {
namespace {

constexpr THyprSyntax BothSyntaxes[] = {THyprSyntax::Hyprlang, THyprSyntax::Toml};

// A picture of Side pixels whose every pixel tells its place and Seed.
TPicture Pattern(int32_t Width, int32_t Height, int Seed) {
  TPicture picture(Width, Height);
  // Red and green wrap at 256: with Seed 0, x = 37 gives 259, stored as 3. Alpha alternates
  // between 128 and 255 and is at no pixel 0, which lets a later test tell added padding from the
  // picture.
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x)
      picture.At(x, y) = TRgba{static_cast<uint8_t>(x * 7 + Seed), static_cast<uint8_t>(y * 5),
                               static_cast<uint8_t>(Seed * 40), static_cast<uint8_t>((x + y) % 2 ? 255 : 128)};
  return picture;
}

// A cursor of Frames frames at each of Sides, the hotspot at each side the
// same point scaled (round half up of 0.3 and 0.7 of the side).
TCursor CursorOf(const std::vector<int32_t>& Sides, size_t Frames, uint32_t DelayMs) {
  TCursor cursor;
  for (size_t f = 0; f < Frames; ++f) {
    TCursorFrame frame;
    for (const int32_t side : Sides) {
      // The cast cuts off the fraction, so adding 0.5 rounds half up. Side 24 gives 7.2 + 0.5, so
      // 7, and 16.8 + 0.5, so 17; side 32 gives 10 and 22; side 48 gives 14 and 34.
      const auto hot = [&](double Fraction) { return static_cast<int32_t>(side * Fraction + 0.5); };
      // The nominal size equals the pixel side, so writing such a cursor has no difference between
      // them to note. The frame's index is the seed, which makes frames differ and a swapped order
      // visible.
      frame.Images.push_back(TSizedImage{side, Pattern(side, side, static_cast<int>(f)), hot(0.3), hot(0.7)});
    }
    cursor.Frames.push_back(std::move(frame));
    // One step for each frame, in order. A still cursor gets delay 0 whatever DelayMs says.
    cursor.Steps.push_back(TCursorStep{f, Frames > 1 ? DelayMs : 0});
  }
  return cursor;
}

std::string ShellOutput(const std::string& Command) {
  std::string output;
  // The pointer closes the pipe on every way out. When popen fails it is null, the loop does not
  // run and the result is empty. The command's exit status is dropped, so callers judge by the
  // text it printed on standard output.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(Command.c_str(), "r"), ::pclose);
  char buffer[4096];
  size_t got = 0;
  while (pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) output.append(buffer, got);
  return output;
}

// A zip made with libzip holding the given entries, as another writer might.
std::vector<uint8_t> ZipOf(const std::vector<TNamedBytes>& Entries) {
  zip_error_t error;
  zip_error_init(&error);
  // Starts as an empty buffer owned by the source; libzip grows it as the archive is written.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // The archive takes over one reference to the source and releases it in zip_close. This second
  // reference keeps the buffer alive so that the finished bytes can be read afterwards.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  // The entry sources point into Entries without copying or owning it, and libzip reads them when
  // the archive is closed, so Entries has to stay unchanged until then. Names go in as given,
  // including ones that the shape reader refuses.
  for (const TNamedBytes& entry : Entries)
    zip_file_add(archive, entry.Name.c_str(), zip_source_buffer(archive, entry.Bytes.data(), entry.Bytes.size(), 0),
                 0);
  // The zip is put together here; before this call the buffer holds no archive to read.
  zip_close(archive);
  zip_source_open(buffer);
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  // Zero marks the end and a negative count an error; both end the loop.
  zip_int64_t got = 0;
  while ((got = zip_source_read(buffer, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  zip_source_close(buffer);
  // Gives back the reference taken by zip_source_keep, which frees the buffer.
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

std::vector<uint8_t> Bytes(const std::string& Text) { return std::vector<uint8_t>(Text.begin(), Text.end()); }

// Returns the message of the refusal, or an empty string when Work goes through. Callers look for
// a non-empty fragment, so a missing refusal fails them too. An exception of another type passes
// through and fails the test.
std::string RefusalOf(const std::function<void()>& Work) {
  try {
    Work();
  } catch (const EInputRefused& e) {
    return e.what();
  }
  return "";
}

TEST(HyprcursorFormat, MetaRoundTripsInBothSyntaxes) {
  THyprMeta meta;
  meta.Resize = TResizeAlgorithm::Nearest;
  // 0.3125 is exact in binary and 0.71 is not. Both are compared with plain equality below, so the
  // written text must carry enough digits to give back the same double.
  meta.HotX = 0.3125;
  meta.HotY = 0.71;
  // '#' opens a comment in hyprlang, so the writer has to protect the one in "left#ptr" or the
  // name would come back as "left".
  meta.Overrides = {"default", "arrow", "left#ptr"};
  // Two frames at two sides, with delays that differ between the frames, so a lost order or a
  // delay given to the wrong frame shows.
  meta.Sizes = {{24, "a_24_1.png", 200}, {24, "a_24_2.png", 300}, {32, "a_32_1.png", 200}, {32, "a_32_2.png", 300}};
  for (const THyprSyntax syntax : BothSyntaxes) {
    const std::string text = WriteHyprMeta(meta, syntax);
    const THyprMeta back = ReadHyprMeta(text, syntax);
    EXPECT_EQ(back.Resize, meta.Resize) << text;
    EXPECT_EQ(back.HotX, meta.HotX) << text;
    EXPECT_EQ(back.HotY, meta.HotY) << text;
    EXPECT_EQ(back.Overrides, meta.Overrides) << text;
    EXPECT_EQ(back.Sizes, meta.Sizes) << text;
  }
}

TEST(HyprcursorFormat, ManifestRoundTripsInBothSyntaxes) {
  // The '#' in the name must survive hyprlang's comments here as well.
  const THyprManifest manifest{"Blue #1", "Blue cursors", "0.1", "Me", "hyprcursors"};
  for (const THyprSyntax syntax : BothSyntaxes) {
    const std::string text = WriteHyprManifest(manifest, syntax);
    const THyprManifest back = ReadHyprManifest(text, syntax);
    EXPECT_EQ(back.Name, manifest.Name) << text;
    EXPECT_EQ(back.Description, manifest.Description) << text;
    EXPECT_EQ(back.Version, manifest.Version) << text;
    EXPECT_EQ(back.Author, manifest.Author) << text;
    EXPECT_EQ(back.CursorsDirectory, manifest.CursorsDirectory) << text;
  }
}

// The forms hyprcursor's documentation shows: comments after values,
// several define_* lines; in TOML, [General] and ';'-joined values.
TEST(HyprcursorFormat, ReadsTheDocumentedForms) {
  // The sample has a blank line, a comment line, a comment behind a value, a nominal_size that is
  // accepted without a check here, and define_size with and without a space after the comma.
  const THyprMeta hyprlang = ReadHyprMeta(
      "# a comment\n\nresize_algorithm = bilinear\nhotspot_x = 0.0 # this goes 0 - 1\nhotspot_y = 0.5\n"
      "nominal_size = 1.0\ndefine_override = arrow\ndefine_override = default\n"
      "define_size = 64, image64.png\ndefine_size = 32,image32.png\n",
      THyprSyntax::Hyprlang);
  EXPECT_EQ(hyprlang.HotY, 0.5);
  EXPECT_EQ(hyprlang.Overrides, (std::vector<std::string>{"arrow", "default"}));
  // A define_size without a third field has delay 0, and the sizes keep the order of their lines;
  // they are not sorted.
  EXPECT_EQ(hyprlang.Sizes, (std::vector<THyprSize>{{64, "image64.png", 0}, {32, "image32.png", 0}}));
  // TOML holds a key once, so repeated values share one string: ';' parts the entries and ',' the
  // fields of each. The hotspots show that a number may be bare or quoted.
  const THyprMeta toml = ReadHyprMeta(
      "[General]\nresize_algorithm = 'none'\nhotspot_x = 0.25\nhotspot_y = \"0.75\"\n"
      "define_override = 'arrow;default'\ndefine_size = '0,a.svg,200;0,b.svg,300'\n",
      THyprSyntax::Toml);
  EXPECT_EQ(toml.Resize, TResizeAlgorithm::NoResize);
  EXPECT_EQ(toml.HotX, 0.25);
  EXPECT_EQ(toml.HotY, 0.75);
  EXPECT_EQ(toml.Overrides, (std::vector<std::string>{"arrow", "default"}));
  EXPECT_EQ(toml.Sizes, (std::vector<THyprSize>{{0, "a.svg", 200}, {0, "b.svg", 300}}));
  const THyprManifest manifest =
      ReadHyprManifest("name = My theme!\ncursors_directory = hyprcursors # has to match\n", THyprSyntax::Hyprlang);
  EXPECT_EQ(manifest.Name, "My theme!");
  EXPECT_EQ(manifest.CursorsDirectory, "hyprcursors");
}

TEST(HyprcursorFormat, RefusesMalformedMetaLines) {
  struct TCase {
    THyprSyntax Syntax;
    const char* Text;
    const char* Refusal;
  };
  // Each fragment is the part of the message that matters for its case. Where it has a file and a
  // line, lines count from 1: the bare hotspot_x is on the second. nan is listed because it
  // compares false with both ends of the range, so a check written as "below 0 or above 1" would
  // let it in. In the joined TOML value the second entry, "32", lacks a file, and that refuses the
  // whole meta.
  const TCase cases[] = {
      {THyprSyntax::Hyprlang, "resize_algorithm = bilinear\nhotspot_x\n", "meta.hl line 2: no '='"},
      {THyprSyntax::Hyprlang, " = 3\n", "meta.hl line 1: no key"},
      {THyprSyntax::Hyprlang, "resize_algorithm = cubic\n", "not bilinear, nearest or none"},
      {THyprSyntax::Hyprlang, "hotspot_x = 1.5\n", "hotspot_x \"1.5\" is not a number from 0 to 1"},
      {THyprSyntax::Hyprlang, "hotspot_y = -0.1\n", "is not a number from 0 to 1"},
      {THyprSyntax::Hyprlang, "hotspot_y = nan\n", "is not a number from 0 to 1"},
      {THyprSyntax::Hyprlang, "hotspot_x = 0.5x\n", "is not a number from 0 to 1"},
      {THyprSyntax::Hyprlang, "define_size = 24\n", "define_size wants SIZE, FILE[, DELAY_MS]"},
      {THyprSyntax::Hyprlang, "define_size = 24, a.png, 1, 2\n", "define_size wants"},
      {THyprSyntax::Hyprlang, "define_size = x, a.png\n", "the size \"x\" is not a number"},
      {THyprSyntax::Hyprlang, "define_size = -1, a.png\n", "is not a number from 0 to 1024"},
      {THyprSyntax::Hyprlang, "define_size = 4096, a.png\n", "is not a number from 0 to 1024"},
      {THyprSyntax::Hyprlang, "define_size = 24, ../a.png\n", "the file name holds '/'"},
      {THyprSyntax::Hyprlang, "define_size = 24, ..\n", "is not a file name"},
      {THyprSyntax::Hyprlang, "define_size = 24, \n", "the file name is empty"},
      {THyprSyntax::Hyprlang, "define_size = 24, a.png, soon\n", "the delay \"soon\" is not a number"},
      {THyprSyntax::Hyprlang, "define_size = 24, a.png, -5\n", "is not a number of milliseconds"},
      {THyprSyntax::Hyprlang, "define_override =\n", "names no cursor"},
      {THyprSyntax::Hyprlang, "define_override = ../../bin\n", "define_override holds '/'"},
      {THyprSyntax::Toml, "resize_algorithm = 'none'\n", "meta.toml: no [General] table"},
      {THyprSyntax::Toml, "[General]\nhotspot_x = [\n", "meta.toml line "},
      {THyprSyntax::Toml, "[General]\ndefine_size = '24,a.png;32'\n", "define_size wants"},
      {THyprSyntax::Toml, "[General]\nhotspot_x = true\n", "neither a string nor a number"},
  };
  for (const TCase& c : cases) {
    // The meta that is read is thrown away; just the refusal counts.
    const std::string refusal = RefusalOf([&] { ReadHyprMeta(c.Text, c.Syntax); });
    EXPECT_NE(refusal.find(c.Refusal), std::string::npos) << c.Text << " -> " << refusal;
  }
}

TEST(HyprcursorFormat, ShapeZipRoundTripsAndIsTheSameEachTime) {
  THyprShape shape;
  shape.Meta.Overrides = {"arrow"};
  shape.Meta.Sizes = {{2, "x_2_1.png", 0}};
  shape.Files = {{"x_2_1.png", EncodePng(Pattern(2, 2, 1))}};
  const std::vector<uint8_t> zip = WriteHyprShape(shape);
  // Two writes give equal bytes, so nothing that changes between calls, such as the current time,
  // may enter the zip.
  EXPECT_EQ(WriteHyprShape(shape), zip);
  // The sniff gets at most SniffBytes; the min keeps the length within a zip shorter than that.
  EXPECT_EQ(SniffKind(zip.data(), std::min(zip.size(), SniffBytes)), TFileKind::Hyprcursor);
  const THyprShape back = ReadHyprShape(zip.data(), zip.size());
  EXPECT_EQ(back.Meta.Overrides, shape.Meta.Overrides);
  EXPECT_EQ(back.Meta.Sizes, shape.Meta.Sizes);
  // The meta is parsed into Meta and not listed among Files, so one image means one file.
  ASSERT_EQ(back.Files.size(), 1u);
  EXPECT_EQ(back.Files[0].Name, "x_2_1.png");
  EXPECT_EQ(back.Files[0].Bytes, shape.Files[0].Bytes);
}

// A zip is told as a shape when its first entry, as far as the sniff
// sees it, is a meta or an image.
TEST(HyprcursorFormat, SniffsZipsOfShapes) {
  // The extension counts in either case, as Wait_1.SVG shows. The last name is cut off before its
  // ".txt" comes into view; with the ending unseen the zip is still told as a shape, and it is
  // left to the reader to refuse it.
  const struct {
    const char* First;
    TFileKind Kind;
  } cases[] = {{"meta.hl", TFileKind::Hyprcursor},
               {"meta.toml", TFileKind::Hyprcursor},
               {"left_ptr_24_1.png", TFileKind::Hyprcursor},
               {"Wait_1.SVG", TFileKind::Hyprcursor},
               {"README.txt", TFileKind::Unknown},
               {"a-name-longer-than-what-the-sniff-sees-of-it.txt", TFileKind::Hyprcursor}};
  for (const auto& c : cases) {
    // The entry's content is a single letter: the kind is told from the name, without unpacking.
    const std::vector<uint8_t> zip = ZipOf({{c.First, Bytes("x")}});
    EXPECT_EQ(SniffKind(zip.data(), std::min(zip.size(), SniffBytes)), c.Kind) << c.First;
  }
}

// unzip and zipinfo, readers of their own, list the entries in order,
// deflated, with the one fixed time.
TEST(HyprcursorFormat, UnzipReadsTheShape) {
  THyprShape shape;
  shape.Meta.Sizes = {{2, "x_2_1.png", 100}, {2, "x_2_2.png", 100}};
  shape.Files = {{"x_2_1.png", EncodePng(Pattern(2, 2, 1))}, {"x_2_2.png", EncodePng(Pattern(2, 2, 2))}};
  TTempDir dir;
  const std::string path = dir.File("x.hlc");
  fixtures::WriteFileBytes(path, WriteHyprShape(shape));
  // -t unpacks every entry and compares its checksum, so this covers the data as well as the
  // directory.
  EXPECT_NE(ShellOutput("unzip -tq " + path).find("No errors detected"), std::string::npos);
  const std::string listing = ShellOutput("zipinfo -1 " + path);
  // The meta comes first though it is not in Files. The sniff goes by the first entry, so this
  // order also keeps the file recognisable.
  EXPECT_EQ(listing, "meta.hl\nx_2_1.png\nx_2_2.png\n");
  const std::string details = ShellOutput("zipinfo -l " + path);
  // "defX" is zipinfo's word for deflate at its highest setting. The date is the fixed time that
  // makes two writes of one shape equal.
  EXPECT_NE(details.find("defX 00-Jan-01 12:00 meta.hl"), std::string::npos) << details;
  // The entries carry Unix mode 0644, so they unpack as files their owner can write and others can
  // read.
  EXPECT_NE(details.find("-rw-r--r--"), std::string::npos) << details;
  // The shape's syntax was left at its default, which writes the meta as hyprlang under the name
  // meta.hl.
  EXPECT_EQ(ShellOutput("unzip -p " + path + " meta.hl"), WriteHyprMeta(shape.Meta, THyprSyntax::Hyprlang));
}

TEST(HyprcursorFormat, RefusesZipsThatAreNotShapes) {
  const std::string meta = "define_size = 1, a.png\n";
  std::vector<TNamedBytes> many{{"meta.hl", Bytes(meta)}};
  // With meta.hl in front this makes 4097 entries, one above the limit of 4096. The meta names
  // a.png, which is not among them, yet the count is what gets refused, so it is checked before
  // the images are looked up.
  for (int i = 0; i < MaxHyprEntries; ++i) many.push_back({"f" + std::to_string(i), {}});
  struct TCase {
    std::vector<uint8_t> Zip;
    const char* Refusal;
  };
  // Entries are counted from 1, so the one after the meta is entry 2. The oversized entry is all
  // zeros and the limit applies to its unpacked length, 16777216 + 1, not to the few bytes it
  // takes in the zip. A shape may not name its own meta as an image, although the zip does hold an
  // entry of that name.
  const TCase cases[] = {
      {Bytes("PK\3\4 not really"), "is not a zip that reads"},
      {ZipOf({{"a.png", Bytes("x")}}), "without meta.hl or meta.toml"},
      {ZipOf({{"meta.hl", Bytes(meta)}}), "define_size names a.png, which the shape does not hold"},
      {ZipOf({{"meta.hl", Bytes(meta)}, {"sub/a.png", Bytes("x")}}), "entry 2 (sub/a.png): the name holds '/'"},
      {ZipOf({{"meta.hl", Bytes(meta)}, {"..", Bytes("x")}}), "entry 2 (..): the name \"..\" is not a file name"},
      {ZipOf({{"meta.hl", Bytes("hotspot_x = 2\n")}}), "meta.hl line 1: hotspot_x"},
      {ZipOf({{"meta.toml", Bytes("[General]\ndefine_size = '1,meta.toml'\n")}}),
       "define_size names meta.toml, a shape's meta, as an image"},
      {ZipOf({{"meta.hl", Bytes(meta)}, {"a.png", std::vector<uint8_t>(MaxHyprEntryBytes + 1)}}),
       "entry 2 (a.png) is 16777217 bytes; an entry holds at most 16777216"},
      {ZipOf(many), "holds 4097 entries; a shape holds at most 4096"},
  };
  for (const TCase& c : cases) {
    const std::string refusal = RefusalOf([&] { ReadHyprShape(c.Zip.data(), c.Zip.size()); });
    EXPECT_NE(refusal.find(c.Refusal), std::string::npos) << refusal;
  }
}

// The shortest fraction that gives back each side's own pixel by
// round(S x H); sides whose hotspots are no one point take the largest's.
TEST(HyprcursorFormat, HotspotFractionRoundsBackAtEverySide) {
  struct TCase {
    std::vector<int32_t> Sides;
    std::vector<int32_t> Hot;
    const char* Text;
    bool Exact;
  };
  // For 24, 32 and 48, 0.3 gives 7.2, 9.6 and 14.4, which round to 7, 10 and 14. In the long list
  // 0.3 fails at side 28, where 8.4 rounds to 8 and not 9, so a second digit is needed: 0.31 gives
  // 8.68. At side 255, 0.39 gives 99 and 0.4 gives 102, so 101 takes three digits. In the last
  // case 0 of 24 needs a fraction below 0.021 and 47 of 48 one of at least 0.96875, so none serves
  // both.
  const TCase cases[] = {
      {{32}, {16}, "0.5", true},
      {{32}, {0}, "0", true},
      {{32}, {31}, "1", true},
      {{24, 32, 48}, {7, 10, 14}, "0.3", true},
      {{16, 20, 22, 24, 28, 32, 40, 48, 56, 64, 72, 80, 88, 96}, {5, 6, 7, 7, 9, 10, 12, 15, 17, 20, 22, 25, 27, 30},
       "0.31", true},
      {{96}, {55}, "0.57", true},
      {{255}, {101}, "0.395", true},
      {{24, 48}, {0, 47}, "", false},
  };
  for (const TCase& c : cases) {
    // Side 32 with hotspot 31 yields "1", and 32 x 1 is 32, one past the last pixel. The check
    // below therefore passes the product through InsidePicture, which brings it back to 31.
    const THotspotFraction fraction = HotspotFraction(c.Sides, c.Hot);
    EXPECT_EQ(fraction.Exact, c.Exact) << c.Text;
    // The text is pinned for exact fractions alone. For the others the loop below starts at the
    // last index, which is the largest side as the sides ascend.
    if (c.Exact) EXPECT_EQ(fraction.Text, c.Text);
    // Every side rounds back, or when none serves all, the largest does.
    for (size_t i = c.Exact ? 0 : c.Sides.size() - 1; i < c.Sides.size(); ++i)
      EXPECT_EQ(InsidePicture(static_cast<int32_t>(std::llround(c.Sides[i] * fraction.Value)), c.Sides[i]), c.Hot[i])
          << c.Sides[i];
  }
}

TEST(HyprcursorFormat, CursorToShapeAndBack) {
  // One frame covers the still cursor, whose delay is 0; three cover the animated one, with 120 ms
  // a step.
  for (const size_t frames : {size_t{1}, size_t{3}}) {
    const TCursor cursor = CursorOf({24, 32, 48}, frames, 120);
    TNotes notes;
    const THyprShape shape = HyprShapeOfCursor(cursor, "wait", {"watch"}, notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(shape.Meta.Resize, TResizeAlgorithm::Bilinear);
    EXPECT_EQ(shape.Meta.Overrides, std::vector<std::string>{"watch"});
    ASSERT_EQ(shape.Meta.Sizes.size(), 3 * frames);
    // An image is called by the shape's name, its side and its frame, the frame counted from 1.
    EXPECT_EQ(shape.Meta.Sizes[0], (THyprSize{24, "wait_24_1.png", frames > 1 ? 120u : 0u}));
    const std::vector<uint8_t> zip = WriteHyprShape(shape);
    // The Xcursor limits leave all three sides in place, so the cursor can be compared whole.
    const TCursor back = CursorOfHyprShape(ReadHyprShape(zip.data(), zip.size()),
                                           FormatOf(TFileKind::Xcursor)->Holds, notes);
    ASSERT_EQ(back.Frames.size(), frames);
    ASSERT_EQ(back.Steps.size(), frames);
    for (size_t f = 0; f < frames; ++f) {
      EXPECT_EQ(back.Steps[f].DelayMs, frames > 1 ? 120u : 0u);
      ASSERT_EQ(back.Frames[f].Images.size(), 3u);
      for (size_t i = 0; i < 3; ++i) {
        const TSizedImage& want = cursor.Frames[f].Images[i];
        // The frame is reached through its step, so the comparison follows playing order and does
        // not rest on how the reader stores its frames.
        const TSizedImage& got = back.Frames[back.Steps[f].Frame].Images[i];
        EXPECT_EQ(got.Nominal, want.Nominal);
        // Equal pixels include those of alpha 128, so colours under partial transparency must come
        // through the PNG unchanged.
        EXPECT_EQ(got.Picture.Pixels, want.Picture.Pixels);
        // The shape stores one fraction for all sides, and these values are worked out again from
        // it: 0.3 gives back 7, 10 and 14, and 0.7 gives back 17, 22 and 34.
        EXPECT_EQ(got.HotX, want.HotX) << want.Nominal;
        EXPECT_EQ(got.HotY, want.HotY) << want.Nominal;
      }
    }
  }
}

// Images are square in a shape: a 20 x 32 picture is declared at 32, its
// pixels at the top left; a frame of 0 ms is written as 1.
TEST(HyprcursorFormat, ShapeImagesAreSquareAndDelaysAboveZero) {
  TCursor cursor;
  for (int f = 0; f < 2; ++f) cursor.Frames.push_back(TCursorFrame{{TSizedImage{32, Pattern(20, 32, f), 3, 4}}});
  // The first of two steps lasts 0 ms. In an animation that becomes 1; a still cursor keeps its 0.
  cursor.Steps = {{0, 0}, {1, 50}};
  TNotes notes;
  const THyprShape shape = HyprShapeOfCursor(cursor, "c", {}, notes);
  EXPECT_EQ(shape.Meta.Sizes, (std::vector<THyprSize>{{32, "c_32_1.png", 1}, {32, "c_32_2.png", 50}}));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("0 ms is written as 1 ms"), std::string::npos);
  const TPicture square = DecodePng(shape.Files[0].Bytes.data(), shape.Files[0].Bytes.size(), MaxHyprSide, 1);
  ASSERT_EQ(square.Width, 32);
  // The last pixel of the 20 x 32 picture stays at its place, so it was neither scaled nor
  // centred.
  EXPECT_EQ(square.At(19, 31), Pattern(20, 32, 0).At(19, 31));
  // Column 20 is the first one added. Alpha 0 marks it as padding, since the pattern has no such
  // pixel.
  EXPECT_EQ(square.At(20, 0).A, 0);
}

// An image of a nominal size apart from its pixels (Breeze's 24 drawn on
// 32) is declared at its pixel size, noted.
TEST(HyprcursorFormat, DeclaresTheImagesPixelSize) {
  TCursor cursor;
  cursor.Frames.push_back(TCursorFrame{{TSizedImage{24, Pattern(32, 32, 0), 3, 4}}});
  cursor.Steps = {{0, 0}};
  TNotes notes;
  const THyprShape shape = HyprShapeOfCursor(cursor, "c", {}, notes);
  // The pixel side goes into both the define_size and the file name. Declaring 24 would make a
  // shape that the reader refuses, as a PNG has to have the side its define_size states.
  EXPECT_EQ(shape.Meta.Sizes, (std::vector<THyprSize>{{32, "c_32_1.png", 0}}));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("nominal size 24 is 32 pixels"), std::string::npos) << notes[0];
}

TEST(HyprcursorFormat, SvgShapeDeclaresSizeZero) {
  // The hotspot is given on a canvas of 256. An SVG serves all sizes, so its size is 0 and its
  // file name has no side in it, just the frame's number.
  const THyprShape still = HyprShapeOfSvgFrames({"<svg/>"}, 55, 17, 256, 0, "left_ptr", {"default"});
  EXPECT_EQ(still.Meta.Resize, TResizeAlgorithm::NoResize);
  EXPECT_EQ(still.Meta.Sizes, (std::vector<THyprSize>{{0, "left_ptr_1.svg", 0}}));
  EXPECT_TRUE(IsSvgShape(still));
  // 55 / 256 rounds, at every side up to MaxHyprSide, as an X size does.
  for (int32_t side = 1; side <= MaxHyprSide; ++side) {
    ASSERT_EQ(std::llround(side * still.Meta.HotX), ScaledHotspot(55, 256, side)) << side;
    ASSERT_EQ(std::llround(side * still.Meta.HotY), ScaledHotspot(17, 256, side)) << side;
  }
  const THyprShape animated = HyprShapeOfSvgFrames({"<svg/>", "<svg/>"}, 0, 0, 256, 40, "wait", {});
  // The single delay passed in is repeated for each frame.
  EXPECT_EQ(animated.Meta.Sizes, (std::vector<THyprSize>{{0, "wait_1.svg", 40}, {0, "wait_2.svg", 40}}));
}

// A recipe of SVG frames keeps them, colours swapped; read back, each frame
// is rendered at the default sizes as the SVG renders, the hotspot as for X.
TEST(HyprcursorFormat, RecipeOfSvgFramesKeepsThemAndReadsBackRendered) {
  TTempDir dir;
  TCursorRecipe recipe;
  for (int f = 0; f < 2; ++f) {
    recipe.Frames.push_back(dir.File("wait-0" + std::to_string(f + 1) + ".svg"));
    // The two frames are different drawings, so the pixel comparison below can tell the second
    // from the first.
    const std::string svg = fixtures::SpinnerSvg(f, 2);
    fixtures::WriteFileBytes(recipe.Frames.back(), Bytes(svg));
  }
  recipe.HotX = 128;
  recipe.HotY = 100;
  recipe.XDelayMs = 30;
  recipe.Colors = {{"#00FF00", "#123456"}};
  TNotes notes;
  const THyprShape shape = HyprShapeOfRecipe(recipe, "wait", {"watch"}, notes);
  ASSERT_EQ(shape.Files.size(), 2u);
  const std::string kept(shape.Files[0].Bytes.begin(), shape.Files[0].Bytes.end());
  // The source text is kept apart from the swapped colours; the SVG is not drawn and written anew.
  EXPECT_EQ(kept, SwapColors(fixtures::SpinnerSvg(0, 2), recipe.Colors));
  EXPECT_EQ(shape.Meta.Sizes, (std::vector<THyprSize>{{0, "wait_1.svg", 30}, {0, "wait_2.svg", 30}}));
  const std::vector<uint8_t> zip = WriteHyprShape(shape);
  // On the way back the result is pictures: the cursor model holds pixels, so each SVG is rendered
  // while it is read.
  const TCursor cursor = CursorOfHyprShape(ReadHyprShape(zip.data(), zip.size()), FormatOf(TFileKind::Xcursor)->Holds,
                                           notes);
  ASSERT_EQ(cursor.Steps.size(), 2u);
  EXPECT_EQ(cursor.Steps[1].DelayMs, 30u);
  // Rendered from the bytes in the shape, with the colours already swapped, so the expected pixels
  // have the new colour.
  const TSvgImage second(shape.Files[1].Bytes);
  // Size 0 names no side to render at, so the default X sizes stand in for it.
  const std::vector<int32_t> sides = DefaultXSizes();
  ASSERT_EQ(cursor.Frames[cursor.Steps[1].Frame].Images.size(), sides.size());
  for (size_t i = 0; i < sides.size(); ++i) {
    const TSizedImage& image = cursor.Frames[cursor.Steps[1].Frame].Images[i];
    EXPECT_EQ(image.Nominal, sides[i]);
    EXPECT_EQ(image.Picture.Pixels, second.Render(sides[i]).Pixels) << sides[i];
    EXPECT_EQ(image.HotX, ScaledHotspot(128, 256, sides[i])) << sides[i];
    EXPECT_EQ(image.HotY, ScaledHotspot(100, 256, sides[i])) << sides[i];
  }
  // The one list went through both directions, so neither writing nor reading had anything to
  // report.
  EXPECT_TRUE(notes.empty());
}

TEST(HyprcursorFormat, RecipeRefusesAFrameLibrsvgRefuses) {
  TTempDir dir;
  TCursorRecipe recipe;
  recipe.Frames = {dir.File("bad.svg")};
  fixtures::WriteFileBytes(recipe.Frames[0], Bytes("<svg><unclosed"));
  TNotes notes;
  // The message must begin with the frame's path; the reason after the colon is left open. Without
  // a refusal the string is empty, the prefix is not found and the check fails.
  EXPECT_EQ(RefusalOf([&] { HyprShapeOfRecipe(recipe, "x", {}, notes); }).rfind(dir.File("bad.svg") + ": ", 0), 0u);
}

TEST(HyprcursorFormat, RefusesShapesThatDoNotMakeACursor) {
  const std::vector<uint8_t> png24 = EncodePng(Pattern(24, 24, 0));
  struct TCase {
    THyprShape Shape;
    const char* Refusal;
  };
  // In the first case size 24 has two frames and size 32 one. Its a.png is also too small for 32,
  // but the message is about the frames, so the counts are compared before the PNG's sides. The
  // third pins no more than the file's name in front of the decoder's words. The last is a shape
  // left at its defaults, without a define_size.
  const TCase cases[] = {
      {THyprShape{{TResizeAlgorithm::Bilinear, 0, 0, {}, {{24, "a.png", 0}, {24, "a.png", 0}, {32, "a.png", 0}}},
                  THyprSyntax::Hyprlang, {{"a.png", png24}}},
       "size 32 has 1 frames, size 24 2"},
      {THyprShape{{TResizeAlgorithm::Bilinear, 0, 0, {}, {{32, "a.png", 0}}}, THyprSyntax::Hyprlang,
                  {{"a.png", png24}}},
       "a.png is 24 x 24 pixels; its define_size says 32"},
      {THyprShape{{TResizeAlgorithm::Bilinear, 0, 0, {}, {{24, "a.png", 0}}}, THyprSyntax::Hyprlang,
                  {{"a.png", Bytes("not a png")}}},
       "a.png: "},
      {THyprShape{}, "defines no size"},
  };
  for (const TCase& c : cases) {
    TNotes notes;
    const std::string refusal =
        RefusalOf([&] { CursorOfHyprShape(c.Shape, FormatOf(TFileKind::Xcursor)->Holds, notes); });
    EXPECT_NE(refusal.find(c.Refusal), std::string::npos) << refusal;
  }
}

// The format table reads a shape as any cursor file, fitted to the target.
TEST(HyprcursorFormat, FormatTableReadsShapes) {
  TNotes notes;
  // Sides 32 and 300 in two frames make four images in the zip. The target kind keeps one picture
  // of side 32, so both the larger side and the second frame have to go.
  const std::vector<uint8_t> zip = WriteHyprCursor(CursorOf({32, 300}, 2, 80), notes);
  TMemoryStream stream(zip);
  const TCursor cursor = ReadCursor(stream, "", FormatOf(TFileKind::CursorOrIcon)->Holds, notes);
  ASSERT_EQ(cursor.Frames.size(), 1u);
  ASSERT_EQ(cursor.Frames[0].Images.size(), 1u);
  EXPECT_EQ(cursor.Frames[0].Images[0].Nominal, 32);
  // Writing and reading add to the same list; the two together may leave two notes and no more.
  EXPECT_EQ(notes.size(), 2u);
}

// --list: one line per define_size, the PNG's sides, the hotspot at that size.
TEST(HyprcursorFormat, ListsEachDefinedSize) {
  TNotes notes;
  TMemoryStream stream(WriteHyprCursor(CursorOf({24, 32}, 2, 60), notes));
  const std::vector<TListedImage> listed = FormatOf(TFileKind::Hyprcursor)->List(stream, notes);
  // Two sides in two frames give four define_size lines, and each is listed.
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed[3].Nominal, 32u);
  EXPECT_EQ(listed[3].Width, 32u);
  // Frames are counted from 1 in the listing, so the second frame is 2, unlike the indexes in the
  // cursor model.
  EXPECT_EQ(listed[3].Frame, 2u);
  EXPECT_EQ(listed[3].DelayMs, 60u);
  // The stored fractions are turned into pixels at this size: 0.3 x 32 is 9.6, so 10, and 0.7 x 32
  // is 22.4, so 22.
  EXPECT_EQ(listed[3].HotX, 10u);
  EXPECT_EQ(listed[3].HotY, 22u);
  EXPECT_EQ(listed[3].Kind, "PNG");
}

}  // namespace
}  // namespace tandor::testing
