// SVG images, the sources theme authors draw cursors in: parsed once by
// librsvg and rendered with cairo at each square size asked for, from the
// vector itself, as `rsvg-convert -w SIZE -h SIZE` renders them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/cursor_recipe.h"
#include "document/picture.h"

namespace tandor {

// Largest SVG file parsed: a cursor's drawing takes a few kilobytes (a
// Bibata cursor about 10 KB); an SVG above this is not a cursor's.
constexpr int64_t MaxSvgFileBytes = 8 << 20;
// Largest side rendered: the largest cursors asked for are 256 pixels, a
// hyprcursor preview a few times that; 1024 keeps one picture at 4 MB, as
// a configuration's PNG frames are bounded (MaxConfigSide).
constexpr int32_t MaxSvgSide = 1024;

// True when Bytes (Size of them) start, after a byte order mark and blanks,
// like an SVG document: "<svg", "<?xml" or "<!DOCTYPE svg".
bool LooksLikeSvg(const uint8_t* Bytes, size_t Size);
// The shortest start LooksLikeSvg knows: "<svg".
constexpr size_t SvgShortestStart = 4;

// The colour "#RRGGBB" of Color given with or without its '#'; any other
// text as given.
std::string HashColor(const std::string& Color);

// Text with each Match colour (HashColor of it) replaced by its Replace, in
// any case of the hexadecimal digits, in one pass from the start: a
// replaced colour is not matched again, so that two colours can be swapped.
// Where two Matches start at one place, the first listed wins.
std::string SwapColors(const std::string& Text, const std::vector<TColorSwap>& Colors);

// One parsed SVG document. Render may be called from several threads: the
// renderings of one image take turns, those of different images run at once.
class TSvgImage {
public:
  // Parses Bytes (at most MaxSvgFileBytes) once Colors are swapped in its
  // text. Nothing outside Bytes is ever read: librsvg gets no base file, so
  // that it refuses every reference to another file (an <image>, an
  // <xi:include>) and keeps only data: URLs. EInputRefused (document/
  // reading.h) with librsvg's message when it is no SVG librsvg reads.
  explicit TSvgImage(const std::vector<uint8_t>& Bytes, const std::vector<TColorSwap>& Colors = {});
  ~TSvgImage();
  TSvgImage(const TSvgImage&) = delete;
  TSvgImage& operator=(const TSvgImage&) = delete;

  // The width its hotspot is given on when a recipe names no canvas: its
  // width in pixels (at 96 dpi, rsvg-convert's), else its viewBox's width.
  double NaturalWidth() const;

  // The whole document scaled to fit Side x Side pixels, centred, as
  // `rsvg-convert -w Side -h Side` renders a square one: straight RGBA,
  // unpremultiplied as cairo writes a PNG. EInputRefused when Side is not 1
  // to MaxSvgSide, or with librsvg's message when rendering fails (too many
  // elements referenced, a loop of references).
  TPicture Render(int32_t Side) const;

private:
  struct TState;
  std::unique_ptr<TState> FState;
};

}  // namespace tandor
