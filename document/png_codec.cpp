#include "png_codec.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <string>

#include "errors.h"

namespace tandor {

static_assert(sizeof(TRgba) == 4, "TRgba must be 4 packed bytes, the layout libpng writes");

bool StartsWithPngSignature(const uint8_t* Bytes, size_t Size) {
  return Size >= sizeof PngSignature && std::memcmp(Bytes, PngSignature, sizeof PngSignature) == 0;
}

namespace {

// Frees libpng's reader state on every way out.
struct PngImage {
  png_image Image;
  PngImage() {
    std::memset(&Image, 0, sizeof Image);
    Image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&Image); }
};

}  // namespace

TPicture DecodePng(const uint8_t* Bytes, size_t Size, int32_t MaxSide, int EntryNumber) {
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.Image, Bytes, Size))
    throw EImageError(EntryNumber, std::string("its PNG stream cannot be read (") + png.Image.message + ")");
  const png_uint_32 width = png.Image.width;
  const png_uint_32 height = png.Image.height;
  // The header is checked before the pixels are allocated: a stream may
  // claim sides of up to 2^31 - 1.
  if (width < 1 || height < 1 || width > static_cast<png_uint_32>(MaxSide) ||
      height > static_cast<png_uint_32>(MaxSide))
    throw EImageError(EntryNumber, "its PNG image is " + std::to_string(width) + " x " + std::to_string(height) +
                                       " pixels; sides of 1 to " + std::to_string(MaxSide) + " are supported");
  png.Image.format = PNG_FORMAT_RGBA;
  TPicture picture(static_cast<int32_t>(width), static_cast<int32_t>(height));
  if (!png_image_finish_read(&png.Image, nullptr, picture.Pixels.data(), 0, nullptr))
    throw EImageError(EntryNumber, std::string("its PNG stream is damaged (") + png.Image.message + ")");
  return picture;
}

// Pictures below this many pixels (2^30 bytes of RGBA) are encoded against
// libpng's size bound.
constexpr size_t MaxBoundedPixels = size_t{1} << 28;

std::vector<uint8_t> EncodePng(const TPicture& Picture) {
  PngImage png;
  png.Image.width = static_cast<png_uint_32>(Picture.Width);
  png.Image.height = static_cast<png_uint_32>(Picture.Height);
  png.Image.format = PNG_FORMAT_RGBA;
  // The buffer starts at libpng's bound for the image (the raw pixels plus
  // the stream's overhead), so that the pixels are compressed once: asking
  // for the size first compresses them twice, and compressing is most of the
  // cost. It is left uninitialised: only the pages the stream fills are ever
  // touched. The bound is valid only below 2^30 bytes of pixels (png.h,
  // parts of it are 32-bit); a larger picture asks first.
  png_alloc_size_t size = 0;
  if (Picture.Pixels.size() < MaxBoundedPixels)
    size = PNG_IMAGE_PNG_SIZE_MAX(png.Image);
  else if (!png_image_write_to_memory(&png.Image, nullptr, &size, 0, Picture.Pixels.data(), 0, nullptr))
    throw EWriteError();
  const std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
  if (!png_image_write_to_memory(&png.Image, buffer.get(), &size, 0, Picture.Pixels.data(), 0, nullptr))
    throw EWriteError();
  std::vector<uint8_t> bytes(buffer.get(), buffer.get() + size);
  return bytes;
}

}  // namespace tandor
