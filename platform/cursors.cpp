// Pointer images from cursor files, and the current pointer.
#include "platform/cursors.h"

#include <algorithm>
#include <exception>

#include "document/cursor_data.h"
#include "platform/backend.h"

namespace tandor {

namespace {

constexpr int PointerSide = 32;

// Mask bit and colour index of pixel (X, Y) of an entry (rows stored bottom
// first, indices packed from the high bits); false when the entry does not
// have the pixel.
bool ReadEntryPixel(const TCursorEntry& Entry, int X, int Y, bool& Masked, int& Index) {
  const unsigned bits = Entry.BitmapHeader().biBitCount;
  if (!TCursorEntry::IsSupportedBitCount(static_cast<uint16_t>(bits))) return false;
  const int width = Entry.DirEntry().Width;
  const int height = Entry.DirEntry().Height;
  if (X < 0 || Y < 0 || X >= width || Y >= height) return false;
  const size_t p = static_cast<size_t>(height - 1 - Y) * static_cast<size_t>(width) + static_cast<size_t>(X);
  const size_t q = p * bits;
  const std::vector<uint8_t>& andBits = Entry.AndBits();
  const std::vector<uint8_t>& xorBits = Entry.XorBits();
  if (p / 8 >= andBits.size() || q / 8 >= xorBits.size()) return false;
  Masked = (andBits[p / 8] >> (7 - p % 8)) & 1;
  const unsigned shift = 8 - bits - static_cast<unsigned>(q % 8);
  Index = (xorBits[q / 8] >> shift) & ((1u << bits) - 1);
  return true;
}

}  // namespace

TCursorImage CursorImageFromFile(const std::string& FileName) {
  TCursorData data;
  data.LoadFromFile(FileName);
  const TCursorEntry& entry = data.GetEntry(0);
  TCursorImage image;
  image.Width = PointerSide;
  image.Height = PointerSide;
  image.Rgba.assign(static_cast<size_t>(PointerSide) * PointerSide * 4, 0);
  for (int y = 0; y < PointerSide; ++y) {
    for (int x = 0; x < PointerSide; ++x) {
      bool masked = true;
      int index = 0;
      if (!ReadEntryPixel(entry, x, y, masked, index)) continue;  // transparent
      if (masked && index == 0) continue;                           // transparent
      TColor color = entry.PaletteColor(index);
      if (masked) {
        // The screen combined with the colour by exclusive-or: shown as the
        // colour inverted, which stands out on a light background.
        color = TColor{static_cast<uint8_t>(255 - color.R), static_cast<uint8_t>(255 - color.G),
                       static_cast<uint8_t>(255 - color.B)};
      }
      uint8_t* out = &image.Rgba[(static_cast<size_t>(y) * PointerSide + x) * 4];
      out[0] = color.R;
      out[1] = color.G;
      out[2] = color.B;
      out[3] = 255;
    }
  }
  const TPoint hot = data.GetHotSpot(0);
  image.HotX = std::clamp<int>(hot.X, 0, PointerSide - 1);
  image.HotY = std::clamp<int>(hot.Y, 0, PointerSide - 1);
  return image;
}

TCursors::TCursors(IBackend& Backend) : FBackend(Backend), FCurrent(&FDefault) {
  FBlank.Width = PointerSide;
  FBlank.Height = PointerSide;
  FBlank.Rgba.assign(static_cast<size_t>(PointerSide) * PointerSide * 4, 0);
}

HCURSOR TCursors::LoadCursorFromFileA(const std::string& FileName) {
  try {
    auto image = std::make_unique<TCursorImage>(CursorImageFromFile(FileName));
    HCURSOR handle = image.get();
    FLoaded.emplace(handle, std::move(image));
    return handle;
  } catch (const std::exception&) {
    return nullptr;
  }
}

HCURSOR TCursors::SetCursor(HCURSOR Cursor) {
  const HCURSOR previous = FCurrent;
  // A handle this object did not give out shows no pointer.
  if (Cursor != nullptr && Cursor != &FDefault && FLoaded.count(Cursor) == 0) Cursor = nullptr;
  FCurrent = Cursor;
  if (Cursor == &FDefault)
    FBackend.ShowPointer(nullptr);
  else if (Cursor == nullptr)
    FBackend.ShowPointer(&FBlank);
  else
    FBackend.ShowPointer(Cursor);
  return previous;
}

bool TCursors::DestroyCursor(HCURSOR Cursor) {
  auto it = FLoaded.find(Cursor);
  if (it == FLoaded.end()) return false;
  if (FCurrent == Cursor) SetCursor(&FDefault);
  FLoaded.erase(it);
  return true;
}

}  // namespace tandor
