// A pointer image as the end-to-end tests exchange it between the headless
// editor and the X server: "TPTR W H HOTX HOTY\n", then W*H*4 bytes of
// premultiplied RGBA, rows top first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandor::e2e {

struct TPointerPicture {
  int Width = 0;
  int Height = 0;
  int HotX = 0;
  int HotY = 0;
  std::vector<uint8_t> Rgba;
  friend bool operator==(const TPointerPicture& A, const TPointerPicture& B) {
    return A.Width == B.Width && A.Height == B.Height && A.HotX == B.HotX && A.HotY == B.HotY && A.Rgba == B.Rgba;
  }
};

// Raise std::runtime_error on failure.
void WritePointerFile(const std::string& Path, const TPointerPicture& Picture);
TPointerPicture ReadPointerFile(const std::string& Path);
std::string Describe(const TPointerPicture& Picture);

}  // namespace tandor::e2e
