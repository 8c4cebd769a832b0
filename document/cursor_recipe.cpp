#include "document/cursor_recipe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "base/ordered_work.h"
#include "document/animation.h"
#include "document/formats/config_format.h"
#include "document/formats/png_codec.h"
#include "document/formats/records.h"
#include "document/formats/svg_format.h"
#include "document/operations/scale.h"
#include "document/reading.h"

namespace tandor {

namespace {

constexpr uint64_t BytesPerPixel = 4;

// One frame file, read once: an SVG rendered at each size, or a PNG scaled.
class TFrameArt {
public:
  TFrameArt(const std::string& Path, const std::vector<TColorSwap>& Colors) : FPath(Path) {
    Refusing([&] {
      const std::vector<uint8_t> bytes = ReadFileUpTo(Path, std::max(MaxFrameFileBytes, MaxSvgFileBytes), "a frame");
      if (StartsWithPngSignature(bytes.data(), bytes.size())) {
        FPng = DecodePng(bytes.data(), bytes.size(), MaxConfigSide, 1);
        if (FPng.Width != FPng.Height)
          throw EInputRefused("is a PNG image of " + std::to_string(FPng.Width) + " x " + std::to_string(FPng.Height) +
                              " pixels; a frame is square");
      } else if (LooksLikeSvg(bytes.data(), bytes.size())) {
        FSvg = std::make_unique<TSvgImage>(bytes, Colors);
      } else {
        throw EInputRefused("is neither an SVG nor a PNG image");
      }
    });
  }

  // The side the hotspot is given on when the recipe names none.
  double NaturalWidth() const { return FSvg ? FSvg->NaturalWidth() : FPng.Width; }

  // A PNG is averaged down, as a drawing rather than pixel art (its sizes
  // are those the SVG it was exported from would give).
  TPicture At(int32_t Side) const {
    return Refusing([&] { return FSvg ? FSvg->Render(Side) : ScalePicture(FPng, Side, Side, TScaleRule::Averaged); });
  }

private:
  // The refusal of Work's failure names the frame.
  template <typename TWork>
  auto Refusing(TWork Work) const -> decltype(Work()) {
    try {
      return Work();
    } catch (const EImageError& e) {
      throw EInputRefused("frame " + FPath + ": " + e.Reason());
    } catch (const Exception& e) {
      throw EInputRefused("frame " + FPath + ": " + e.what());
    }
  }

