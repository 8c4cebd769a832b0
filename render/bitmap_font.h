// A small fixed bitmap font for the labels drawn into pictures (the contact
// sheet of a theme). It is compiled in, so that a picture's text is the
// same on every machine and in every test: a font file found through
// fontconfig would change the pixels with the fonts installed, and no font
// library is needed for a few labels.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/pixel_surface.h"
#include "document/picture.h"

namespace tandor {

// Every glyph is GlyphWidth x GlyphHeight pixels: capitals and digits take
// the top GlyphAscent rows, the last rows are for descenders (g, j, p, q,
// y, _). The characters of a line stand GlyphAdvance pixels apart (one
// blank column between them).
constexpr int32_t GlyphWidth = 5;
constexpr int32_t GlyphAscent = 7;
constexpr int32_t GlyphHeight = 9;
constexpr int32_t GlyphAdvance = GlyphWidth + 1;

// The font holds the printable ASCII characters, ' ' to '~'.
constexpr char FirstGlyph = ' ';
constexpr char LastGlyph = '~';
// What stands for any other character (and for each UTF-8 sequence).
constexpr char UnknownGlyph = '?';

// One row of a glyph: bit 4 is its leftmost column, bit 0 its rightmost.
using TGlyphRows = std::array<uint8_t, GlyphHeight>;

// The rows of Character, top first; UnknownGlyph's for a character the
// font lacks.
const TGlyphRows& GlyphRows(char Character);

// Text as the font shows it: each byte the font lacks becomes UnknownGlyph,
// a UTF-8 sequence (a lead byte and its continuation bytes) one UnknownGlyph.
std::string FontText(const std::string& Text);

// The width in pixels of Characters characters on a line: no blank column
// after the last one; 0 for none.
constexpr int32_t TextWidth(size_t Characters) {
  return Characters == 0 ? 0 : static_cast<int32_t>(Characters) * GlyphAdvance - 1;
}

// Draws the characters of Text (taken as FontText gives them) in Color,
// opaque, the top-left of the first glyph at (X, Y); pixels outside Picture
// are left out.
void DrawText(TPicture& Picture, int32_t X, int32_t Y, const std::string& Text, TColor Color);

}  // namespace tandor
