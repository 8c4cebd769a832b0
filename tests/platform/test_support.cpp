#include "tests/platform/test_support.h"

#include <dirent.h>
#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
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

TTempDir::TTempDir() {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/tandor-platform-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  FPath = pattern;
}

TTempDir::~TTempDir() {
  nftw(
      FPath.c_str(),
      [](const char* Path, const struct stat*, int, struct FTW*) { return ::remove(Path); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

std::vector<std::string> TTempDir::List(const std::string& Sub) const {
  std::vector<std::string> names;
  DIR* dir = opendir((Sub.empty() ? FPath : FPath + "/" + Sub).c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadText(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& Path, const std::string& Text) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << Text;
  if (!out) throw std::runtime_error("cannot write " + Path);
}

}  // namespace tandor::test
