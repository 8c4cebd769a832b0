// Entries of every kind for the tool tests, all transparent, each the only
// entry of its document; and pictures written as rows of letters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/cursor_data.h"
#include "document/picture.h"

namespace tandor::testing {

enum class TKind { Bits1, Bits4, Bits8, Bits16, Bits24, Bits32, Bits32ZeroAlpha, Png };

struct TKindCase {
  const char* Name;
  TKind Kind;
};

// The kinds a tool is tried on.
const std::vector<TKindCase>& EveryKind();

// Makes entry 0 of Document (empty before) of Kind holding the picture of
// Rows (PictureOf; square): 1-, 4-, 8- and 32-bit ones made blank, the
// others read from file bytes, then painted by the colour rules. A PNG
// stream is read holding the picture, with a chunk this program would not
// write, so that any encoding of it anew shows in the saved bytes.
void AddEntryOfKind(TCursorData& Document, TKind Kind, const std::vector<std::string>& Rows);
// A Side x Side entry all transparent.
void AddEntryOfKind(TCursorData& Document, TKind Kind, int32_t Side);

// Colours by letter: '.' transparent, 'K' black, 'R' red, 'G' green,
// 'B' blue, 'Y' yellow, 'W' white (all standard colours, so that every
// palette entry holds them exactly); lower case: the same colour as an XOR
// pixel.
TRgba ColorOfLetter(char Letter);
// Rows of letters as a picture with XOR flags.
TPicture PictureOf(const std::vector<std::string>& Rows);
// Picture as rows of letters ('?' for colours with no letter).
std::vector<std::string> RowsOf(const TPicture& Picture);
// Paints the letters of Rows on entry Entry by the colour rules (space
// leaves a pixel as it is).
void Draw(TCursorEntry& Entry, const std::vector<std::string>& Rows);

}  // namespace tandor::testing
