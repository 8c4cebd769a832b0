// The drawing tools on the largest entry (256 x 256, 32 bits with alpha):
// each operation on the pixel grid alone, and the whole step a tool makes
// (grid taken, operation, stored, the undo step made).
#include <benchmark/benchmark.h>

#include "document/cursor_data.h"
#include "document/operations/fill.h"
#include "document/operations/shapes.h"
#include "document/operations/tool_stroke.h"
#include "document/operations/transforms.h"

namespace {

using namespace tandor;

constexpr int32_t Side = 256;

// A document of one 256 x 256 32-bit entry, a soft pattern in every pixel
// (Uniform: all one colour, so that a fill covers the whole entry).
struct TLargeEntry {
  explicit TLargeEntry(bool Uniform) {
    TPicture picture(Side, Side);
    for (int32_t y = 0; y < Side; ++y)
      for (int32_t x = 0; x < Side; ++x)
        picture.At(x, y) = Uniform ? TRgba{10, 20, 30, 255}
                                   : TRgba{static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                           static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(128 + (x + y) % 128)};
    Document.AddEntry(TCursorEntry::FromPicture(&Document, picture, 0, 0));
  }
  TCursorEntry& Entry() { return Document.GetEntry(0); }
  TCursorData Document;
};

void BM_FloodFillGrid(benchmark::State& State) {
  TLargeEntry large(true);
  const TPixelGrid start = GridOf(large.Entry());
  const TPixelValue value = large.Entry().ValueFor(TRgba{255, 0, 0, 255}, TPaintMode::Opaque);
  TPixelGrid grid = start;
  for (auto _ : State) {
    grid.Values = start.Values;  // into the same memory
    FloodFill(grid, {128, 128}, value);
    benchmark::DoNotOptimize(grid.Values.data());
  }
}
BENCHMARK(BM_FloodFillGrid)->Unit(benchmark::kMicrosecond);

// The fill as the editor uses it: the whole entry refilled in the other
// colour each time, as one done step.
void BM_FillStep(benchmark::State& State) {
  TLargeEntry large(true);
  const TPixelValue colors[2] = {large.Entry().ValueFor(TRgba{255, 0, 0, 255}, TPaintMode::Opaque),
                                 large.Entry().ValueFor(TRgba{10, 20, 30, 255}, TPaintMode::Opaque)};
  int turn = 1;  // the first fill paints red on the uniform colour
  for (auto _ : State) {
    TPixelGrid grid = GridOf(large.Entry());
    FloodFill(grid, {128, 128}, colors[turn ^= 1]);
    auto change = StorePixels(large.Document, large.Entry().Id(), grid);
    benchmark::DoNotOptimize(change.get());
  }
}
BENCHMARK(BM_FillStep)->Unit(benchmark::kMicrosecond);

void BM_ShapeOnGrid(benchmark::State& State) {
  TLargeEntry large(false);
  const TPixelGrid start = GridOf(large.Entry());
  const TShapeKind shape = static_cast<TShapeKind>(State.range(0));
  const TPixelValue value = large.Entry().ValueFor(TRgba{255, 0, 0, 255}, TPaintMode::Opaque);
  TPixelGrid grid = start;
  for (auto _ : State) {
    grid.Values = start.Values;
    PaintShape(grid, shape, {0, 0}, {Side - 1, Side - 1}, value);
    benchmark::DoNotOptimize(grid.Values.data());
  }
}
BENCHMARK(BM_ShapeOnGrid)
    ->Unit(benchmark::kMicrosecond)
    ->ArgName("shape")
    ->Arg(static_cast<int>(TShapeKind::Rectangle))
    ->Arg(static_cast<int>(TShapeKind::FilledRectangle))
    ->Arg(static_cast<int>(TShapeKind::Ellipse))
    ->Arg(static_cast<int>(TShapeKind::FilledEllipse));

void BM_FlipGrid(benchmark::State& State) {
  TLargeEntry large(false);
  TPixelGrid grid = GridOf(large.Entry());
  for (auto _ : State) {
    grid = Transformed(grid, TTransform::FlipHorizontal);  // a new grid, as the tool makes
    benchmark::DoNotOptimize(grid.Values.data());
  }
}
BENCHMARK(BM_FlipGrid)->Unit(benchmark::kMicrosecond);

// A flip as one done step, every pixel changed.
void BM_FlipStep(benchmark::State& State) {
  TLargeEntry large(false);
  for (auto _ : State) {
    auto change =
        StorePixels(large.Document, large.Entry().Id(), Transformed(GridOf(large.Entry()), TTransform::FlipHorizontal));
    benchmark::DoNotOptimize(change.get());
  }
}
BENCHMARK(BM_FlipStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
