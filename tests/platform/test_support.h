// Helpers shared by the platform tests: pictures of bitmaps as text, and a
// private temporary folder per test.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor::test {

constexpr TColor clRed{255, 0, 0};

// One character per pixel, rows separated by '\n': '.' white, '#' black,
// 'o' red, '?' anything else.
std::string Picture(const TBitmap& Bitmap);
std::string Rows(const std::vector<std::string>& Rows);

// A fresh folder per test.
using tandor::testing::TTempDir;

std::string ReadText(const std::string& Path);
void WriteText(const std::string& Path, const std::string& Text);

}  // namespace tandor::test
