/* The floor for the thumbnailer benchmark: the least a thumbnailer must do.
 * Starts, reads the 256 x 256 RGBA pixels of the expected thumbnail as raw
 * bytes (no format, no checks) and writes them as a PNG with libpng's
 * simplified API, the encoder the thumbnailer uses, at its default settings.
 *
 *   floor PIXELS.rgba OUT.png */
#include <png.h>
#include <stdio.h>
#include <string.h>

enum { Side = 256 };

int main(int argc, char** argv) {
  static unsigned char pixels[Side * Side * 4];
  png_image image;
  FILE* in;
  if (argc != 3 || (in = fopen(argv[1], "rb")) == NULL) return 2;
  if (fread(pixels, 1, sizeof pixels, in) != sizeof pixels) return 2;
  fclose(in);
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = Side;
  image.height = Side;
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, argv[2], 0, pixels, 0, NULL) ? 0 : 1;
}
