/*
 * Saves a pointer image as a text header plus raw pixel bytes, loads it back and sums it up in
 * words. The reader checks the header before it allocates the pixels.
 */
#include "tests/e2e/pointer_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tandor::e2e {

namespace {
// Bounds the pixel buffer of a file being read to 1024 * 1024 * 4 bytes.
constexpr int MaxSide = 1024;
}

void WritePointerFile(const std::string& Path, const TPointerPicture& Picture) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << "TPTR " << Picture.Width << ' ' << Picture.Height << ' ' << Picture.HotX << ' ' << Picture.HotY << '\n';
  out.write(reinterpret_cast<const char*>(Picture.Rgba.data()), static_cast<std::streamsize>(Picture.Rgba.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + Path);
}

TPointerPicture ReadPointerFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::string magic;
  TPointerPicture p;
  if (!(in >> magic >> p.Width >> p.Height >> p.HotX >> p.HotY) || magic != "TPTR" || p.Width < 0 || p.Height < 0 ||
      p.Width > MaxSide || p.Height > MaxSide)
    throw std::runtime_error("not a pointer file: " + Path);
  // Extraction stops before the header's newline; left unread, it would become the first pixel
  // byte and shift the rest.
  in.get();
  p.Rgba.resize(static_cast<size_t>(p.Width) * p.Height * 4);
  if (!in.read(reinterpret_cast<char*>(p.Rgba.data()), static_cast<std::streamsize>(p.Rgba.size())))
    throw std::runtime_error("pointer file too short: " + Path);
  return p;
}

std::string Describe(const TPointerPicture& Picture) {
  std::ostringstream text;
  text << Picture.Width << 'x' << Picture.Height << " hotspot " << Picture.HotX << ',' << Picture.HotY;
  size_t opaque = 0;
  // Alpha is the fourth byte of a pixel; any nonzero value counts, so half-transparent pixels do
  // too.
  for (size_t i = 3; i < Picture.Rgba.size(); i += 4) opaque += Picture.Rgba[i] != 0;
  text << ", " << opaque << " visible pixels";
  return text.str();
}

}  // namespace tandor::e2e
