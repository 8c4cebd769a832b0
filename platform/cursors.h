// Mouse pointers: making one from a plain image, making a pointer current,
// destroying it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "base/cursor_image.h"

namespace tandor {

class IBackend;

// A cursor handle; nullptr is none.
using HCURSOR = const TCursorImage*;

class TCursors {
public:
  explicit TCursors(IBackend& Backend);
  // A pointer showing Image, kept until DestroyCursor.
  HCURSOR CreateCursor(TCursorImage Image);
  // Makes Cursor the pointer and returns the previous one. nullptr shows no
  // pointer at all (a fully transparent image, BlankImage()); the default
  // cursor shows the window system's own pointer (ShowPointer(nullptr)).
  HCURSOR SetCursor(HCURSOR Cursor);
  // Frees a cursor that CreateCursor gave; false for any other. A
  // cursor that is current is replaced by the default one first.
  bool DestroyCursor(HCURSOR Cursor);
  HCURSOR Current() const { return FCurrent; }
  // The window system's own pointer (the one current at start).
  HCURSOR DefaultCursor() const { return &FDefault; }
  // What the backend is given to show no pointer.
  const TCursorImage& BlankImage() const { return FBlank; }

private:
  IBackend& FBackend;
  TCursorImage FDefault;
  TCursorImage FBlank;
  HCURSOR FCurrent;
  std::map<HCURSOR, std::unique_ptr<TCursorImage>> FLoaded;
};

}  // namespace tandor
