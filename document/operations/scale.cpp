/*
 * Resizes a picture either by picking single source pixels or by averaging the area each target
 * pixel covers. ScalePicture chooses between the two from the size ratios and the rule. Averaging
 * works on one axis at a time: Coverages lists the source cells and weights for each target column
 * and row, and AreaAverage applies the columns first, then the rows, on premultiplied channels.
 */
#include "document/operations/scale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tandor {

namespace {

// True in either direction: 32 to 16 and 16 to 32, but not 32 to 48. Both values must be at least
// 1, as each is used as a divisor.
bool WholeFactor(int32_t From, int32_t To) { return To % From == 0 || From % To == 0; }

TPicture NearestNeighbour(const TPicture& Source, int32_t NewWidth, int32_t NewHeight) {
  TPicture result(NewWidth, NewHeight);
  for (int32_t y = 0; y < NewHeight; ++y) {
    // The source pixel under the centre of the target pixel.
    const int32_t sy = static_cast<int32_t>((2 * int64_t{y} + 1) * Source.Height / (2 * int64_t{NewHeight}));
    for (int32_t x = 0; x < NewWidth; ++x) {
      // Going from 4 columns to 2, the targets read columns 1 and 3; going from 2 to 4, they read
      // 0, 0, 1, 1.
      const int32_t sx = static_cast<int32_t>((2 * int64_t{x} + 1) * Source.Width / (2 * int64_t{NewWidth}));
      result.At(x, y) = Source.At(sx, sy);
    }
  }
  return result;
}

// Weights of the source cells [0, From) covered by each target cell when
// From cells are spread over To: target t covers [t From / To, (t+1) From / To).
struct Coverage {
  int32_t First;
  std::vector<double> Weights;
};

std::vector<Coverage> Coverages(int32_t From, int32_t To) {
  std::vector<Coverage> result(static_cast<size_t>(To));
  const double step = static_cast<double>(From) / To;
  for (int32_t t = 0; t < To; ++t) {
    const double begin = t * step;
    const double end = (t + 1) * step;
    Coverage& c = result[static_cast<size_t>(t)];
    c.First = static_cast<int32_t>(begin);
    // From 3 to 2 the step is 1.5: target 0 takes cell 0 with weight 2/3 and cell 1 with 1/3,
    // target 1 takes the other half of cell 1 and all of cell 2. Dividing by the step makes the
    // weights sum to 1, up to rounding. The test s < From keeps an end rounded slightly above From
    // from reaching past the last cell.
    for (int32_t s = c.First; s < From && s < end; ++s) {
      const double overlap = std::min<double>(end, s + 1) - std::max<double>(begin, s);
      c.Weights.push_back(std::max(0.0, overlap) / step);
    }
  }
  return result;
}

TPicture AreaAverage(const TPicture& Source, int32_t NewWidth, int32_t NewHeight) {
  const std::vector<Coverage> columns = Coverages(Source.Width, NewWidth);
  const std::vector<Coverage> rows = Coverages(Source.Height, NewHeight);
  // Premultiplied channels as doubles, rows then columns.
  std::vector<double> premultiplied(Source.Pixels.size() * 4);
  for (size_t i = 0; i < Source.Pixels.size(); ++i) {
    const TRgba p = Source.Pixels[i];
    const double a = p.A / 255.0;
    premultiplied[4 * i] = p.R * a;
    premultiplied[4 * i + 1] = p.G * a;
    premultiplied[4 * i + 2] = p.B * a;
    premultiplied[4 * i + 3] = p.A;
  }
  // Holds the picture at its new width but old height, so the second pass reads finished columns
  // instead of summing a full rectangle for each target pixel.
  std::vector<double> across(static_cast<size_t>(NewWidth) * static_cast<size_t>(Source.Height) * 4, 0.0);
  for (int32_t y = 0; y < Source.Height; ++y) {
    for (int32_t x = 0; x < NewWidth; ++x) {
      const Coverage& c = columns[static_cast<size_t>(x)];
      double* out = &across[(static_cast<size_t>(y) * NewWidth + x) * 4];
      for (size_t k = 0; k < c.Weights.size(); ++k) {
        const double* in = &premultiplied[Source.IndexOf(c.First + static_cast<int32_t>(k), y) * 4];
        for (int ch = 0; ch < 4; ++ch) out[ch] += in[ch] * c.Weights[k];
      }
    }
  }
  TPicture result(NewWidth, NewHeight);
  for (int32_t y = 0; y < NewHeight; ++y) {
    const Coverage& c = rows[static_cast<size_t>(y)];
    for (int32_t x = 0; x < NewWidth; ++x) {
      double sum[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < c.Weights.size(); ++k) {
        const double* in = &across[(static_cast<size_t>(c.First + static_cast<int32_t>(k)) * NewWidth + x) * 4];
        for (int ch = 0; ch < 4; ++ch) sum[ch] += in[ch] * c.Weights[k];
      }
      TRgba& p = result.At(x, y);
      const double alpha = std::clamp(sum[3], 0.0, 255.0);
      p.A = static_cast<uint8_t>(alpha + 0.5);
      // Leaves the pixel as constructed when alpha rounds to 0, which also keeps the division
      // below away from a zero alpha.
      if (p.A == 0) continue;
      const auto channel = [&](double v) {
        // Undoes the premultiplication with the unrounded alpha. Opaque red averaged equally with
        // a transparent pixel sums to 127.5 in both red and alpha, giving red 255 again with alpha
        // 128.
        return static_cast<uint8_t>(std::clamp(v * 255.0 / alpha + 0.5, 0.0, 255.0));
      };
      p.R = channel(sum[0]);
      p.G = channel(sum[1]);
      p.B = channel(sum[2]);
    }
  }
  return result;
}

}  // namespace

TPicture ScalePicture(const TPicture& Picture, int32_t NewWidth, int32_t NewHeight, TScaleRule Rule) {
  if (NewWidth == Picture.Width && NewHeight == Picture.Height) return Picture;
  // Whole factors up repeat pixels under both rules: nearest is exact there
  // and cheaper than averaging.
  const bool wholeUp = NewWidth % Picture.Width == 0 && NewHeight % Picture.Height == 0;
  // Halving 64 to 32 picks pixels under Crisp and averages under Averaged. Both axes must have
  // whole factors; otherwise the whole picture is averaged.
  if (wholeUp ||
      (Rule == TScaleRule::Crisp && WholeFactor(Picture.Width, NewWidth) && WholeFactor(Picture.Height, NewHeight)))
    return NearestNeighbour(Picture, NewWidth, NewHeight);
  return AreaAverage(Picture, NewWidth, NewHeight);
}

}  // namespace tandor
