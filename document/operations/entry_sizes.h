// New sizes of a cursor: an entry of another side made from an existing
// one (scaled, or blank of the same kind), the command adding it where it
// keeps the entries ordered, and a new cursor holding a list of sizes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/commands.h"
#include "document/cursor_data.h"

namespace tandor {

// The sides cursors are commonly asked for (Windows' and the desktops'
// pointer sizes), for the editor's size menu.
constexpr int32_t StandardEntrySides[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

// How a new size is filled.
enum class TNewSizeFill { Scaled, Blank };

// The entry a new size Side is best made from: the smallest entry at least
// Side pixels wide, else the largest (the first of equals); -1 when the
// document has no entry.
int32_t SourceForSide(const TCursorData& Document, int32_t Side);

// An entry of Side x Side pixels (1 to 256) made from Source, not yet in a
// document (its owner is Source's):
// - Scaled: Source's picture scaled by TScaleRule::Averaged (averaging down
//   in premultiplied alpha, repeating pixels up by whole factors,
//   area-weighted otherwise); XOR pixels take the nearest source pixel's.
// - Blank: all transparent.
// Its kind is Source's: 32-bit stays 32-bit with alpha; 16- and 24-bit
// become 32-bit with alpha (their mask would lose the averaged edges); a
// PNG stays PNG at 256 and is 32-bit below (what Windows reads); a palette
// entry keeps its bit count and palette, each pixel taking the nearest of
// its colours (PaletteImage). The hotspot scales with the picture,
// rounded, and stays inside it. Other sides raise the document's error.
std::unique_ptr<TCursorEntry> EntryOfSide(const TCursorEntry& Source, int32_t Side, TNewSizeFill Fill);

// The entry a new entry of side Side follows (0: the first place): when the
// entries' widths rise (or fall) along the list, the place that keeps them
// so, after the entries of the same side; otherwise right after After.
TEntryId PlaceForSide(const TCursorData& Document, int32_t Side, TEntryId After);

// The command adding an entry of side Side made from entry Source (by
// EntryOfSide) at PlaceForSide(Document, Side, Source). EListError when
// Document holds no such entry.
std::unique_ptr<TInsertEntry> AddSizeCommand(const TCursorData& Document, TEntryId Source, int32_t Side,
                                             TNewSizeFill Fill);

// A cursor file document with one blank entry of BitCount bits (1, 4, 8 or
// 32) for each of Sides, in that order, all transparent, hotspot 0, 0.
// EInputRefused for an empty list, a side outside 1..256 or a side given
// twice.
std::unique_ptr<TCursorData> NewCursorOfSides(const std::vector<int32_t>& Sides, uint16_t BitCount);

// "24,32,48" (a --size argument) as sides; EInputRefused naming what is
// wrong with anything else (empty items, non-digits, sides outside 1..256,
// repeats).
std::vector<int32_t> ParseSideList(const std::string& Text);

}  // namespace tandor
