/*
 * Re-stores an entry's pixels as 32-bit, PNG or palette data, and swaps the result in as an
 * undoable step. ConvertEntryCommand reads the entry as a picture, and ImageInFormat encodes it.
 * For a palette format, PaletteFor first chooses the colours, running a median cut when there are
 * too many, and PaletteImage then matches each pixel to an index and a mask bit. The document
 * changes only when the returned command is done, and that command keeps whichever content is
 * currently out of the document.
 */
#include "document/operations/entry_convert.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

#include "document/formats/bmp_image.h"
#include "document/errors.h"
#include "document/formats/png_image.h"
#include "document/standard_colors.h"

namespace tandor {

namespace {

constexpr TColor Black{0, 0, 0};
constexpr TColor White{255, 255, 255};

// Packs a colour as 0xRRGGBB, so comparing keys orders colours by red, then green, then blue, and
// black is exactly 0. PaletteFor relies on that 0 to leave black out of its count.
uint32_t Key(TColor C) { return uint32_t{C.R} << 16 | uint32_t{C.G} << 8 | C.B; }
TColor ColorOfKey(uint32_t K) {
  return TColor{static_cast<uint8_t>(K >> 16), static_cast<uint8_t>(K >> 8), static_cast<uint8_t>(K)};
}
TColor ColorOf(TRgba P) { return TColor{P.R, P.G, P.B}; }

// Tells whether a pixel needs a palette colour: XOR pixels do whatever their alpha. Xor may be
// empty or shorter than Pixels, hence the bounds test. PaletteImage applies the same test, so the
// colours counted are the colours matched.
bool Shows(const TPicture& Picture, size_t I) {
  return (I < Picture.Xor.size() && Picture.Xor[I] != 0) || Picture.Pixels[I].A >= PaletteOpaqueAlpha;
}

// A box of colours for the median cut: a range of the colour list.
struct TBox {
  // The range is half open: End is one past the last colour.
  size_t Begin;
  size_t End;
};

// C shifts by 16, 8 or 0 bits: for key 0x102030, channels 0, 1 and 2 give 0x10, 0x20 and 0x30.
int Channel(uint32_t K, int C) { return static_cast<int>((K >> (16 - 8 * C)) & 0xFF); }

// The channel (0 R, 1 G, 2 B) of widest range in Box, and that range.
std::pair<int, int> WidestChannel(const std::vector<std::pair<uint32_t, uint64_t>>& Colors, TBox Box) {
  // Starting at -1 lets red win even when its range is 0. The strict comparison below keeps the
  // earlier channel on a tie.
  int best = 0, range = -1;
  for (int c = 0; c < 3; ++c) {
    int lo = 255, hi = 0;
    for (size_t i = Box.Begin; i < Box.End; ++i) {
      lo = std::min(lo, Channel(Colors[i].first, c));
      hi = std::max(hi, Channel(Colors[i].first, c));
    }
    if (hi - lo > range) {
      range = hi - lo;
      best = c;
    }
  }
  return {best, range};
}

// Colors holds distinct keys with their pixel counts, by value because it is reordered here. The
// boxes always split the whole list between them without overlap. Colors must not be empty, since
// each mean divides by its box's pixel count; PaletteFor calls this only with more colours than
// Count.
std::vector<TColor> MedianCut(std::vector<std::pair<uint32_t, uint64_t>> Colors, size_t Count) {
  std::vector<TBox> boxes{TBox{0, Colors.size()}};
  while (boxes.size() < Count) {
    // Split the box of widest range that holds more than one colour.
    size_t pick = boxes.size();
    int pickRange = 0;
    int pickChannel = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].End - boxes[b].Begin < 2) continue;
      const auto [channel, range] = WidestChannel(Colors, boxes[b]);
      // While pick equals boxes.size() nothing is chosen yet, so the first box that can be split
      // is taken, and later ones must have a strictly wider range.
      if (pick == boxes.size() || range > pickRange) {
        pick = b;
        pickRange = range;
        pickChannel = channel;
      }
    }
    if (pick == boxes.size()) break;
    TBox box = boxes[pick];
    const auto first = Colors.begin() + static_cast<std::ptrdiff_t>(box.Begin);
    const auto last = Colors.begin() + static_cast<std::ptrdiff_t>(box.End);
    // Only this box's part of the list is sorted, so the ranges of the other boxes stay valid. The
    // key breaks ties, which makes the order, and so the cut, the same on every run.
    std::sort(first, last, [&](const auto& a, const auto& b) {
      return Channel(a.first, pickChannel) != Channel(b.first, pickChannel)
                 ? Channel(a.first, pickChannel) < Channel(b.first, pickChannel)
                 : a.first < b.first;
    });
    uint64_t total = 0;
    for (auto it = first; it != last; ++it) total += it->second;
    // The pixel-weighted median, keeping at least one colour on each side.
    uint64_t seen = 0;
    size_t cut = box.Begin + 1;
    // Stopping before the last colour keeps the right side non-empty. Counts 5, 1, 1, 1 total 8: 2
    // * 5 passes 8 at once, so the cut falls after the first colour. Counts 1, 1, 1, 5 never reach
    // half within the loop, and the cut leaves the last colour alone.
    for (size_t i = box.Begin; i + 1 < box.End; ++i) {
      seen += Colors[i].second;
      cut = i + 1;
      if (2 * seen >= total) break;
    }
    boxes[pick] = TBox{box.Begin, cut};
    boxes.push_back(TBox{cut, box.End});
  }
  std::vector<TColor> palette;
  for (const TBox& box : boxes) {
    uint64_t sum[3] = {0, 0, 0};
    uint64_t weight = 0;
    for (size_t i = box.Begin; i < box.End; ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += static_cast<uint64_t>(Channel(Colors[i].first, c)) * Colors[i].second;
      weight += Colors[i].second;
    }
    // Adding half the weight rounds to nearest: 3 pixels of 10 and 1 of 13 sum to 43, and (43 + 2)
    // / 4 gives 11.
    const auto mean = [&](int c) { return static_cast<uint8_t>((sum[c] + weight / 2) / weight); };
    palette.push_back(TColor{mean(0), mean(1), mean(2)});
  }
  std::sort(palette.begin(), palette.end(), [](TColor a, TColor b) { return Key(a) < Key(b); });
  return palette;
}

