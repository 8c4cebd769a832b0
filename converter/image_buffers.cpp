/*
 * Defines the image buffers, zero-filled before any conversion runs.
 */
#include "image_buffers.h"

TBitmapHeader BitmapHeader{};
TIconHeader IconHeader{};
TPixelBits PixelBits{};
TMaskBits MaskBits{};
