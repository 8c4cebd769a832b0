// Mouse pointer images: loading a one-entry cursor file as a pointer,
// making a pointer current, destroying it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tandor {

class IBackend;

// A pointer image: 8-bit premultiplied RGBA, rows top first, as X pointers
// hold it.
struct TCursorImage {
  int Width = 0;
  int Height = 0;
  int HotX = 0;  // clamped into the image
  int HotY = 0;
  std::vector<uint8_t> Rgba;
};

// Builds the pointer image of entry 0 of a cursor file, at the entry's own
// size, from the entry's picture: its RGBA pixels as they are, XOR pixels
// shown by a visible approximation. Raises the document's errors.
TCursorImage CursorImageFromFile(const std::string& FileName);

// A cursor handle; nullptr is none.
using HCURSOR = const TCursorImage*;

class TCursors {
public:
  explicit TCursors(IBackend& Backend);
  // The pointer of a one-entry cursor file, or nullptr when it cannot be
  // read as one.
  HCURSOR LoadCursorFromFileA(const std::string& FileName);
  // Makes Cursor the pointer and returns the previous one. nullptr shows no
  // pointer at all (a fully transparent image, BlankImage()); the default
  // cursor shows the window system's own pointer (ShowPointer(nullptr)).
  HCURSOR SetCursor(HCURSOR Cursor);
  // Frees a cursor that LoadCursorFromFileA gave; false for any other. A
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
