// New sizes and animations in the document: adding the nine standard sizes
// below 256 to a 256-pixel 32-bit entry, and opening a 60-frame .ani of
// eleven sizes per frame as the editable model.
#include <benchmark/benchmark.h>

#include <vector>

#include "document/animation_document.h"
#include "document/command_history.h"
#include "document/operations/entry_sizes.h"
#include "tests/document/ani_bytes.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace {

using namespace tandor;

// A 256 x 256 32-bit entry: a disc of soft-edged colour on transparency.
std::unique_ptr<TCursorData> BigEntry() {
  auto data = std::make_unique<TCursorData>();
  data->SetImageType(TImageType::Cursor);
  TPicture p(256, 256);
  for (int32_t y = 0; y < 256; ++y)
    for (int32_t x = 0; x < 256; ++x) {
      const int d = (x - 128) * (x - 128) + (y - 128) * (y - 128);
      p.At(x, y) = TRgba{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200,
                         static_cast<uint8_t>(d < 10000   ? 255
                                              : d < 12000 ? 128
                                                          : 0)};
    }
  data->AddEntry(TCursorEntry::FromPicture(data.get(), p, 10, 10));
  return data;
}

void BM_AddStandardSizes(benchmark::State& State) {
  auto data = BigEntry();
  const TEntryId source = data->GetEntry(0).Id();
  for (auto _ : State) {
    TCommandHistory history;
    for (const int32_t side : StandardEntrySides)
      if (side != 256) history.Execute(AddSizeCommand(*data, source, side, TNewSizeFill::Scaled), *data);
    State.PauseTiming();
    while (history.CanUndo()) history.Undo(*data);
    State.ResumeTiming();
  }
}
BENCHMARK(BM_AddStandardSizes)->Unit(benchmark::kMillisecond);

// 60 frames, each the eleven-size cursor (24 to 96 pixels, 32-bit).
std::vector<uint8_t> SixtyFrames() {
  using namespace testing::ani;
  const std::vector<uint8_t> frame = fixtures::ElevenSizeCursor();
  std::vector<Bytes> icons(60, Chunk("icon", frame));
  return Riff({Anih(60, 60, 6), List("fram", icons)});
}

void BM_OpenAnimation(benchmark::State& State) {
  const std::vector<uint8_t> file = SixtyFrames();
  for (auto _ : State) {
    TNotes notes;
    benchmark::DoNotOptimize(TAnimation::Open(file, notes));
  }
  State.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_OpenAnimation)->Unit(benchmark::kMillisecond);

void BM_SaveUnchangedAnimation(benchmark::State& State) {
  TNotes notes;
  auto animation = TAnimation::Open(SixtyFrames(), notes);
  for (auto _ : State) benchmark::DoNotOptimize(animation->Save());
}
BENCHMARK(BM_SaveUnchangedAnimation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
