/* Writes a 630-byte 32x32 16-colour bitmap with a fixed pattern to the path
 * given, as input for the converter benchmark. */
#include <stdio.h>
#include <string.h>

static void put16(unsigned char* p, unsigned v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
}
static void put32(unsigned char* p, unsigned v) {
  put16(p, v & 0xFFFF);
  put16(p + 2, v >> 16);
}

int main(int argc, char** argv) {
  unsigned char b[630];
  memset(b, 0, sizeof b);
  if (argc != 2) {
    fprintf(stderr, "usage: make_bitmap OUT.bmp\n");
    return 2;
  }
  b[0] = 'B';
  b[1] = 'M';
  put32(b + 2, 630);
  put32(b + 10, 118);
  put32(b + 14, 40);
  put32(b + 18, 32);
  put32(b + 22, 32);
  put16(b + 26, 1);
  put16(b + 28, 4);
  put32(b + 34, 512);
  put32(b + 46, 16);
  for (int i = 0; i < 16; ++i) { /* a 16-colour palette: blue, green, red, 0 */
    b[54 + 4 * i + 0] = (unsigned char)(i * 17);
    b[54 + 4 * i + 1] = (unsigned char)(255 - i * 17);
    b[54 + 4 * i + 2] = (unsigned char)((i * 53) & 0xFF);
  }
  for (int y = 0; y < 32; ++y) /* a disc of colour 12 on rings of 1..11 */
    for (int x = 0; x < 32; ++x) {
      int dx = x - 16, dy = y - 16, d = dx * dx + dy * dy;
      unsigned idx = d < 100 ? 12 : (unsigned)(1 + (d / 40) % 11);
      unsigned char* p = b + 118 + (31 - y) * 16 + x / 2;
      *p = x % 2 == 0 ? (unsigned char)((*p & 0x0F) | (idx << 4)) : (unsigned char)((*p & 0xF0) | idx);
    }
  FILE* f = fopen(argv[1], "wb");
  if (!f || fwrite(b, 1, sizeof b, f) != sizeof b || fclose(f) != 0) {
    perror(argv[1]);
    return 1;
  }
  return 0;
}
