// Pointers from plain images, and the current pointer.
#include "platform/cursors.h"

#include "platform/backend.h"

namespace tandor {

namespace {

// The pointer shown for "no pointer" and before any file: the classic side.
constexpr int BlankSide = 32;

}  // namespace

TCursors::TCursors(IBackend& Backend) : FBackend(Backend), FCurrent(&FDefault) {
  FBlank.Width = BlankSide;
  FBlank.Height = BlankSide;
  FBlank.Rgba.assign(static_cast<size_t>(BlankSide) * BlankSide * 4, 0);
}

HCURSOR TCursors::CreateCursor(TCursorImage Image) {
  auto image = std::make_unique<TCursorImage>(std::move(Image));
  HCURSOR handle = image.get();
  FLoaded.emplace(handle, std::move(image));
  return handle;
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
