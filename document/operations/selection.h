// The selection: a rectangle of an entry, copied to a picture, cleared,
// moved, and pictures pasted into an entry; and the clipboard form of a
// picture (image/png).
//
// A copied picture keeps XOR pixels as XOR flags (TPicture::Xor), so that
// copy and paste within the editor give them back on entries that hold
// them; entries that cannot take the picture's XOR pixels get them as the
// pointer shows them (XorReplacement), and so does the clipboard's PNG,
// which cannot hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/operations/pixel_grid.h"
#include "document/picture.h"

namespace tandor {

// A rectangle of cells: its top-left cell and its size.
struct TArea {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool Empty() const { return Width <= 0 || Height <= 0; }
  friend bool operator==(TArea A, TArea B) {
    return A.X == B.X && A.Y == B.Y && A.Width == B.Width && A.Height == B.Height;
  }
};

// The area whose opposite corners are cells From and To, both included,
// within Width x Height (empty when none of it is inside).
TArea AreaBetween(TCell From, TCell To, int32_t Width, int32_t Height);
// Area clipped to Width x Height.
TArea ClipArea(TArea Area, int32_t Width, int32_t Height);

// The pixels of Area of Entry (clipped to it) as a picture, XOR flags
// kept; an empty area gives an empty picture.
TPicture CopyArea(const TCursorEntry& Entry, TArea Area);

// The stored value that pastes pixel Color of a picture on Entry: the
// colour rules of ColorFor, an XOR pixel as an XOR pixel where the entry
// holds them and as XorReplacement elsewhere.
TPixelValue PastedValue(const TCursorEntry& Entry, TRgba Color, bool IsXor);

// Entry's pixels with Area (clipped) made transparent.
TPixelGrid WithAreaCleared(const TCursorEntry& Entry, TArea Area);
// Grid with Picture's pixels pasted on Entry's rules with its top-left
// pixel at At: every pixel of the picture replaces the one below it,
// transparent ones too; what falls outside is cut off.
void PastePicture(TPixelGrid& Grid, const TCursorEntry& Entry, const TPicture& Picture, TCell At);
// Entry's pixels with Picture pasted at At.
TPixelGrid WithPicturePasted(const TCursorEntry& Entry, const TPicture& Picture, TCell At);
// Entry's pixels with Area (clipped) cut and pasted with its top-left cell
// at To: the stored values move as they are, the area left behind becomes
// transparent.
TPixelGrid WithAreaMoved(const TCursorEntry& Entry, TArea Area, TCell To);

// The largest side of a clipboard picture that is pasted (it is cut to the
// entry anyway); larger ones are refused before their pixels are read.
constexpr int32_t MaxClipboardSide = 4096;

// Picture as the clipboard's image/png: straight 8-bit RGBA, XOR pixels as
// XorReplacement.
std::vector<uint8_t> ClipboardPng(const TPicture& Picture);
// The picture of the clipboard's image/png Bytes. A stream that is not a
// valid PNG, or whose sides are above MaxClipboardSide, raises
// EClipboardError.
TPicture PictureFromClipboardPng(const uint8_t* Bytes, size_t Size);

}  // namespace tandor
