/*
 * Makes entries of new side lengths and finds their place in the list, and builds or parses whole
 * lists of sides. AddSizeCommand joins the two halves: EntryOfSide scales the picture and hotspot
 * and stores them in a kind suited to the source, while PlaceForSide picks the entry to follow.
 * The document itself changes only when the returned command is done. Requested sides pass through
 * CheckSide, so one upper limit, MaxEntrySide, holds throughout.
 */
#include "document/operations/entry_sizes.h"

#include <algorithm>

#include "document/bitmap_layout.h"
#include "document/errors.h"
#include "document/operations/entry_convert.h"
#include "document/operations/scale.h"
#include "document/formats/png_image.h"
#include "document/reading.h"

namespace tandor {

namespace {

// Coordinate C of a picture Size wide, moved to one NewSize wide: the
// position scaled, rounded to the nearest, kept inside.
uint16_t ScaledCoordinate(uint16_t C, int32_t Size, int32_t NewSize) {
  // Doubling both terms rounds to nearest in whole numbers: 5 of 32 moved to 48 is (480 + 32) / 64
  // = 8. The clamp matters at the far edge: 31 of 32 moved to 16 gives 1024 / 64 = 16, which is
  // kept at 15. Size must be above 0.
  const int64_t scaled = (2 * int64_t{C} * NewSize + Size) / (2 * int64_t{Size});
  return static_cast<uint16_t>(std::clamp<int64_t>(scaled, 0, NewSize - 1));
}

// Picture scaled to Side x Side, XOR pixels apart: they are left out of the
// average (transparent), then each target pixel whose nearest source pixel
// is XOR takes that pixel, XOR.
TPicture ScaledWithXor(const TPicture& Source, int32_t Side) {
  TPicture plain = Source;
  bool anyXor = false;
  for (size_t i = 0; i < plain.Xor.size(); ++i)
    if (plain.Xor[i] != 0) {
      // Cleared in the copy only; Source keeps the colours that are read back below.
      plain.Pixels[i] = TRgba{};
      anyXor = true;
    }
  TPicture result = ScalePicture(plain, Side, Side, TScaleRule::Averaged);
  result.Xor.assign(result.Pixels.size(), 0);
  if (!anyXor) return result;
  for (int32_t y = 0; y < Side; ++y) {
    // The source row under the target row's centre: from 32 rows to 16, row 0 reads row 1 and row
    // 15 reads row 31. As 2 * y + 1 is less than 2 * Side, the result stays below Source.Height.
    const int32_t sy = static_cast<int32_t>((2 * int64_t{y} + 1) * Source.Height / (2 * int64_t{Side}));
    for (int32_t x = 0; x < Side; ++x) {
      const int32_t sx = static_cast<int32_t>((2 * int64_t{x} + 1) * Source.Width / (2 * int64_t{Side}));
      if (!Source.IsXor(sx, sy)) continue;
      result.At(x, y) = Source.At(sx, sy);
      result.Xor[result.IndexOf(x, y)] = 1;
    }
  }
  return result;
}

void CheckSide(int32_t Side) {
  if (Side < 1 || Side > MaxEntrySide)
    throw EInputRefused("a side of " + std::to_string(Side) + " pixels cannot be made; sides of 1 to " +
                        std::to_string(MaxEntrySide) + " are supported");
}

// An entry that is not square counts by its longer side, both when choosing a source and when
// ordering.
int32_t SideOf(const TCursorEntry& Entry) { return std::max(Entry.Width(), Entry.Height()); }

}  // namespace

// Among sides 16, 32 and 48, a request for 24 picks 32, and one for 64 picks 48. Both comparisons
// are strict, so the first of equal entries stays.
int32_t SourceForSide(const TCursorData& Document, int32_t Side) {
  int32_t best = -1;
  for (int32_t i = 0; i < Document.Count(); ++i) {
    const int32_t side = SideOf(Document.GetEntry(i));
    if (best < 0) {
      best = i;
      continue;
    }
    const int32_t bestSide = SideOf(Document.GetEntry(best));
    // Prefer the smallest side at least Side; among smaller ones, the largest.
    const bool better = side >= Side ? (bestSide < Side || side < bestSide) : (bestSide < Side && side > bestSide);
    if (better) best = i;
  }
  return best;
}

std::unique_ptr<TCursorEntry> EntryOfSide(const TCursorEntry& Source, int32_t Side, TNewSizeFill Fill) {
  CheckSide(Side);
  const TPicture source = Source.Picture();
  TPicture picture = Fill == TNewSizeFill::Blank ? TPicture(Side, Side) : ScaledWithXor(source, Side);
  std::unique_ptr<IEntryImage> image;
  // Only this branch can keep the XOR flags of ScaledWithXor; the others go through ImageInFormat,
  // which resolves them. The source's own palette is reused rather than a new one chosen, so the
  // entry keeps its colours and their indexes.
  if (Source.Kind() == TImageKind::Indexed) {
    std::vector<TColor> palette;
    for (int32_t i = 0; i < Source.Colors(); ++i) palette.push_back(Source.PaletteColor(i));
    image = PaletteImage(picture, Source.BitCount(), palette);
  } else if (Source.Kind() == TImageKind::Png && Side == MaxEntrySide) {
    image = ImageInFormat(picture, TEntryFormat::Png);
  } else {
    image = ImageInFormat(picture, TEntryFormat::Bmp32);
  }
  const TCursorDirEntry& record = Source.DirEntry();
  // Each axis scales by its own source length, because a source that is not square is stretched to
  // Side both ways.
  return TCursorEntry::FromImage(Source.Owner(), std::move(image),
                                 ScaledCoordinate(record.HotSpotX, Source.Width(), Side),
                                 ScaledCoordinate(record.HotSpotY, Source.Height(), Side));
}

TEntryId PlaceForSide(const TCursorData& Document, int32_t Side, TEntryId After) {
  // Both flags stay true for an empty list, a single entry or equal sides, and the list then
  // counts as rising.
  bool rising = true;
  bool falling = true;
  for (int32_t i = 1; i < Document.Count(); ++i) {
    const int32_t before = SideOf(Document.GetEntry(i - 1));
    const int32_t here = SideOf(Document.GetEntry(i));
    rising = rising && before <= here;
    falling = falling && before >= here;
  }
  if (!rising && !falling) return After;
  // The new entry follows every entry that comes before it in that order.
  TEntryId place = 0;
  for (int32_t i = 0; i < Document.Count(); ++i) {
    const int32_t side = SideOf(Document.GetEntry(i));
    // The last match wins. In 16, 32, 48 a new 32 goes after the existing 32; in 48, 32, 16 a new
    // 40 goes after 48. With no match place stays 0, the front.
    if (rising ? side <= Side : side >= Side) place = Document.GetEntry(i).Id();
  }
  return place;
}

std::unique_ptr<TInsertEntry> AddSizeCommand(const TCursorData& Document, TEntryId Source, int32_t Side,
                                             TNewSizeFill Fill) {
  const int32_t index = Document.IndexOf(Source);
  if (index < 0) throw EListError();
  return std::make_unique<TInsertEntry>(EntryOfSide(Document.GetEntry(index), Side, Fill),
                                        PlaceForSide(Document, Side, Source));
}

std::unique_ptr<TCursorData> NewCursorOfSides(const std::vector<int32_t>& Sides, uint16_t BitCount) {
  if (Sides.empty()) throw EInputRefused("no size given");
  for (size_t i = 0; i < Sides.size(); ++i) {
    CheckSide(Sides[i]);
    // Searches only the sides before i, so a side never matches itself.
    if (std::find(Sides.begin(), Sides.begin() + static_cast<std::ptrdiff_t>(i), Sides[i]) !=
        Sides.begin() + static_cast<std::ptrdiff_t>(i))
      throw EInputRefused("the size " + std::to_string(Sides[i]) + " is given twice");
  }
  auto document = std::make_unique<TCursorData>();
  document->SetImageType(TImageType::Cursor);
  for (const int32_t side : Sides) document->AddEntry(TCursorEntry::Blank(document.get(), side, BitCount));
  return document;
}

std::vector<int32_t> ParseSideList(const std::string& Text) {
  std::vector<int32_t> sides;
  size_t start = 0;
  while (true) {
    const size_t comma = Text.find(',', start);
    // An empty text or a trailing comma yields an empty item, which is refused below. Start may
    // equal the text's length here, which substr accepts.
    const std::string item = Text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // At most three digits: anything longer is outside 1..256 anyway, and
    // this keeps the number from overflowing.
    if (item.empty() || item.size() > 3 ||
        !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
      throw EInputRefused("'" + item.substr(0, 16) + "' is not a size; give sides of 1 to " +
                          std::to_string(MaxEntrySide) + " separated by commas, as in 24,32,48");
    sides.push_back(std::stoi(item));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Runs once every item has parsed, so "300,x" is refused for the x, not the 300. Repeats are
  // compared as numbers: "16,016" is a repeat.
  for (size_t i = 0; i < sides.size(); ++i) {
    CheckSide(sides[i]);
    for (size_t j = 0; j < i; ++j)
      if (sides[j] == sides[i]) throw EInputRefused("the size " + std::to_string(sides[i]) + " is given twice");
  }
  return sides;
}

}  // namespace tandor
