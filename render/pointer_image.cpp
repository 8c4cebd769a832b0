/*
 * Copies an entry's picture into an RGBA image of four bytes a pixel, settling XOR pixels and
 * alpha on the way, then adds the hotspot; loading from a file ends in the same conversion.
 */
#include "render/pointer_image.h"

#include <algorithm>

#include "document/picture.h"

namespace tandor {

TCursorImage PointerImageOf(const TCursorData& Data, int32_t Index) {
  const TCursorEntry& entry = Data.GetEntry(Index);
  const TPicture picture = entry.Picture();
  TCursorImage image;
  image.Width = picture.Width;
  image.Height = picture.Height;
  image.Rgba.assign(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height) * 4, 0);
  for (size_t i = 0; i < picture.Pixels.size(); ++i) {
    // Xor runs parallel to Pixels. The replacement is chosen first, so that its own alpha scales
    // the channels below.
    const TRgba color = picture.Xor[i] ? XorReplacement(picture.Pixels[i]) : picture.Pixels[i];
    // X pointers are premultiplied, and FLTK hands the image on as it is.
    uint8_t* out = &image.Rgba[i * 4];
    out[0] = Premultiply(color.R, color.A);
    out[1] = Premultiply(color.G, color.A);
    out[2] = Premultiply(color.B, color.A);
    out[3] = color.A;
  }
  const TPoint hot = Data.GetHotSpot(Index);
  // The bounds need a picture of at least 1 x 1. In one 32 wide, a hotspot at 40 becomes 31.
  image.HotX = std::clamp<int>(hot.X, 0, picture.Width - 1);
  image.HotY = std::clamp<int>(hot.Y, 0, picture.Height - 1);
  return image;
}

TCursorImage CursorImageFromFile(const std::string& FileName) {
  TCursorData data;
  data.LoadFromFile(FileName);
  return PointerImageOf(data, 0);
}

}  // namespace tandor
