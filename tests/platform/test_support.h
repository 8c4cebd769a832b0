// Helpers shared by the platform tests: pictures of bitmaps as text, and a
// private temporary folder per test.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics.h"

namespace tandor::test {

constexpr TColor clRed{255, 0, 0};

// One character per pixel, rows separated by '\n': '.' white, '#' black,
// 'o' red, '?' anything else.
std::string Picture(const TBitmap& Bitmap);
std::string Rows(const std::vector<std::string>& Rows);

// A fresh folder under the system's temporary folder, removed with all its
// contents when the object goes.
class TTempDir {
public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& Path() const { return FPath; }
  std::string File(const std::string& Name) const { return FPath + "/" + Name; }
  // Names of the entries of a folder below it ("" for itself), sorted.
  std::vector<std::string> List(const std::string& Sub = "") const;

private:
  std::string FPath;
};

std::string ReadText(const std::string& Path);
void WriteText(const std::string& Path, const std::string& Text);

}  // namespace tandor::test