int SquaredDistance(TColor A, TColor B) {
  const int r = A.R - B.R, g = A.G - B.G, b = A.B - B.B;
  return r * r + g * g + b * b;
}

}  // namespace

uint16_t BitCountOf(TEntryFormat Format) {
  switch (Format) {
    case TEntryFormat::Palette1:
      return 1;
    case TEntryFormat::Palette4:
      return 4;
    case TEntryFormat::Palette8:
      return 8;
    default:
      return 32;
  }
}

std::vector<TColor> PaletteFor(const TPicture& Picture, uint16_t BitCount) {
  if (BitCount == 1) return {Black, White};
  if (BitCount == 4) return std::vector<TColor>(std::begin(StandardColors), std::end(StandardColors));
  std::unordered_map<uint32_t, uint64_t> counts;
  for (size_t i = 0; i < Picture.Pixels.size(); ++i)
    if (Shows(Picture, i) && Key(ColorOf(Picture.Pixels[i])) != 0) ++counts[Key(ColorOf(Picture.Pixels[i]))];
  std::vector<std::pair<uint32_t, uint64_t>> colors(counts.begin(), counts.end());
  // The hash map's order is unspecified; sorting makes the palette depend on the picture alone.
  std::sort(colors.begin(), colors.end());
  // With 8 bits there is room for 255 colours beside black: 255 are kept exactly, 256 go through
  // the median cut.
  const size_t room = (size_t{1} << BitCount) - 1;  // colour 0 is black
  std::vector<TColor> palette{Black};
  if (colors.size() <= room) {
    for (const auto& c : colors) palette.push_back(ColorOfKey(c.first));
  } else {
    const std::vector<TColor> cut = MedianCut(std::move(colors), room);
    palette.insert(palette.end(), cut.begin(), cut.end());
  }
  return palette;
}

