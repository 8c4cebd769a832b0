// SVG images: telling them, swapping their colours, rendering them at each
// size as rsvg-convert does (the reference, run on the same files), and
// hostile documents (broken, huge, reaching for other files, bombs).
#include "document/formats/svg_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "document/formats/format_table.h"
#include "document/formats/png_codec.h"
#include "tests/fixtures/allocation_meter.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/refusal.h"
#include "tests/fixtures/rsvg_reference.h"
#include "tests/fixtures/svg_fixtures.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor {
namespace {

using Bytes = std::vector<uint8_t>;
using fixtures::TextBytes;

const int32_t Sizes[] = {16, 24, 32, 48, 96, 256};

TPicture Rendered(const std::string& Text, int32_t Side, const std::vector<TColorSwap>& Colors = {}) {
  return TSvgImage(TextBytes(Text), Colors).Render(Side);
}

bool AllTransparent(const TPicture& Picture) {
  return std::all_of(Picture.Pixels.begin(), Picture.Pixels.end(), [](TRgba P) { return P.A == 0; });
}

TEST(SvgSniff, ToldByItsStart) {
  const std::pair<std::string, bool> cases[] = {
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", true},
      {"\xEF\xBB\xBF \r\n\t<svg>", true},
      {"<?xml version=\"1.0\"?>\n<svg/>", true},
      {"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\">", true},
      {"<html>", false},
      {"svg", false},
      {"<sv", false},
      {"", false},
  };
  for (const auto& [text, svg] : cases) {
    EXPECT_EQ(LooksLikeSvg(reinterpret_cast<const uint8_t*>(text.data()), text.size()), svg) << text;
    const Bytes bytes = TextBytes(text);
    if (svg) EXPECT_EQ(SniffKind(bytes.data(), bytes.size()), TFileKind::Svg) << text;
  }
}

TEST(SvgSniff, AnSvgIsNoCursorWithoutAHotspot) {
  const Bytes svg = TextBytes(fixtures::ArrowSvg());
  TMemoryStream in(svg);
  TNotes notes;
  const std::string refusal = fixtures::RefusalOf([&] { ReadCursor(in, "a.svg", TFormatHolds{}, notes); });
  EXPECT_EQ(refusal.rfind("is an SVG image, which has no hotspot", 0), 0u) << refusal;
  EXPECT_STREQ(FormatOf(TFileKind::Svg)->Phrase, "an SVG image");
}

TEST(SwapColors, ReplacesEachMatchInOnePass) {
  struct TCase {
    std::string Text;
    std::vector<TColorSwap> Colors;
    std::string Want;
  };
  const TCase cases[] = {
      {"fill=\"#00ff00\" stroke=\"#00FF00\"", {{"#00FF00", "#FFFFFF"}}, "fill=\"#FFFFFF\" stroke=\"#FFFFFF\""},
      // Given without '#', both sides.
      {"fill=\"#00Ff00\"", {{"00FF00", "ffffff"}}, "fill=\"#ffffff\""},
      // A bare hexadecimal run is no colour.
      {"id=\"00FF00\"", {{"00FF00", "FFFFFF"}}, "id=\"00FF00\""},
      // Two colours swapped: a replaced one is not matched again.
      {"#00FF00 #0000FF", {{"#00FF00", "#0000FF"}, {"#0000FF", "#00FF00"}}, "#0000FF #00FF00"},
      // The first listed wins where two start at one place.
      {"#00FF00", {{"#00FF00", "#111111"}, {"#00ff00", "#222222"}}, "#111111"},
      {"#00FF0", {{"#00FF00", "#111111"}}, "#00FF0"},
      {"no colours", {}, "no colours"},
  };
  for (const TCase& c : cases) EXPECT_EQ(SwapColors(c.Text, c.Colors), c.Want) << c.Text;
}

// ---- Against rsvg-convert --------------------------------------------------

struct TFixture {
  const char* Name;
  std::string Text;
};

std::vector<TFixture> Fixtures() {
  return {{"arrow", fixtures::ArrowSvg()},
          {"shape0", fixtures::ShapeSvg(0)},
          {"shape1", fixtures::ShapeSvg(1)},
          {"spinner", fixtures::SpinnerSvg(3, 8)}};
}

// A variant's colours, in another case than the fixtures write them, so
// that the swap's case blindness is part of what is compared.
const std::vector<TColorSwap> Variant = {
    {"#00ff00", "#FFFFFF"}, {"0000ff", "#000000"}, {"#FF0000", "#FF8800"}};

TEST(SvgRender, MatchesRsvgConvertAtEverySize) {
  const testing::TTempDir dir("svg-render");
  for (const TFixture& fixture : Fixtures()) {
    const std::string plain = dir.File(std::string(fixture.Name) + ".svg");
    fixtures::WriteFileBytes(plain, TextBytes(fixture.Text));
    // The reference's swap on the text as the fixture writes it.
    std::string swappedText = fixture.Text;
    swappedText = fixtures::ReplacedText(swappedText, fixtures::FillPlaceholder, "#FFFFFF");
    swappedText = fixtures::ReplacedText(swappedText, fixtures::OutlinePlaceholder, "#000000");
    swappedText = fixtures::ReplacedText(swappedText, fixtures::AccentPlaceholder, "#FF8800");
    ASSERT_NE(swappedText, fixture.Text);
    const std::string swapped = dir.File(std::string(fixture.Name) + "-variant.svg");
    fixtures::WriteFileBytes(swapped, TextBytes(swappedText));
    const TSvgImage plainImage(TextBytes(fixture.Text));
    const TSvgImage variantImage(TextBytes(fixture.Text), Variant);
    // And the other way: our reading of the text-swapped file, against
    // rsvg-convert of it, is the same picture as our own swap.
    const TSvgImage swappedImage(TextBytes(swappedText));
    for (const int32_t side : Sizes) {
      const TPicture variant = variantImage.Render(side);
      ASSERT_FALSE(AllTransparent(variant)) << fixture.Name << " at " << side;
      EXPECT_NE(variant.Pixels, plainImage.Render(side).Pixels) << fixture.Name << " at " << side;
      EXPECT_LE(MaxChannelDifference(plainImage.Render(side), fixtures::RsvgConvert(plain, side)), 1)
          << fixture.Name << " at " << side;
      EXPECT_LE(MaxChannelDifference(variant, fixtures::RsvgConvert(swapped, side)), 1)
          << fixture.Name << " swapped at " << side;
      EXPECT_EQ(variant.Pixels, swappedImage.Render(side).Pixels) << fixture.Name << " at " << side;
    }
  }
}

TEST(SvgRender, ADocumentWithoutViewBoxOrSizeIsScaledAsRsvgConvertScalesIt) {
  const testing::TTempDir dir("svg-units");
  const std::pair<const char*, std::string> cases[] = {
      {"pixels", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                 "<circle cx=\"40\" cy=\"55\" r=\"30\" fill=\"#3070a0\" fill-opacity=\"0.7\"/></svg>"},
      {"inches", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0.5in\" height=\"0.5in\" viewBox=\"0 0 10 10\">"
                 "<rect x=\"1\" y=\"2\" width=\"6\" height=\"5\" fill=\"#a03070\"/></svg>"},
      {"viewbox", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 48 48\">"
                  "<path d=\"M4 4 L40 10 L20 44 z\" fill=\"#203040\"/></svg>"},
  };
  for (const auto& [name, text] : cases) {
    const std::string path = dir.File(std::string(name) + ".svg");
    fixtures::WriteFileBytes(path, TextBytes(text));
    const TSvgImage image(TextBytes(text));
    for (const int32_t side : {16, 32, 96})
      EXPECT_LE(MaxChannelDifference(image.Render(side), fixtures::RsvgConvert(path, side)), 1) << name << side;
  }
}

TEST(SvgRender, NaturalWidthIsInPixelsElseTheViewBoxs) {
  const std::pair<std::string, double> cases[] = {
      {fixtures::ArrowSvg(), 256},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 48 30\"/>", 48},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2in\" height=\"2in\"/>", 192},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", 0},
  };
  for (const auto& [text, width] : cases) EXPECT_DOUBLE_EQ(TSvgImage(TextBytes(text)).NaturalWidth(), width) << text;
}

