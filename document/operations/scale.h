// Pixel and timing rules shared by both directions: premultiplied alpha of
// Xcursor, the XOR pixel rule, scaling to other nominal sizes, and ANI
// jiffies against Xcursor milliseconds.
#pragma once

#include <cstdint>
#include <vector>

#include "document/picture.h"

namespace tandor::xcur {

// ANI step durations count jiffies of 1/60 s; Xcursor delays milliseconds.
constexpr uint32_t JiffiesPerSecond = 60;
constexpr uint32_t MsPerSecond = 1000;
// ms = jiffies x 1000 / 60, rounded to the nearest (at most 2^32 - 1).
uint32_t JiffiesToMs(uint32_t Jiffies);
// jiffies = ms x 60 / 1000 rounded, at least 1 (ANI cannot show a step for
// less than one jiffy, and a zero rate stops some players).
uint32_t MsToJiffies(uint32_t Ms);

// A loop's step durations converted as a whole, so that the cycle keeps its
// length: each step ends at its exact end time rounded, which spreads the
// rounding over the steps (2.5 jiffies each gives 3, 2, 3, 2) and keeps the
// total within half a unit of the original.
// Jiffies to ms: 1, 1, 1 jiffies give 17, 16, 17 ms (each at most 2^32 - 1).
std::vector<uint32_t> StepsInMs(const std::vector<uint32_t>& Jiffies);
// Ms to jiffies. A step that ends within the jiffy of the step before gets
// 0: an .ani step cannot be shorter than a jiffy, so such steps are left out
// of the sequence to keep the cycle (13 ms steps give 1, 1, 1, 0, ...).
// A delay of 0 counts as one jiffy (a zero delay means "as fast as
// possible"). At least one step gets a jiffy.
std::vector<uint32_t> StepsInJiffies(const std::vector<uint32_t>& Ms);

// Xcursor pixels are 0xAARRGGBB with premultiplied alpha (Xcursor(3)):
// c' = round(c a / 255), and back c = a ? min(255, round(c' 255 / a)) : 0.
uint32_t PremultipliedArgb(TRgba Pixel);
TRgba StraightRgba(uint32_t Argb);

// XOR pixels are resolved by the document's one rule (ResolveXor in
// document/picture.h), as the editor's live pointer shows them.

// Picture scaled to NewWidth x NewHeight (each at least 1). When both
// factors are whole numbers (up or down) each pixel takes the nearest source
// pixel, so that pixel art stays crisp; otherwise each pixel is the
// area-weighted average of the source pixels it covers, in premultiplied
// space so that transparent pixels lend no colour. XOR flags are dropped
// (resolve them first).
TPicture ScalePicture(const TPicture& Picture, int32_t NewWidth, int32_t NewHeight);

}  // namespace tandor::xcur
