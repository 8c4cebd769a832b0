/*
 * Loads and stores RGB pictures as a text header followed by three bytes a pixel. Reading takes
 * the header number by number, checks it, then fetches the pixels in one block, where Pixel looks
 * them up.
 */
#include "tests/e2e/ppm_image.h"

#include <fstream>
#include <stdexcept>

namespace tandor::e2e {

namespace {

constexpr int MaxSide = 16384;

// The next header number, skipping blanks and comments.
int HeaderNumber(std::istream& In) {
  // Peeking leaves the first digit in the stream for the extraction below.
  for (;;) {
    const int c = In.peek();
    if (c == '#') {
      std::string comment;
      std::getline(In, comment);
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      In.get();
    } else {
      break;
    }
  }
  // At the end of the stream this stays -1, and text that is no number makes it 0; ReadPpm refuses
  // both.
  int value = -1;
  In >> value;
  return value;
}

}  // namespace

uint32_t TPpmImage::Pixel(int X, int Y) const {
  // X and Y must lie inside the picture. With Width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 3
  // = 27.
  const size_t at = (static_cast<size_t>(Y) * Width + X) * 3;
  return (uint32_t{Rgb[at]} << 16) | (uint32_t{Rgb[at + 1]} << 8) | Rgb[at + 2];
}

TPpmImage ReadPpm(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  char magic[2] = {};
  if (!in.read(magic, 2) || magic[0] != 'P' || magic[1] != '6') throw std::runtime_error("not a binary PPM: " + Path);
  TPpmImage image;
  image.Width = HeaderNumber(in);
  image.Height = HeaderNumber(in);
  const int maxval = HeaderNumber(in);
  if (image.Width <= 0 || image.Height <= 0 || image.Width > MaxSide || image.Height > MaxSide || maxval != 255)
    throw std::runtime_error("unsupported PPM header: " + Path);
  in.get();  // the one blank after the header
  image.Rgb.resize(static_cast<size_t>(image.Width) * image.Height * 3);
  if (!in.read(reinterpret_cast<char*>(image.Rgb.data()), static_cast<std::streamsize>(image.Rgb.size())))
    throw std::runtime_error("PPM too short: " + Path);
  return image;
}

void WritePpm(const std::string& Path, int Width, int Height, const std::vector<uint8_t>& Rgb) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << "P6\n" << Width << ' ' << Height << "\n255\n";
  out.write(reinterpret_cast<const char*>(Rgb.data()), static_cast<std::streamsize>(Rgb.size()));
  // Flushing here brings out a late write error, which the destructor would swallow.
  if (!out.flush()) throw std::runtime_error("cannot write " + Path);
}

}  // namespace tandor::e2e
