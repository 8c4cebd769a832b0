/*
 * Holds the zero-initialised buffers that both conversions overwrite.
 */
#include "image_buffers.h"

namespace bmpico {

TBitmapHeader BitmapHeader{};
TIconHeader IconHeader{};
TPixelBits PixelBits{};
TMaskBits MaskBits{};

}  // namespace bmpico
