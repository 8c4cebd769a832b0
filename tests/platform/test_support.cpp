/*
 * Turns bitmaps and lists of rows into text of the same shape, lines parted by newlines with none
 * at the end, so that tests can compare a drawing with rows typed by hand. The file helpers work
 * in binary mode, which keeps line ends unchanged.
 */
#include "tests/platform/test_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tandor::test {

std::string Picture(const TBitmap& Bitmap) {
  std::string out;
  for (int y = 0; y < Bitmap.Height(); ++y) {
    if (y) out += '\n';
    for (int x = 0; x < Bitmap.Width(); ++x) {
      const TColor c = Bitmap.Pixel(x, y);
      // Any other colour shows as a question mark.
      out += c == clWhite ? '.' : c == clBlack ? '#' : c == clRed ? 'o' : '?';
    }
  }
  return out;
}

std::string Rows(const std::vector<std::string>& Rows) {
  std::string out;
  for (size_t i = 0; i < Rows.size(); ++i) out += (i ? "\n" : "") + Rows[i];
  return out;
}

std::string ReadText(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream s;
  // A missing file gives an empty text, not an error.
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& Path, const std::string& Text) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << Text;
  if (!out) throw std::runtime_error("cannot write " + Path);
}

}  // namespace tandor::test
