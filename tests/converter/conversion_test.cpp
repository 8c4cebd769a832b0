// The bytes of both conversions, the refusals and the round trip.
#include "converter_test.h"

#include <functional>

namespace bmpico {

namespace {

// Builds a bitmap or icon in memory, changes some of its bytes or pixels, converts it and compares
// the output byte for byte. Each table entry holds a function that edits the built file; the test
// then writes it, runs the converter and checks the result against an independently computed file,
// fixed offsets or a refusal message. Bitmap to icon makes the pixels that share the colour of
// column 1 in the bottom row transparent; icon to bitmap turns masked pixels into index 3. The
// last test chains both directions, so it depends on both rules.
struct TBitmapCase {
  const char* Name;
  std::function<void(TBitmapFile&)> Make;
};
void PrintTo(const TBitmapCase& Case, std::ostream* Out) { *Out << Case.Name; }

// The counterpart for icons, used both for files that convert and for files that are refused.
struct TIconCase {
  const char* Name;
  std::function<void(TIconFile&)> Make;
};
void PrintTo(const TIconCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Returns a std::string as the name generators need. The names become parts of test names, so they
// must be unique in their table and hold no spaces or punctuation.
std::string CaseName(const char* Name) { return Name; }

}  // namespace

// --- Bitmap to icon -------------------------------------------------------------

class BitmapToIconTest : public TConverterTest, public ::testing::WithParamInterface<TBitmapCase> {
protected:
  // Converts the case's bitmap and returns the icon written.
  TBytes Convert(const TBitmapFile& Bitmap) {
    // The checks in this method are EXPECTs because GoogleTest's ASSERT macros return without a
    // value and so do not compile in a function that returns one.
    WriteBytes(Dir() / "a.bmp", Bitmap.Bytes);
    const TRunResult Result = Run({"a.bmp"});
    EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(ReadBytes(Dir() / "a.bmp"), Bitmap.Bytes);
    // A missing output becomes an empty vector, which the callers' ASSERT on the size stops before
    // they index into it.
    return ReadBytes(Dir() / "a.ico").value_or(TBytes{});
  }
};

TEST_P(BitmapToIconTest, WritesTheExpectedIcon) {
  TBitmapFile Bitmap;
  GetParam().Make(Bitmap);
  const TBytes Icon = Convert(Bitmap);
  ASSERT_EQ(Icon.size(), 766u);
  // Type 1, one entry, 32 by 32 with 16 colours. E8 02 is 0x2E8 = 744, the size of the image, and
  // 16 is its offset 22: together 22 + 744 = 766, the whole file.
  EXPECT_EQ(TBytes(Icon.begin(), Icon.begin() + 22),
            HexBytes("00 00 01 00 01 00 20 20 10 00 00 00 00 00 E8 02 00 00 16 00 00 00"));
  EXPECT_EQ(Icon, ExpectedIconOf(Bitmap));
}

INSTANTIATE_TEST_SUITE_P(
    Bitmaps, BitmapToIconTest,
    ::testing::Values(TBitmapCase{"Pattern",
                                  [](TBitmapFile& B) { B.Paint([](int X, int Y) { return (X + 3 * Y) % 16; }); }},
                      // Bottom row 2, 5, ...: index 5 is the reference, not index 2.
                      TBitmapCase{"ReferenceIsColumnOne",
                                  [](TBitmapFile& B) {
                                    // Gives 2 where X * Y is divisible by 3, else 5 or 6 by the
                                    // parity of X. At (1, 31), 31 % 3 is 1 and X is odd, so it
                                    // would be 6.
                                    B.Paint([](int X, int Y) { return (X * Y) % 3 == 0 ? 2 : 5 + (X % 2); });
                                    B.SetPixel(0, 31, 2);
                                    // Makes 5 the reference instead. The pattern has 5 elsewhere
                                    // too, for example at (2, 31), so several pixels must turn
                                    // transparent while those of index 2 at column 0 stay opaque.
                                    B.SetPixel(1, 31, 5);
                                  }},
                      // Index 0 at column 1 of the bottom row, and here and there elsewhere.
                      TBitmapCase{"ReferenceIsZero",
                                  [](TBitmapFile& B) {
                                    // Yields 0, 5, 10 or 15. At (1, 31) it would be 10, as 1 ^ 31
                                    // = 30 and 30 % 4 = 2, hence the explicit 0 below.
                                    B.Paint([](int X, int Y) { return (X ^ Y) % 4 * 5; });
                                    B.SetPixel(1, 31, 0);
                                  }},
                      TBitmapCase{"OneColour", [](TBitmapFile& B) { B.Paint([](int, int) { return 9; }); }},
                      TBitmapCase{"OddHeaderFields",
                                  [](TBitmapFile& B) {
                                    // The fields changed below do not lead to a refusal, unlike
                                    // width, height and bits per pixel. With a pixel offset of 0
                                    // the pixels are still expected from their usual place.
                                    B.Paint([](int X, int Y) { return (X / 4 + Y / 4) % 16; });
                                    PutU32(B.Bytes, 2, 12345);                     // file size
                                    PutU16(B.Bytes, 6, 7);                         // reserved
                                    PutU32(B.Bytes, 10, 0);                        // pixel offset
                                    PutU32(B.Bytes, TBitmapFile::InfoAt, 41);      // biSize
                                    PutU16(B.Bytes, TBitmapFile::InfoAt + 12, 3);  // biPlanes
                                    PutU32(B.Bytes, TBitmapFile::InfoAt + 16, 2);  // biCompression
                                    PutU32(B.Bytes, TBitmapFile::InfoAt + 32, 2);  // biClrUsed
                                    // The last field of the 40-byte info header, biClrImportant,
                                    // with its bits all set.
                                    PutU32(B.Bytes, TBitmapFile::InfoAt + 36, 0xFFFFFFFF);
                                  }}),
    [](const auto& Info) { return CaseName(Info.param.Name); });

TEST_F(BitmapToIconTest, OneColourBecomesWhollyTransparent) {
  TBitmapFile Bitmap;
  Bitmap.Paint([](int, int) { return 11; });
  const TBytes Icon = Convert(Bitmap);
  ASSERT_EQ(Icon.size(), 766u);
  // A transparent pixel is stored as colour 0 with its mask bit set. 32 * 32 pixels take 512 bytes
  // at two per byte, and the mask 128 bytes at eight per byte.
  EXPECT_EQ(TBytes(Icon.begin() + TIconFile::PixelsAt, Icon.begin() + TIconFile::MaskAt), TBytes(512, 0));
  EXPECT_EQ(TBytes(Icon.begin() + TIconFile::MaskAt, Icon.end()), TBytes(128, 0xFF));
}

TEST_F(BitmapToIconTest, CornersLieWhereTheLayoutSays) {
  // Reference colour 9 at column 1 of the bottom row, at the top-left and at
  // the bottom-right corner; no other pixel has it.
  TBitmapFile Bitmap;
  // The background 6 differs from both the reference 9 and the 0 written for transparent pixels,
  // so each half byte checked below has one possible reading.
  Bitmap.Paint([](int, int) { return 6; });
  Bitmap.SetPixel(1, 31, 9);
  Bitmap.SetPixel(0, 0, 9);
  Bitmap.SetPixel(31, 31, 9);
  const TBytes Icon = Convert(Bitmap);
  ASSERT_EQ(Icon.size(), 766u);
  const TBytes Pixels(Icon.begin() + TIconFile::PixelsAt, Icon.begin() + TIconFile::MaskAt);
  const TBytes Mask(Icon.begin() + TIconFile::MaskAt, Icon.end());
  // Rows are stored from the bottom up, 16 bytes each, so row 0 starts at 31 * 16 = 496. The left
  // pixel is the high half: transparent 0 at (0, 0), then 6 at (1, 0), gives 0x06.
  EXPECT_EQ(Pixels[496], 0x06);  // (0, 0): high half
  EXPECT_EQ(Pixels[0], 0x60);    // (1, 31): low half
  EXPECT_EQ(Pixels[15], 0x60);   // (31, 31): low half
  // A mask row takes 4 bytes, so row 0 starts at 31 * 4 = 124, and the leftmost pixel is the
  // highest bit.
  EXPECT_EQ(Mask[124], 0x80);    // (0, 0): bit 7
  EXPECT_EQ(Mask[0], 0x40);      // (1, 31): bit 6
  EXPECT_EQ(Mask[3], 0x01);      // (31, 31): bit 0
  // Counts the set bits of the whole mask, so a stray transparent pixel outside the three places
  // is found too.
  int MaskedCount = 0;
  for (std::uint8_t Byte : Mask)
    for (int Bit = 0; Bit < 8; ++Bit) MaskedCount += (Byte >> Bit) & 1;
  EXPECT_EQ(MaskedCount, 3);
}

// --- Refused bitmaps ----------------------------------------------------------------

struct TRefusedBitmapCase {
  const char* Name;
  std::function<void(TBitmapFile&)> Make;
  // The expected line without its line feed.
  const char* Message;
};
void PrintTo(const TRefusedBitmapCase& Case, std::ostream* Out) { *Out << Case.Name; }

class RefusedBitmapTest : public TConverterTest, public ::testing::WithParamInterface<TRefusedBitmapCase> {};

TEST_P(RefusedBitmapTest, PrintsItsMessageAndLeavesTheOutputAlone) {
  TBitmapFile Bitmap;
  Bitmap.Paint([](int X, int Y) { return (X + Y) % 16; });
  GetParam().Make(Bitmap);
  WriteBytes(Dir() / "a.bmp", Bitmap.Bytes);
  WriteBytes(Dir() / "b.bmp", Bitmap.Bytes);
  // Stands at the output name of b.bmp, while a.bmp has none. The two runs show that a refusal
  // neither creates an output nor changes one that exists.
  const TBytes Old(50, 0x33);
  WriteBytes(Dir() / "b.ico", Old);

  for (const char* Name : {"a.bmp", "b.bmp"}) {
    const TRunResult Result = Run({Name});
    EXPECT_EQ(Result.ExitStatus, 1) << Name;
    EXPECT_EQ(Result.Out, std::string(GetParam().Message) + "\n") << Name;
    EXPECT_EQ(Result.Err, "") << Name;
  }
  EXPECT_EQ(TreeOf(Dir()), (std::vector<std::string>{"a.bmp", "b.bmp", "b.ico"}));
  EXPECT_EQ(ReadBytes(Dir() / "b.ico"), Old);
}

namespace {
// For a wrong signature, which is compared with regard to case and order: "bm" and "MB" both fail.
const char* const NotBitmap = "not a Windows bitmap file";
// For a file with the right signature whose width, height or bits per pixel do not fit.
const char* const NotBitmap32 = "not a 32x32x16 colors Windows bitmap";
}  // namespace

// The edits keep the file at 630 bytes, so it is the content that is refused. 0xFFFFFFE0 is -32 as
// a signed number, a bitmap stored from the top down. In 0x01000020 the low three bytes alone
// would read as 32, so the highest byte has to be compared as well.
INSTANTIATE_TEST_SUITE_P(
    Bitmaps, RefusedBitmapTest,
    ::testing::Values(
        TRefusedBitmapCase{"LowerCaseSignature", [](TBitmapFile& B) { B.Bytes[0] = 'b', B.Bytes[1] = 'm'; }, NotBitmap},
        TRefusedBitmapCase{"ReversedSignature", [](TBitmapFile& B) { B.Bytes[0] = 'M', B.Bytes[1] = 'B'; }, NotBitmap},
        TRefusedBitmapCase{"NoBitmapAtAll", [](TBitmapFile& B) { B.Bytes.assign(630, 'x'); }, NotBitmap},
        TRefusedBitmapCase{"Width16", [](TBitmapFile& B) { PutU32(B.Bytes, TBitmapFile::InfoAt + 4, 16); },
                           NotBitmap32},
        TRefusedBitmapCase{"HeightMinus32",
                           [](TBitmapFile& B) { PutU32(B.Bytes, TBitmapFile::InfoAt + 8, 0xFFFFFFE0); }, NotBitmap32},
        TRefusedBitmapCase{"Height64", [](TBitmapFile& B) { PutU32(B.Bytes, TBitmapFile::InfoAt + 8, 64); },
                           NotBitmap32},
        TRefusedBitmapCase{"EightBitsPerPixel", [](TBitmapFile& B) { PutU16(B.Bytes, TBitmapFile::InfoAt + 14, 8); },
                           NotBitmap32},
        // Width 32 + 2^32: only a full 32-bit comparison tells.
        TRefusedBitmapCase{"WidthHighBytes",
                           [](TBitmapFile& B) { PutU32(B.Bytes, TBitmapFile::InfoAt + 4, 0x01000020); }, NotBitmap32}),
    [](const auto& Info) { return CaseName(Info.param.Name); });

// --- Icon to bitmap ---------------------------------------------------------------

class IconToBitmapTest : public TConverterTest, public ::testing::WithParamInterface<TIconCase> {
protected:
  // Works like its counterpart for bitmaps: the input must come through unchanged, and a missing
  // output is returned as empty bytes for the caller's size check.
  TBytes Convert(const TIconFile& Icon) {
    WriteBytes(Dir() / "a.ico", Icon.Bytes);
    const TRunResult Result = Run({"a.ico"});
    EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(ReadBytes(Dir() / "a.ico"), Icon.Bytes);
    return ReadBytes(Dir() / "a.bmp").value_or(TBytes{});
  }
};

TEST_P(IconToBitmapTest, WritesTheExpectedBitmap) {
  TIconFile Icon;
  GetParam().Make(Icon);
  const TBytes Bitmap = Convert(Icon);
  ASSERT_EQ(Bitmap.size(), 630u);
  // "BM", then 76 02 = 0x276 = 630 as the file size, and 0x76 = 118 as the pixel offset: 14 bytes
  // of file header, 40 of info header and 64 of palette.
  EXPECT_EQ(TBytes(Bitmap.begin(), Bitmap.begin() + 14), HexBytes("42 4D 76 02 00 00 00 00 00 00 76 00 00 00"));
  EXPECT_EQ(Bitmap, ExpectedBitmapOf(Icon));
}

namespace {
// Masks the pixels where X * Y leaves 1 when divided by 5, such as (1, 1) and (2, 3), which have
// colours 4 and 9. Row 0 and column 0 stay unmasked, since their product is 0.
void PaintIcon(TIconFile& Icon) {
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 32; ++X) {
      Icon.SetPixel(X, Y, static_cast<std::uint8_t>((3 * X + Y) % 16));
      Icon.SetMasked(X, Y, (X * Y) % 5 == 1);
    }
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Icons, IconToBitmapTest,
                         ::testing::Values(TIconCase{"Pattern", PaintIcon},
                                           TIconCase{"XorAndTransparentPixels",
                                                     [](TIconFile& I) {
                                                       PaintIcon(I);
                                                       // A masked pixel with a colour other than 0 inverts
                                                       // the screen in an icon, while one of colour 0 lets
                                                       // it show through. A bitmap can express neither, and
                                                       // both become index 3.
                                                       I.SetPixel(4, 4, 7), I.SetMasked(4, 4, true);   // XOR pixel
                                                       I.SetPixel(5, 4, 0), I.SetMasked(5, 4, true);   // transparent
                                                       // Keeps its value, so after the conversion it looks
                                                       // the same as the masked pixels beside it.
                                                       I.SetPixel(6, 4, 3), I.SetMasked(6, 4, false);  // opaque 3
                                                       I.SetPixel(0, 0, 12), I.SetMasked(0, 0, true);  // corners
                                                       I.SetPixel(31, 31, 13), I.SetMasked(31, 31, true);
                                                     }},
                                           TIconCase{"EverythingMasked",
                                                     [](TIconFile& I) {
                                                       PaintIcon(I);
                                                       // Sets the mask to ones throughout, so the whole
                                                       // bitmap is expected in index 3 whatever the colours
                                                       // are.
                                                       std::fill(I.Bytes.begin() + TIconFile::MaskAt, I.Bytes.end(),
                                                                 0xFF);
                                                     }},
                                           TIconCase{"DirectoryNotConsulted",
                                                     [](TIconFile& I) {
                                                       PaintIcon(I);
                                                       // The directory now claims five entries, another
                                                       // width and another place for the image. The
                                                       // conversion must still succeed, with the image read
                                                       // from its fixed position.
                                                       PutU16(I.Bytes, 4, 5);     // EntryCount
                                                       I.Bytes[6] = 16;           // Width
                                                       PutU32(I.Bytes, 14, 1);    // BytesInRes
                                                       PutU32(I.Bytes, 18, 400);  // ImageOffset
                                                     }},
                                           TIconCase{"CursorFile",
                                                     [](TIconFile& I) { PaintIcon(I), PutU16(I.Bytes, 2, 2); }},
                                           TIconCase{"OddInfoHeaderFields",
                                                     [](TIconFile& I) {
                                                       // These two fields of the icon's info header do not
                                                       // lead to a refusal either.
                                                       PaintIcon(I);
                                                       PutU32(I.Bytes, TIconFile::InfoAt + 16, 1);   // biCompression
                                                       PutU32(I.Bytes, TIconFile::InfoAt + 20, 99);  // biSizeImage
                                                     }}),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

TEST_F(IconToBitmapTest, MaskedPixelsBecomeIndexThree) {
  TIconFile Icon;
  PaintIcon(Icon);
  Icon.SetPixel(0, 0, 7), Icon.SetMasked(0, 0, true);
  Icon.SetPixel(31, 31, 0), Icon.SetMasked(31, 31, true);
  Icon.SetPixel(30, 31, 3), Icon.SetMasked(30, 31, false);
  Icon.SetPixel(1, 0, 9), Icon.SetMasked(1, 0, false);
  const TBytes Bitmap = Convert(Icon);
  ASSERT_EQ(Bitmap.size(), 630u);
  // Row 0 is the last one stored, at 31 * 16 = 496 past the pixel offset 118. The masked left
  // pixel gives the high half 3, its unmasked neighbour the low half 9.
  EXPECT_EQ(Bitmap[118 + 496], 0x39);  // (0, 0) masked 7 -> 3, (1, 0) keeps 9
  // Byte 15 of the bottom row holds columns 30 and 31, so an opaque 3 and a masked 0 end up as
  // equal halves.
  EXPECT_EQ(Bitmap[118 + 15], 0x33);   // (30, 31) opaque 3, (31, 31) masked 0 -> 3
}

// --- Refused icons --------------------------------------------------------------------

class RefusedIconTest : public TConverterTest, public ::testing::WithParamInterface<TIconCase> {};

TEST_P(RefusedIconTest, PrintsItsMessageAndCreatesNothing) {
  TIconFile Icon;
  PaintIcon(Icon);
  // Applied after painting, so that the case's change is not painted over and, but for the text
  // case, the rest remains a valid icon.
  GetParam().Make(Icon);
  WriteBytes(Dir() / "a.ico", Icon.Bytes);
  const TRunResult Result = Run({"a.ico"});
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Out, "not a 32x32x16 colors icon\n");
  EXPECT_EQ(Result.Err, "");
  // With no a.bmp beforehand, a file created before the header was judged would show up here.
  EXPECT_EQ(TreeOf(Dir()), std::vector<std::string>{"a.ico"});
  EXPECT_EQ(ReadBytes(Dir() / "a.ico"), Icon.Bytes);
}

// Types 0 and 3 lie on either side of the accepted 1 and 2. Height32 is refused because an icon's
// info header counts the colour rows and the mask rows together, 64 for a 32-pixel image. The text
// case keeps 766 bytes, so it still counts as an icon by its size.
INSTANTIATE_TEST_SUITE_P(
    Icons, RefusedIconTest,
    ::testing::Values(TIconCase{"ReservedNotZero", [](TIconFile& I) { PutU16(I.Bytes, 0, 1); }},
                      TIconCase{"ImageTypeZero", [](TIconFile& I) { PutU16(I.Bytes, 2, 0); }},
                      TIconCase{"ImageTypeThree", [](TIconFile& I) { PutU16(I.Bytes, 2, 3); }},
                      TIconCase{"Width16", [](TIconFile& I) { PutU32(I.Bytes, TIconFile::InfoAt + 4, 16); }},
                      TIconCase{"Height32", [](TIconFile& I) { PutU32(I.Bytes, TIconFile::InfoAt + 8, 32); }},
                      TIconCase{"EightBitsPerPixel", [](TIconFile& I) { PutU16(I.Bytes, TIconFile::InfoAt + 14, 8); }},
                      TIconCase{"Text", [](TIconFile& I) { I.Bytes.assign(766, 'a'); }}),
    [](const auto& Info) { return CaseName(Info.param.Name); });

// --- There and back ---------------------------------------------------------------------

TEST_F(TConverterTest, RoundTripGivesTheBitmapWithReferencePixelsInIndexThree) {
  TBitmapFile Original;
  Original.Paint([](int X, int Y) { return (X / 2 + 5 * Y) % 16; });
  // The pattern gives 11 here, as (0 + 155) % 16 = 11; the reference becomes 14, which the pattern
  // also uses.
  Original.SetPixel(1, 31, 14);  // reference colour, also found elsewhere
  Original.SetPixel(20, 7, 14);
  PutU32(Original.Bytes, 2, 999);  // the file header is rebuilt
  PutU32(Original.Bytes, 10, 54);
  WriteBytes(Dir() / "a.bmp", Original.Bytes);

  ASSERT_EQ(Run({"a.bmp"}).ExitStatus, 0);
  // Frees the name a.bmp for the way back, so the file read at the end can only be the one written
  // from the icon.
  std::filesystem::rename(Dir() / "a.bmp", Dir() / "original.bmp");
  const TRunResult Back = Run({"a.ico"});
  ASSERT_EQ(Back.ExitStatus, 0) << Back.Err;

  TBitmapFile Expected;
  // Starts from the original's bytes, so info header, palette and opaque pixels are expected to
  // come back unchanged.
  Expected.Bytes = Original.Bytes;
  // The two fields altered above are expected with their proper values again: 630 bytes in total,
  // pixels from byte 118.
  PutU32(Expected.Bytes, 2, 630);
  PutU32(Expected.Bytes, 10, 118);
  // Replaces the reference colour throughout. Pixels that had index 3 from the start stay 3, so
  // the original cannot be told from the result alone.
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 32; ++X)
      if (Original.Pixel(X, Y) == 14) Expected.SetPixel(X, Y, 3);
  EXPECT_EQ(ReadBytes(Dir() / "a.bmp"), Expected.Bytes);
  // Checks the expectation itself: (20, 7) was set to 14, so the loop must have reached a
  // reference pixel away from column 1 of the bottom row.
  EXPECT_EQ(Expected.Pixel(20, 7), 3);
}

}  // namespace bmpico
