// The converter's messages. Refusals go to standard output, one line each.
#pragma once

constexpr const char* ExpectedBitmapOrIconMessage = "Expected a 32x32 Bitmap or an Icon";
constexpr const char* NotWindowsBitmapMessage = "not a Windows bitmap file";
constexpr const char* NotBitmap32x32x16Message = "not a 32x32x16 colors Windows bitmap";
constexpr const char* NotIcon32x32x16Message = "not a 32x32x16 colors icon";
constexpr const char* UsageMessage = "usage: bmpico FILE";
