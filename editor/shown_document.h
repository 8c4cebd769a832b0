// The cursor document the window shows: one it owns (a .cur or .ico file,
// a new cursor), or a frame of an animation, which the animation owns.
#pragma once

#include <memory>

#include "document/cursor_data.h"

namespace tandor {

class TShownDocument {
public:
  // Owns Document from now on.
  TShownDocument& operator=(std::unique_ptr<TCursorData> Document) {
    FOwned = std::move(Document);
    FShown = FOwned.get();
    return *this;
  }
  // Shows Frame, owned elsewhere and kept alive while it is shown.
  void Borrow(TCursorData& Frame) {
    FOwned.reset();
    FShown = &Frame;
  }
  // Gives Document up to an owner that keeps it alive while it is shown
  // (an animation taking it as a frame); null when it was borrowed.
  std::unique_ptr<TCursorData> Release() { return std::move(FOwned); }
  void reset() {
    FOwned.reset();
    FShown = nullptr;
  }
  TCursorData* get() const { return FShown; }
  TCursorData* operator->() const { return FShown; }
  TCursorData& operator*() const { return *FShown; }
  explicit operator bool() const { return FShown != nullptr; }

private:
  std::unique_ptr<TCursorData> FOwned;
  TCursorData* FShown = nullptr;
};

}  // namespace tandor
