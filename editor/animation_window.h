// What the animation's side of the window (TAnimationView) asks of the
// window it lies in, apart from the form's own controls.
#pragma once

#include "document/cursor_data.h"
#include "platform/cursors.h"
#include "platform/graphics.h"
#include "render/display_colors.h"

namespace tandor {

class IAnimationWindow {
public:
  // The colour of the window's pictures beyond an entry (a smaller entry's
  // edge, the frame strip's ground).
  static constexpr TColor OutsideColor = clBtnFace;

  // The stroke or tool press under way ends as one step.
  virtual void EndStroke() = 0;
  // Entry shows in the actual-size picture (a step played); the rest of
  // the window stays.
  virtual void ShowInActualSize(const TCursorEntry& Entry) = 0;
  // The entry being edited comes back in the pictures (playing ended).
  virtual void ShowEditedEntry() = 0;
  virtual TBackdrop PictureBackdrop() const = 0;
  // The pointer before a live pointer took its place.
  virtual HCURSOR PointerBefore() const = 0;
  virtual void SetPointerBefore(HCURSOR Pointer) = 0;

protected:
  ~IAnimationWindow() = default;
};

}  // namespace tandor