TEST(SvgRender, RenderingsOfOneImageAndOfSeveralRunAtOnce) {
  const TSvgImage shared(TextBytes(fixtures::SpinnerSvg(1, 4)));
  std::vector<TPicture> alone;
  for (const int32_t side : Sizes) alone.push_back(shared.Render(side));
  std::vector<TPicture> together(std::size(Sizes));
  std::vector<TPicture> own(std::size(Sizes));
  std::vector<std::thread> threads;
  for (size_t i = 0; i < std::size(Sizes); ++i)
    threads.emplace_back([&, i] {
      together[i] = shared.Render(Sizes[i]);
      own[i] = TSvgImage(TextBytes(fixtures::SpinnerSvg(1, 4))).Render(Sizes[i]);
    });
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < std::size(Sizes); ++i) {
    EXPECT_EQ(together[i].Pixels, alone[i].Pixels) << Sizes[i];
    EXPECT_EQ(own[i].Pixels, alone[i].Pixels) << Sizes[i];
  }
}

// ---- Bad input -------------------------------------------------------------

TEST(SvgBadInput, SizesOutsideTheRangeAreRefused) {
  const TSvgImage image(TextBytes(fixtures::ArrowSvg()));
  for (const int32_t side : {0, -1, MaxSvgSide + 1, INT32_MAX})
    EXPECT_EQ(fixtures::RefusalOf([&] { image.Render(side); }),
              "cannot be rendered at " + std::to_string(side) + " pixels; sizes run from 1 to 1024");
  EXPECT_EQ(image.Render(MaxSvgSide).Width, MaxSvgSide);
}

