// The sizes a theme is built at: the default sets and the scaled sizes.
#include "document/cursor_sizes.h"

#include <gtest/gtest.h>

#include <string>

namespace tandor {
namespace {

// "ART:CANVAS" each, as build files write them.
std::vector<std::string> Texts(const std::vector<TWindowsSize>& Sizes) {
  std::vector<std::string> texts;
  for (const TWindowsSize& size : Sizes) texts.push_back(std::to_string(size.Art) + ":" + std::to_string(size.Canvas));
  return texts;
}

// Half up, exactly: 24 at 1.5 is 36, 22 at 1.25 (27.5) is 28, 10 at 1.05
// (10.5) is 11 (a binary fraction would give 10.499...).
TEST(CursorSizes, ScaledSizeRoundsHalfUp) {
  const struct {
    int32_t Size;
    int32_t Scale;
    int32_t Scaled;
  } cases[] = {{24, 1500, 36}, {22, 1250, 28},      {10, 1050, 11}, {16, 1000, 16},
               {1, 1, 1},      {96, MaxScale, 768}, {3, 1166, 3}};
  for (const auto& c : cases) EXPECT_EQ(ScaledSize(c.Size, c.Scale), c.Scaled) << c.Size << " " << c.Scale;
}

TEST(CursorSizes, DefaultsAreClickgensAndWindowsPacks) {
  EXPECT_EQ(DefaultXSizes(), (std::vector<int32_t>{16, 20, 22, 24, 28, 32, 40, 48, 56, 64, 72, 80, 88, 96}));
  EXPECT_EQ(Texts(DefaultWindowsSizes()), (std::vector<std::string>{"32:32", "48:48", "64:64", "96:96", "128:128"}));
}

// Every size with every scale, ascending, each once.
TEST(CursorSizes, ScalesAddSizesOnce) {
  EXPECT_EQ(ScaledSizes({24, 32}, {1000, 1250, 1500, 2000}), (std::vector<int32_t>{24, 30, 32, 36, 40, 48, 64}));
  EXPECT_EQ(ScaledSizes({32, 24, 24}, {}), (std::vector<int32_t>{24, 32}));
  const std::vector<TWindowsSize> scaled = ScaledWindowsSizes({{22, 32}, {32, 32}}, {1500, 2000});
  EXPECT_EQ(Texts(scaled), (std::vector<std::string>{"22:32", "32:32", "33:48", "48:48", "44:64", "64:64"}));
}

}  // namespace
}  // namespace tandor