  std::string FPath;
  std::unique_ptr<TSvgImage> FSvg;
  TPicture FPng;
};

void CheckSide(int32_t Side, const char* What) {
  if (Side < 1 || Side > MaxSvgSide)
    throw EInputRefused(std::string(What) + " " + std::to_string(Side) + " is not between 1 and " +
                        std::to_string(MaxSvgSide));
}

void CheckPixelBytes(uint64_t PerFrame, size_t Frames) {
  // PerFrame is at most a few sizes of MaxSvgSide squared: no overflow
  // before the division.
  if (Frames > 0 && PerFrame > MaxRecipePixelBytes / Frames)
    throw EInputRefused("its " + std::to_string(Frames) + " frames at these sizes pass " +
                        std::to_string(MaxRecipePixelBytes >> 20) + " MB of pixels");
}

// The frames Draw(Frame, Canvas) makes of each frame file, in order, with
// the canvas the hotspot is given on (the recipe's, else the first frame's
// width). Frames are drawn on up to Threads workers (base/ordered_work.h):
// an animation is most of a theme's work, and one worker drawing all its
// frames would hold back the whole theme. Each frame file is read by the
// worker that draws it and released once drawn.
std::vector<TCursorFrame> DrawFrames(const TCursorRecipe& Recipe, size_t Threads,
                                     const std::function<TCursorFrame(const TFrameArt&, double)>& Draw) {
  if (Recipe.Frames.empty()) throw EInputRefused("has no frame");
  if (!std::isfinite(Recipe.HotX) || !std::isfinite(Recipe.HotY))
    throw EInputRefused("has a hotspot that is not a number");
  if (Recipe.Canvas < 0) throw EInputRefused("has a canvas of " + std::to_string(Recipe.Canvas) + " pixels");
  // The first frame is read ahead when it gives the canvas.
  std::unique_ptr<TFrameArt> first;
  double canvas = Recipe.Canvas;
  if (canvas == 0) {
    first = std::make_unique<TFrameArt>(Recipe.Frames.front(), Recipe.Colors);
    canvas = first->NaturalWidth();
    if (!(canvas > 0))
      throw EInputRefused("frame " + Recipe.Frames.front() + ": has no width to take the hotspot on; name the canvas");
  }
  std::vector<TCursorFrame> frames;
  ForEachInOrder<TCursorFrame>(
      Recipe.Frames.size(),
      [&](size_t Index) {
        if (Index == 0 && first) return Draw(*first, canvas);
        return Draw(TFrameArt(Recipe.Frames[Index], Recipe.Colors), canvas);
      },
      [&](size_t, TCursorFrame Frame) { frames.push_back(std::move(Frame)); }, Threads);
  return frames;
}

std::vector<TCursorStep> StepsOf(const std::vector<uint32_t>& DelaysMs) {
  std::vector<TCursorStep> steps;
  for (size_t i = 0; i < DelaysMs.size(); ++i) steps.push_back(TCursorStep{i, DelaysMs.size() > 1 ? DelaysMs[i] : 0});
  return steps;
}

}  // namespace

int32_t ScaledHotspot(double Hot, double Canvas, int32_t Size) {
  const double scaled = std::floor(Hot * Size / Canvas + 0.5);
  // Clamped as a double first: a hotspot far outside would not fit an int.
  return static_cast<int32_t>(std::clamp(scaled, 0.0, static_cast<double>(std::max(0, Size - 1))));
}

int32_t ArtOffset(TWindowsSize Size) { return (Size.Canvas - Size.Art) / 2; }

int32_t ScaledHotspot(double Hot, double Canvas, TWindowsSize Size) {
  return ScaledHotspot(Hot, Canvas, Size.Art) + ArtOffset(Size);
}

TCursor RenderForX(const TCursorRecipe& Recipe, size_t Threads) {
  if (Recipe.XSizes.empty()) throw EInputRefused("has no X size to be rendered at");
  std::vector<int32_t> sizes = Recipe.XSizes;
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  uint64_t perFrame = 0;
  for (const int32_t size : sizes) {
    CheckSide(size, "the size");
    perFrame += static_cast<uint64_t>(size) * static_cast<uint64_t>(size) * BytesPerPixel;
  }
  CheckPixelBytes(perFrame, Recipe.Frames.size());
  TCursor cursor;
  cursor.Frames = DrawFrames(Recipe, Threads, [&](const TFrameArt& Art, double Canvas) {
    TCursorFrame frame;
    for (const int32_t size : sizes)
      frame.Images.push_back(TSizedImage{size, Art.At(size), ScaledHotspot(Recipe.HotX, Canvas, size),
                                         ScaledHotspot(Recipe.HotY, Canvas, size)});
    return frame;
  });
  cursor.Steps = StepsOf(std::vector<uint32_t>(cursor.Frames.size(), Recipe.XDelayMs));
  return cursor;
}

TCursor RenderForWindows(const TCursorRecipe& Recipe, size_t Threads) {
  if (Recipe.WindowsSizes.empty()) throw EInputRefused("has no Windows size to be rendered at");
  std::vector<TWindowsSize> sizes = Recipe.WindowsSizes;
  std::stable_sort(sizes.begin(), sizes.end(),
                   [](const TWindowsSize& A, const TWindowsSize& B) { return A.Canvas < B.Canvas; });
  sizes.erase(std::unique(sizes.begin(), sizes.end(),
                          [](const TWindowsSize& A, const TWindowsSize& B) { return A.Canvas == B.Canvas; }),
              sizes.end());
  uint64_t perFrame = 0;
  for (const TWindowsSize& size : sizes) {
    const std::string named = std::to_string(size.Art) + ":" + std::to_string(size.Canvas);
    if (size.Canvas < 1 || size.Canvas > MaxEntrySide)
      throw EInputRefused("the Windows size " + named + " has a canvas outside 1 .. " + std::to_string(MaxEntrySide));
    if (size.Art < 1 || size.Art > size.Canvas)
      throw EInputRefused("the Windows size " + named + " has art that is not 1 to its canvas's pixels");
    perFrame += static_cast<uint64_t>(size.Canvas) * static_cast<uint64_t>(size.Canvas) * BytesPerPixel;
  }
  CheckPixelBytes(perFrame, Recipe.Frames.size());
  TCursor cursor;
  cursor.Frames = DrawFrames(Recipe, Threads, [&](const TFrameArt& Art, double Canvas) {
    TCursorFrame frame;
    for (const TWindowsSize& size : sizes) {
      const TPicture art = Art.At(size.Art);
      TPicture picture(size.Canvas, size.Canvas);
      const int32_t offset = ArtOffset(size);
      for (int32_t y = 0; y < art.Height; ++y)
        for (int32_t x = 0; x < art.Width; ++x) picture.At(x + offset, y + offset) = art.At(x, y);
      frame.Images.push_back(TSizedImage{size.Canvas, std::move(picture), ScaledHotspot(Recipe.HotX, Canvas, size),
                                         ScaledHotspot(Recipe.HotY, Canvas, size)});
    }
    return frame;
  });
  cursor.Steps = StepsOf(StepsInMs(std::vector<uint32_t>(cursor.Frames.size(), Recipe.WindowsDelayJiffies)));
  return cursor;
}

}  // namespace tandor
