// The parts of the window that the animation's side of it
// (TAnimationView) works with, handed to it by the window: the form it
// lies in, the actual-size picture its steps play in, the backdrop and
// pointer the window keeps, and the window's answers to what the view
// needs done (as a control's events).
#pragma once

#include <functional>

#include "platform/controls.h"
#include "platform/cursors.h"
#include "platform/form.h"
#include "platform/graphics.h"
#include "render/display_colors.h"

namespace tandor {

// The colour of the window's pictures beyond an entry (a smaller entry's
// edge, the frame strip's ground).
constexpr TColor PictureOutsideColor = clBtnFace;

struct TAnimationWindow {
  TForm& Form;
  TImage& ActualSize;
  // Read at each drawing.
  const TBackdrop& Backdrop;
  // The pointer before a live pointer took its place, restored after it.
  HCURSOR& PointerBefore;
  // The stroke or tool press under way ends as one step.
  std::function<void()> EndStroke;
  // The entry being edited comes back in the pictures (playing ended).
  std::function<void()> ShowEditedEntry;
};

}  // namespace tandor
