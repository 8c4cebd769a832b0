// Generated cursors for the xcurconv tests, fuzz seeds and benchmark: 32-bit
// multi-size .cur files and .ani files made of them. Everything is made
// here from code.
#pragma once

#include <cstdint>
#include <vector>

#include "document/formats/ani_format.h"
#include "document/picture.h"

namespace tandor::xcur::fixtures {

// A Side x Side picture, different for each Seed: an opaque diagonal arrow
// shape, a band of half-transparent pixels and a transparent rest.
TPicture TestPicture(int32_t Side, int Seed);

// The hotspot the fixtures give a picture of Side pixels.
int32_t TestHotX(int32_t Side);
int32_t TestHotY(int32_t Side);

// A .cur file with one 32-bit entry per side, pictures TestPicture(side, Seed).
std::vector<uint8_t> MultiSizeCursor(const std::vector<int32_t>& Sides, int Seed);

// An .ani file whose frame f is MultiSizeCursor(Sides, f), played in the
// given steps.
std::vector<uint8_t> AnimatedCursor(int Frames, const std::vector<TAniStep>& Steps, const std::vector<int32_t>& Sides);

}  // namespace tandor::xcur::fixtures
