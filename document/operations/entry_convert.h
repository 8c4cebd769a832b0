// Converting an entry to another kind of stored image: 32-bit with alpha,
// PNG, or a palette of 1, 4 or 8 bits, with the command that replaces an
// entry's image and puts it back on undo.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/commands.h"
#include "document/cursor_data.h"

namespace tandor {

// What an entry can be converted to.
enum class TEntryFormat { Bmp32, Png, Palette1, Palette4, Palette8 };

// Bits per pixel of a palette format (1, 4 or 8); 32 for the others.
uint16_t BitCountOf(TEntryFormat Format);

// Pixels with alpha below this are transparent in a palette image (the
// mask holds one bit); the others are opaque in their straight colour.
constexpr uint8_t PaletteOpaqueAlpha = 128;

// The palette a picture is converted to for BitCount bits:
// - 1: black and white;
// - 4: the 16 standard colours (StandardColors), which the editor offers
//   for 4-bit entries, so that a converted entry paints like a new one;
// - 8: black, then the picture's own colours (opaque and XOR pixels) when
//   there are at most 255 others, sorted; otherwise 255 colours by median
//   cut (boxes of the colours split at the pixel-weighted median of their
//   widest channel, each giving its pixel-weighted mean).
// Colour 0 is always black: a masked pixel of colour 0 is transparent.
std::vector<TColor> PaletteFor(const TPicture& Picture, uint16_t BitCount);

// Picture as a palette image of BitCount bits (1, 2, 4 or 8) with Palette
// (colour 0 black; at most 2^BitCount colours): each pixel takes the
// nearest colour (least squared RGB distance, the lower index on a tie).
// Alpha below PaletteOpaqueAlpha gives a transparent pixel (masked, colour
// 0); an XOR pixel stays XOR (masked, its nearest colour but colour 0).
std::unique_ptr<IEntryImage> PaletteImage(const TPicture& Picture, uint16_t BitCount,
                                          const std::vector<TColor>& Palette);

// Picture stored as Format (a palette through PaletteFor). 32-bit and PNG
// images cannot hold XOR pixels: those become XorReplacement.
std::unique_ptr<IEntryImage> ImageInFormat(const TPicture& Picture, TEntryFormat Format);

// Whether Entry is stored as Format already (converting it changes nothing).
bool IsInFormat(const TCursorEntry& Entry, TEntryFormat Format);

// An entry's image (record, image, trailing bytes) replaced by another; the
// entry keeps its id, place and hotspot. Do and Undo exchange the two.
class TReplaceEntryImage : public TCommand {
public:
  // Replacement holds the new content (its hotspot is taken over as it is).
  TReplaceEntryImage(TEntryId Entry, std::unique_ptr<TCursorEntry> Replacement);
  TEntryId Do(TCursorData& Document) override { return Swap(Document); }
  TEntryId Undo(TCursorData& Document) override { return Swap(Document); }
  size_t MemoryBytes() const override;

private:
  TEntryId Swap(TCursorData& Document);
  TEntryId FEntry;
  std::unique_ptr<TCursorEntry> FOther;  // the content not in the document
};

// The command converting entry Entry of Document to Format, keeping its id
// and hotspot (an icon's planes and bit count follow the new image); trailing bytes (which belonged to the old image)
// are left out and come back on undo. Null when the entry is stored as Format already. EListError when Document holds
// no such entry.
std::unique_ptr<TReplaceEntryImage> ConvertEntryCommand(TCursorData& Document, TEntryId Entry, TEntryFormat Format);

}  // namespace tandor