TEST(SvgBadInput, WhatLibrsvgCannotReadIsRefusedWithItsMessage) {
  const std::string cases[] = {
      "<svg xmlns=\"http://www.w3.org/2000/svg\"><g></svg>",
      "<svg xmlns=\"http://www.w3.org/2000/svg\"",
      "",
      "\x01\x02\x03",
  };
  for (const std::string& text : cases) {
    const std::string refusal = fixtures::RefusalOf([&] { TSvgImage{TextBytes(text)}; });
    const std::string start = "is not an SVG image librsvg reads: ";
    EXPECT_EQ(refusal.rfind(start, 0), 0u) << refusal;
    EXPECT_GT(refusal.size(), start.size()) << refusal;
  }
}

TEST(SvgBadInput, AFileAboveTheLimitIsNotParsed) {
  Bytes big = TextBytes("<svg xmlns=\"http://www.w3.org/2000/svg\"><!--");
  big.resize(MaxSvgFileBytes + 1, ' ');
  EXPECT_EQ(fixtures::RefusalOf([&] { TSvgImage{big}; }),
            "is an SVG file of 8388609 bytes; at most 8388608 are read");
}

TEST(SvgBadInput, AHugeDeclaredSizeCostsOnlyTheAskedPicture) {
  const std::string cases[] = {
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000000000\" height=\"1000000000\">"
      "<rect width=\"500000000\" height=\"500000000\" fill=\"#ff0000\"/></svg>",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1e30\" height=\"1e30\" viewBox=\"0 0 2 2\">"
      "<rect width=\"1\" height=\"1\" fill=\"#ff0000\"/></svg>",
  };
  for (const std::string& text : cases) {
    TPicture picture;
    const size_t peak = fixtures::TAllocationMeter::PeakOf([&] { picture = Rendered(text, 32); });
    ASSERT_EQ(picture.Width, 32);
    EXPECT_EQ(picture.At(3, 3), (TRgba{255, 0, 0, 255}));
    EXPECT_TRUE(AllTransparent(Rendered(text, 32)) == false);
    EXPECT_LT(peak, size_t{16} << 20);
  }
}

// librsvg 2.54 resolves a reference to another file only against a base
// file, and then reads any file under the SVG's folder (rsvg-convert gives
// it the SVG's path): without one, nothing outside the bytes is read.
TEST(SvgBadInput, NoOtherFileIsEverRead) {
  const testing::TTempDir dir("svg-refs");
  TPicture red(4, 4);
  for (TRgba& pixel : red.Pixels) pixel = TRgba{255, 0, 0, 255};
  const Bytes png = EncodePng(red);
  fixtures::WriteFileBytes(dir.File("secret.png"), png);
  fixtures::WriteFileBytes(dir.File("secret.txt"), TextBytes("secret text"));
  const auto document = [](const std::string& Body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "xmlns:xi=\"http://www.w3.org/2001/XInclude\" width=\"16\" height=\"16\">" +
           Body + "</svg>";
  };
  const auto image = [](const std::string& Href) {
    return "<image x=\"0\" y=\"0\" width=\"16\" height=\"16\" xlink:href=\"" + Href + "\"/>";
  };
  const std::string hostile[] = {
      image("secret.png"),
      image(dir.File("secret.png")),
      image("file://" + dir.File("secret.png")),
      image("/etc/passwd"),
      "<text x=\"0\" y=\"12\" font-size=\"12\"><xi:include href=\"secret.txt\" parse=\"text\"/></text>",
      "<text x=\"0\" y=\"12\" font-size=\"12\"><xi:include href=\"/etc/passwd\" parse=\"text\"/></text>",
  };
  for (size_t i = 0; i < std::size(hostile); ++i) {
    const std::string text = document(hostile[i]);
    const std::string path = dir.File("hostile" + std::to_string(i) + ".svg");
    fixtures::WriteFileBytes(path, TextBytes(text));
    std::string refusal;
    TPicture picture;
    refusal = fixtures::RefusalOf([&] { picture = Rendered(text, 16); });
    if (refusal == "(accepted)") EXPECT_TRUE(AllTransparent(picture)) << hostile[i];
  }
  // The reference, with its base file, reads the image beside the SVG: the
  // fixture would show red had it been read.
  const fixtures::TRgbaImage beside = fixtures::RsvgConvert(dir.File("hostile0.svg"), 16);
  EXPECT_EQ(beside.Rgba[0], 255);
  EXPECT_EQ(beside.Rgba[3], 255);
  // A data: URL is part of the bytes, and is drawn.
  std::string base64;
  {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < png.size(); i += 3) {
      const uint32_t n = (uint32_t{png[i]} << 16) | (i + 1 < png.size() ? uint32_t{png[i + 1]} << 8 : 0) |
                         (i + 2 < png.size() ? png[i + 2] : 0);
      base64 += digits[(n >> 18) & 63];
      base64 += digits[(n >> 12) & 63];
      base64 += i + 1 < png.size() ? digits[(n >> 6) & 63] : '=';
      base64 += i + 2 < png.size() ? digits[n & 63] : '=';
    }
  }
  EXPECT_EQ(Rendered(document(image("data:image/png;base64," + base64)), 16).At(8, 8), (TRgba{255, 0, 0, 255}));
}

