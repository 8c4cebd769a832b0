// Scaling a picture to other sizes, for the nominal sizes a cursor is asked
// for.
#pragma once

#include <cstdint>

#include "document/picture.h"

namespace tandor {

// Picture scaled to NewWidth x NewHeight (each at least 1). When both
// factors are whole numbers (up or down) each pixel takes the nearest source
// pixel, so that pixel art stays crisp; otherwise each pixel is the
// area-weighted average of the source pixels it covers, in premultiplied
// space so that transparent pixels lend no colour. XOR flags are dropped
// (resolve them first).
TPicture ScalePicture(const TPicture& Picture, int32_t NewWidth, int32_t NewHeight);

}  // namespace tandor
