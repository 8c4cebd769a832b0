// Pointer images from cursor files, and the current pointer.
#include "platform/cursors.h"

#include <algorithm>
#include <exception>

#include "document/cursor_data.h"
#include "platform/backend.h"

namespace tandor {

namespace {

// The pointer shown for "no pointer" and before any file: the classic side.
constexpr int BlankSide = 32;

}  // namespace

TCursorImage CursorImageFromFile(const std::string& FileName) {
  TCursorData data;
  data.LoadFromFile(FileName);
  const TCursorEntry& entry = data.GetEntry(0);
  const TPicture picture = entry.Picture();
  TCursorImage image;
  image.Width = picture.Width;
  image.Height = picture.Height;
  image.Rgba.assign(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height) * 4, 0);
  for (size_t i = 0; i < picture.Pixels.size(); ++i) {
    const TRgba color = picture.Xor[i] ? XorReplacement(picture.Pixels[i]) : picture.Pixels[i];
    // X pointers are premultiplied, and FLTK hands the image on as it is.
    uint8_t* out = &image.Rgba[i * 4];
    out[0] = Premultiply(color.R, color.A);
    out[1] = Premultiply(color.G, color.A);
    out[2] = Premultiply(color.B, color.A);
    out[3] = color.A;
  }
  const TPoint hot = data.GetHotSpot(0);
  image.HotX = std::clamp<int>(hot.X, 0, picture.Width - 1);
  image.HotY = std::clamp<int>(hot.Y, 0, picture.Height - 1);
  return image;
}

TCursors::TCursors(IBackend& Backend) : FBackend(Backend), FCurrent(&FDefault) {
  FBlank.Width = BlankSide;
  FBlank.Height = BlankSide;
  FBlank.Rgba.assign(static_cast<size_t>(BlankSide) * BlankSide * 4, 0);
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
