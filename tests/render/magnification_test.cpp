// The magnified view's zoom and grid rules.
#include "render/magnification.h"

#include <gtest/gtest.h>

namespace {

using namespace tandor::magnified;

TEST(FitZoom, LargestZoomThatHoldsTheEntry) {
  struct Case {
    int32_t ViewWidth, ViewHeight, Width, Height, Zoom;
  };
  // 640 / 96 is 6.67, so the zoom is rounded down to 6; at 640 x 320 the height decides and gives
  // 5. An entry of 512 in 320 still gets 1, and one of 0 x 0 gets 10.
  for (const Case c : {Case{320, 320, 32, 32, 10}, Case{320, 320, 16, 16, 10}, Case{640, 640, 64, 64, 10},
                       Case{640, 640, 96, 96, 6}, Case{640, 640, 256, 256, 2}, Case{640, 320, 64, 64, 5},
                       Case{320, 320, 512, 512, 1}, Case{320, 320, 0, 0, 10}})
    EXPECT_EQ(FitZoom(c.ViewWidth, c.ViewHeight, c.Width, c.Height), c.Zoom)
        << c.ViewWidth << "x" << c.ViewHeight << " for " << c.Width << "x" << c.Height;
}

TEST(GridShown, FromZoomFourOnLargeGridsAndAlwaysOnTheClassicOne) {
  struct Case {
    bool Asked;
    int32_t GridWidth, GridHeight, Zoom;
    bool Shown;
  };
  // One pixel past 32 in one direction, as in 33 x 32, already brings in the zoom rule. A grid not
  // asked for stays hidden at zoom 10.
  for (const Case c : {Case{true, 32, 32, 1, true}, Case{false, 32, 32, 10, false}, Case{true, 256, 256, 3, false},
                       Case{true, 256, 256, 4, true}, Case{true, 33, 32, 2, false}, Case{false, 96, 96, 10, false}})
    EXPECT_EQ(GridShown(c.Asked, c.GridWidth, c.GridHeight, c.Zoom), c.Shown)
        << c.Asked << " " << c.GridWidth << "x" << c.GridHeight << " at " << c.Zoom;
}

}  // namespace