std::unique_ptr<IEntryImage> PaletteImage(const TPicture& Picture, uint16_t BitCount,
                                          const std::vector<TColor>& Palette) {
  if (Palette.empty()) throw EListError();
  const size_t count = Picture.Pixels.size();
  // Every pixel starts as masked colour 0, the transparent pixel, so the loop below can simply
  // skip transparent ones.
  std::vector<uint8_t> indexes(count, 0);
  std::vector<uint8_t> masked(count, 1);
  // Pictures repeat their colours: each is matched once. A masked pixel
  // of colour 0 is transparent, so XOR pixels match among the others.
  std::unordered_map<uint32_t, uint8_t> nearest[2];
  const auto match = [&](TColor C, bool IsXor) {
    // XOR and opaque pixels need separate caches because the same colour can match differently:
    // opaque black takes index 0, XOR black an index from 1 up. A palette of one colour leaves no
    // choice, so both then start at 0.
    const size_t first = IsXor && Palette.size() > 1 ? 1 : 0;
    std::unordered_map<uint32_t, uint8_t>& known = nearest[first];
    const auto found = known.find(Key(C));
    if (found != known.end()) return found->second;
    size_t best = first;
    for (size_t p = first + 1; p < Palette.size(); ++p)
      if (SquaredDistance(C, Palette[p]) < SquaredDistance(C, Palette[best])) best = p;
    known.emplace(Key(C), static_cast<uint8_t>(best));
    // The cast gives both returns the same type, which the lambda's deduced return type requires.
    // An index fits as long as the palette has at most 256 colours.
    return static_cast<uint8_t>(best);
  };
  for (size_t i = 0; i < count; ++i) {
    const bool isXor = i < Picture.Xor.size() && Picture.Xor[i] != 0;
    // XOR is tested before alpha, so an XOR pixel of low alpha is still kept.
    if (!isXor && Picture.Pixels[i].A < PaletteOpaqueAlpha) continue;  // transparent: masked, colour 0
    indexes[i] = match(ColorOf(Picture.Pixels[i]), isXor);
    masked[i] = isXor ? 1 : 0;
  }
  return TBmpImage::FromIndexes(Picture.Width, Picture.Height, BitCount, Palette, indexes, masked);
}

std::unique_ptr<IEntryImage> ImageInFormat(const TPicture& Picture, TEntryFormat Format) {
  switch (Format) {
    case TEntryFormat::Bmp32:
      return TBmpImage::FromPicture(ResolveXor(Picture));
    case TEntryFormat::Png:
      return TPngImage::FromPicture(ResolveXor(Picture));
    default:
      return PaletteImage(Picture, BitCountOf(Format), PaletteFor(Picture, BitCountOf(Format)));
  }
}

bool IsInFormat(const TCursorEntry& Entry, TEntryFormat Format) {
  switch (Format) {
    case TEntryFormat::Png:
      return Entry.Kind() == TImageKind::Png;
    case TEntryFormat::Bmp32:
      // A 32-bit entry that can hold XOR pixels does not count as Bmp32, so converting it is a
      // real change.
      return Entry.Kind() == TImageKind::Direct && Entry.BitCount() == 32 && !Entry.CanHoldXor();
    default:
      return Entry.Kind() == TImageKind::Indexed && Entry.BitCount() == BitCountOf(Format);
  }
}

TReplaceEntryImage::TReplaceEntryImage(TEntryId Entry, std::unique_ptr<TCursorEntry> Replacement)
    : FEntry(Entry), FOther(std::move(Replacement)) {
  // Swap and MemoryBytes use FOther without a check, so null is refused here.
  if (!FOther) throw EListError();
}

TEntryId TReplaceEntryImage::Swap(TCursorData& Document) {
  // Exchanging is its own inverse: the first call puts the replacement in and keeps the old
  // content, the next restores it. Do and Undo must therefore alternate. The entry is looked up by
  // id each time, so no pointer into the document is held.
  Document.EntryById(FEntry).SwapContent(*FOther);
  return FEntry;
}

size_t TReplaceEntryImage::MemoryBytes() const {
  // Measures the content held at the moment, so the figure can change after Do or Undo.
  return sizeof(*this) + sizeof(TCursorEntry) + static_cast<size_t>(FOther->ImageSize());
}

std::unique_ptr<TReplaceEntryImage> ConvertEntryCommand(TCursorData& Document, TEntryId Entry, TEntryFormat Format) {
  const TCursorEntry& entry = Document.EntryById(Entry);
  if (IsInFormat(entry, Format)) return nullptr;
  std::unique_ptr<IEntryImage> image = ImageInFormat(entry.Picture(), Format);
  // An icon's record holds planes and bits per pixel where a cursor's
  // holds its hotspot: they follow the new image.
  const bool icon = Document.Header().ImageType == static_cast<uint16_t>(TImageType::Icon);
  // Read before the call below, because image is moved from among its arguments and their
  // evaluation order is not fixed.
  const uint16_t bitCount = image->BitCount();
  auto replacement = TCursorEntry::FromImage(&Document, std::move(image), icon ? 1 : entry.DirEntry().HotSpotX,
                                             icon ? bitCount : entry.DirEntry().HotSpotY);
  return std::make_unique<TReplaceEntryImage>(Entry, std::move(replacement));
}

}  // namespace tandor
