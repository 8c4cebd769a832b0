// Pixel and timing rules shared by both directions: premultiplied alpha of
// Xcursor, the XOR pixel rule, scaling to other nominal sizes, and ANI
// jiffies against Xcursor milliseconds.
#pragma once

#include <cstdint>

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
