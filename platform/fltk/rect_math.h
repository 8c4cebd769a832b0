// Small helpers on TRect (right and bottom exclusive).
#pragma once

#include <algorithm>

#include "platform/graphics.h"

namespace tandor {

// Rectangles that are apart or merely touch give TRect{}, not one with crossed edges: {0, 0, 10,
// 10} and {10, 0, 20, 10} share no pixel.
inline TRect Intersect(const TRect& A, const TRect& B) {
  TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  return r.Empty() ? TRect{} : r;
}

// An empty side is skipped, so TRect{} can start a running union without stretching the result to
// the origin.
inline TRect Unite(const TRect& A, const TRect& B) {
  if (A.Empty()) return B;
  if (B.Empty()) return A;
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
          std::max(A.Bottom, B.Bottom)};
}

inline TRect Offset(const TRect& R, int Dx, int Dy) {
  return {R.Left + Dx, R.Top + Dy, R.Right + Dx, R.Bottom + Dy};
}

inline bool SameRect(const TRect& A, const TRect& B) {
  return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

}  // namespace tandor
