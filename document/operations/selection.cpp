/*
 * Copies, clears, pastes and moves rectangles of an entry's pixels, and turns pictures into
 * clipboard PNG data and back. The edits work on a grid taken from the entry and return or fill
 * that grid, leaving the entry as it was until the caller stores the result. Copy and paste go
 * through colours, so a picture can pass between entries of different kinds, while a move carries
 * stored values. Areas are clipped to the grid before their pixels are touched.
 */
#include "document/operations/selection.h"

#include <algorithm>

#include "document/errors.h"
#include "document/formats/png_codec.h"

namespace tandor {

TArea ClipArea(TArea Area, int32_t Width, int32_t Height) {
  // In 64 bits: X + Width may pass the 32-bit range for an area from a
  // careless caller.
  const int64_t left = std::max<int64_t>(Area.X, 0);
  const int64_t top = std::max<int64_t>(Area.Y, 0);
  const int64_t right = std::min<int64_t>(int64_t{Area.X} + Area.Width, Width);
  const int64_t bottom = std::min<int64_t>(int64_t{Area.Y} + Area.Height, Height);
  // Also catches zero and negative sizes. An area at X -3 of width 10 in a grid 32 wide has left 0
  // and right 7, so 7 columns remain.
  if (right <= left || bottom <= top) return TArea{};
  return TArea{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
               static_cast<int32_t>(bottom - top)};
}

TArea AreaBetween(TCell From, TCell To, int32_t Width, int32_t Height) {
  // The cells may come in either order and both are included: 5 and 2 give columns 2 to 5, a width
  // of 4.
  const int64_t left = std::min(From.X, To.X), right = std::max(From.X, To.X);
  const int64_t top = std::min(From.Y, To.Y), bottom = std::max(From.Y, To.Y);
  // Clipped first, so that the size fits in 32 bits.
  const int64_t l = std::max<int64_t>(left, 0), t = std::max<int64_t>(top, 0);
  const int64_t r = std::min<int64_t>(right, int64_t{Width} - 1), b = std::min<int64_t>(bottom, int64_t{Height} - 1);
  if (r < l || b < t) return TArea{};
  return TArea{static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r - l + 1),
               static_cast<int32_t>(b - t + 1)};
}

TPicture CopyArea(const TCursorEntry& Entry, TArea Area) {
  // The copy starts at the clipped corner, so the part of Area outside the entry leaves no blank
  // margin in the result.
  const TArea area = ClipArea(Area, Entry.Width(), Entry.Height());
  if (area.Empty()) return TPicture{};
  const TPicture whole = Entry.Picture();
  TPicture part(area.Width, area.Height);
  for (int32_t y = 0; y < area.Height; ++y)
    for (int32_t x = 0; x < area.Width; ++x) {
      const size_t from = whole.IndexOf(area.X + x, area.Y + y);
      part.At(x, y) = whole.Pixels[from];
      // A picture without XOR pixels may have an empty Xor list, which must not be indexed.
      part.Xor[part.IndexOf(x, y)] = whole.Xor.empty() ? 0 : whole.Xor[from];
    }
  return part;
}

TPixelValue PastedValue(const TCursorEntry& Entry, TRgba Color, bool IsXor) {
  if (!IsXor) return Entry.ValueFor(Color, TPaintMode::Opaque);
  if (Entry.CanHoldXor()) return Entry.ValueFor(Color, TPaintMode::Masked);
  return Entry.ValueFor(XorReplacement(Color), TPaintMode::Opaque);
}

TPixelGrid WithAreaCleared(const TCursorEntry& Entry, TArea Area) {
  TPixelGrid grid = GridOf(Entry);
  const TArea area = ClipArea(Area, grid.Width, grid.Height);
  const TPixelValue transparent = Entry.ValueFor(TRgba{}, TPaintMode::Opaque);
  for (int32_t y = area.Y; y < area.Y + area.Height; ++y)
    for (int32_t x = area.X; x < area.X + area.Width; ++x) grid.At(x, y) = transparent;
  return grid;
}

void PastePicture(TPixelGrid& Grid, const TCursorEntry& Entry, const TPicture& Picture, TCell At) {
  // The part of the picture that lands inside the grid, in grid cells.
  const TArea area = ClipArea(TArea{At.X, At.Y, Picture.Width, Picture.Height}, Grid.Width, Grid.Height);
  for (int32_t y = area.Y; y < area.Y + area.Height; ++y)
    for (int32_t x = area.X; x < area.X + area.Width; ++x) {
      // Within the picture: the clipped area lies inside both.
      const size_t from = Picture.IndexOf(x - At.X, y - At.Y);
      const bool isXor = from < Picture.Xor.size() && Picture.Xor[from] != 0;
      // Values replace what is there without blending, so a transparent picture pixel erases the
      // cell under it.
      Grid.At(x, y) = PastedValue(Entry, Picture.Pixels[from], isXor);
    }
}

TPixelGrid WithPicturePasted(const TCursorEntry& Entry, const TPicture& Picture, TCell At) {
  TPixelGrid grid = GridOf(Entry);
  PastePicture(grid, Entry, Picture, At);
  return grid;
}

TPixelGrid WithAreaMoved(const TCursorEntry& Entry, TArea Area, TCell To) {
  // A separate snapshot, since source and target may overlap: reading from grid would pick up
  // cells already cleared or overwritten.
  const TPixelGrid before = GridOf(Entry);
  TPixelGrid grid = WithAreaCleared(Entry, Area);
  // To is where the clipped corner lands, not Area's own: with Area.X at -3 and To.X at 5, entry
  // column 0 moves to column 5.
  const TArea area = ClipArea(Area, grid.Width, grid.Height);
  // The stored values move as they are: no colour is looked up again, so a
  // move never changes a pixel's colour.
  const int64_t dx = int64_t{To.X} - area.X, dy = int64_t{To.Y} - area.Y;
  for (int32_t y = area.Y; y < area.Y + area.Height; ++y)
    for (int32_t x = area.X; x < area.X + area.Width; ++x) {
      const int64_t nx = x + dx, ny = y + dy;
      // Pixels moved past the edge are dropped; their old cells stay cleared.
      if (nx < 0 || ny < 0 || nx >= grid.Width || ny >= grid.Height) continue;
      grid.At(static_cast<int32_t>(nx), static_cast<int32_t>(ny)) = before.At(x, y);
    }
  return grid;
}

// PNG has no XOR pixels, so they are resolved to plain colours first.
std::vector<uint8_t> ClipboardPng(const TPicture& Picture) { return EncodePng(ResolveXor(Picture)); }

TPicture PictureFromClipboardPng(const uint8_t* Bytes, size_t Size) {
  try {
    return DecodePng(Bytes, Size, MaxClipboardSide, 0);
  } catch (const EImageError& error) {
    // Keeps the decoder's reason but changes the type, so callers can handle bad clipboard data as
    // a clipboard error. Other exceptions pass through.
    throw EClipboardError(error.Reason());
  }
}

}  // namespace tandor