// librsvg 2.54 ends the process on text at a font size freetype refuses
// (a fuzzer's find; rsvg-convert panics on it too): text never reaches it,
// whether written, prefixed or brought in by an entity; the word "text"
// elsewhere is no text.
TEST(SvgBadInput, TextNeverReachesLibrsvg) {
  const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\">";
  const std::string refused[] = {
      head + "<text x=\"6\" y=\"30\" font-size=\"27777777770\">A4gA</text></svg>",
      head + "<g><text\nx=\"1\">A</text></g></svg>",
      "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><svg:text>A</svg:text></svg:svg>",
      "<!DOCTYPE svg [<!ENTITY t \"<text>A</text>\">]>" + head + "&t;</svg>",
      "<!DOCTYPE svg [<!ENTITY t \"&#60;text>A&#60;/text>\">]>" + head + "&t;</svg>",
      "<!DOCTYPE svg [<!ENTITY % p \"x\">]>" + head + "</svg>",
  };
  for (const std::string& text : refused) {
    const std::string refusal = fixtures::RefusalOf([&] { Rendered(text, 16); });
    EXPECT_TRUE(refusal.find("text, which is not drawn") != std::string::npos ||
                refusal.find("entity") != std::string::npos)
        << text << " -> " << refusal;
  }
  const std::string drawn = "<!DOCTYPE svg [<!ENTITY fill \"#FF0000\">]>" + head +
                            "<rect id=\"text\" class=\"textual\" width=\"48\" height=\"48\" fill=\"&fill;\"/>"
                            "<textArea/></svg>";
  EXPECT_EQ(Rendered(drawn, 16).At(8, 8), (TRgba{255, 0, 0, 255}));
}

TEST(SvgBadInput, BombsEnd) {
  // Ten levels of ten <use> each: 10^9 rectangles were they all drawn.
  std::string nested = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                       "width=\"16\" height=\"16\"><defs><rect id=\"l0\" width=\"1\" height=\"1\"/>";
  for (int level = 1; level <= 9; ++level) {
    nested += "<g id=\"l" + std::to_string(level) + "\">";
    for (int i = 0; i < 10; ++i) nested += "<use xlink:href=\"#l" + std::to_string(level - 1) + "\"/>";
    nested += "</g>";
  }
  nested += "</defs><use xlink:href=\"#l9\"/></svg>";
  const std::string loop = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                           "width=\"16\" height=\"16\"><g id=\"a\"><use xlink:href=\"#b\"/></g>"
                           "<g id=\"b\"><use xlink:href=\"#a\"/></g></svg>";
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY l0 \"lol\">";
  for (int level = 1; level <= 9; ++level) {
    laughs += "<!ENTITY l" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) laughs += "&l" + std::to_string(level - 1) + ";";
    laughs += "\">";
  }
  laughs += "]><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><title>&l9;</title></svg>";
  // librsvg 2.54 stops instancing past 500000 referenced elements, draws
  // nothing of a loop of references, and libxml2 refuses the entities.
  const std::pair<std::string, std::string> cases[] = {
      {nested, "cannot be rendered: exceeded more than 500000 referenced elements"},
      {loop, "(accepted)"},
      {laughs, "is not an SVG image librsvg reads: XML parse error"},
  };
  for (const auto& [bomb, want] : cases) {
    TPicture picture;
    const std::string& text = bomb;
    const std::string refusal = fixtures::RefusalOf([&] { picture = Rendered(text, 16); });
    EXPECT_EQ(refusal.substr(0, want.size()), want);
    if (refusal == "(accepted)") EXPECT_TRUE(AllTransparent(picture));
  }
}

}  // namespace
}  // namespace tandor
