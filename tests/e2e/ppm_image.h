// Binary PPM (P6, maxval 255) pictures: what ImageMagick's import writes
// for a screenshot and what the headless editor writes for its rendering.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandor::e2e {

struct TPpmImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgb;            // rows top first
  uint32_t Pixel(int X, int Y) const;  // 0xRRGGBB
};

// Raise std::runtime_error on failure.
TPpmImage ReadPpm(const std::string& Path);
void WritePpm(const std::string& Path, int Width, int Height, const std::vector<uint8_t>& Rgb);

}  // namespace tandor::e2e
