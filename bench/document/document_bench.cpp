// Loading and saving a large cursor file against plain file I/O of the same
// bytes, and drawing one entry.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/cursor_data.h"
#include "base/streams.h"
#include "render/draw_entry.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace {

constexpr int kEntries = 10000;

// The 10,000-entry 8-bit file, written once into a private directory.
struct BigFile {
  BigFile() {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/tandor-bench-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    Dir = pattern;
    In = Dir + "/big.cur";
    Out = Dir + "/out.cur";
    Plain = Dir + "/plain.cur";
    const std::vector<uint8_t> bytes = tandor::fixtures::BuildCursorFile(kEntries, {8});
    // The bytes of one copy of the file, from which the benchmarks work out their throughput.
    Size = bytes.size();
    tandor::fixtures::WriteFileBytes(In, bytes);
  }
  ~BigFile() {
    // rmdir removes only an empty folder, so the files go first. Out and Plain exist only if a
    // benchmark wrote them; a failed remove is ignored.
    for (const std::string& f : {In, Out, Plain}) std::remove(f.c_str());
    ::rmdir(Dir.c_str());
  }
  std::string Dir, In, Out, Plain;
  size_t Size = 0;
};

// The file is built on the first call, shared by the benchmarks that read from disk, and removed
// when the program exits. Each of them calls this before its loop, so the building is not timed.
const BigFile& Big() {
  static const BigFile big;
  return big;
}

// The baseline: reads the whole file into memory, then writes it out, with an fsync at the end if
// Sync is set.
void PlainCopy(const std::string& From, const std::string& To, bool Sync) {
  const int in = ::open(From.c_str(), O_RDONLY);
  // Seeking to the end yields the size; the offset must then return to 0, or the first read would
  // find nothing.
  std::vector<uint8_t> buffer(static_cast<size_t>(::lseek(in, 0, SEEK_END)));
  ::lseek(in, 0, SEEK_SET);
  size_t got = 0;
  // One read may deliver less than asked, so the loop goes on from got until the buffer is full or
  // read returns 0 or an error.
  while (got < buffer.size()) {
    const ssize_t n = ::read(in, buffer.data() + got, buffer.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(in);
  const int out = ::open(To.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  size_t put = 0;
  // Bounded by got, not the buffer size, so only bytes really read are written; a short write
  // continues from put.
  while (put < got) {
    const ssize_t n = ::write(out, buffer.data() + put, got - put);
    if (n <= 0) break;
    put += static_cast<size_t>(n);
  }
  // Waits for the data to reach the disk, as the atomic save does, which makes this variant the
  // closer match for BM_LoadSave.
  if (Sync) ::fsync(out);
  ::close(out);
}

void BM_PlainReadWrite(benchmark::State& state) {
  const BigFile& big = Big();
  for (auto _ : state) PlainCopy(big.In, big.Plain, false);
  // Each pass counts the file once, although its bytes are both read and written.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.Size));
}
BENCHMARK(BM_PlainReadWrite)->Unit(benchmark::kMillisecond);

void BM_PlainReadWriteSync(benchmark::State& state) {
  const BigFile& big = Big();
  for (auto _ : state) PlainCopy(big.In, big.Plain, true);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.Size));
}
BENCHMARK(BM_PlainReadWriteSync)->Unit(benchmark::kMillisecond);

// Load the file, then save all entries (atomic save: temporary file, fsync,
// rename).
void BM_LoadSave(benchmark::State& state) {
  const BigFile& big = Big();
  for (auto _ : state) {
    // A new object each pass, so its construction and destruction are timed too.
    tandor::TCursorData data;
    data.LoadFromFile(big.In);
    data.SaveToFile(-1, big.Out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.Size));
}
BENCHMARK(BM_LoadSave)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
  const BigFile& big = Big();
  for (auto _ : state) {
    tandor::TCursorData data;
    data.LoadFromFile(big.In);
    benchmark::DoNotOptimize(data.Count());
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

class CountingSurface : public tandor::IPixelSurface {
public:
  // Uses every argument, so the drawing code has to work out each position and colour; the sum
  // itself has no meaning.
  void SetPixelColor(int X, int Y, tandor::TColor Color) override { Sum += X + Y + Color.R + Color.G + Color.B; }
  long Sum = 0;
};

// The sample is loaded once, outside the loop, so only the drawing is timed.
void BM_DrawEntry(benchmark::State& state) {
  tandor::TCursorData data;
  tandor::TMemoryStream stream(tandor::fixtures::SampleCursor());
  data.LoadFromStream(stream);
  const int32_t index = static_cast<int32_t>(state.range(0));
  CountingSurface surface;
  for (auto _ : state) {
    DrawEntry(data, index, surface);
    benchmark::DoNotOptimize(surface.Sum);
  }
  // Items are pixels: 32 * 32 = 1024 for each drawing.
  state.SetItemsProcessed(state.iterations() * 32 * 32);
}
// Entry 0 is 4 bits per pixel, 1 is 1 bit, 2 is 8 bits.
BENCHMARK(BM_DrawEntry)->Arg(0)->Arg(1)->Arg(2);

// Loading an eleven-size 32-bit cursor from memory and taking the RGBA
// picture of every entry: the work an export or the live pointer does.
void BM_PicturesOfElevenSizes(benchmark::State& state) {
  const std::vector<uint8_t> bytes = tandor::fixtures::ElevenSizeCursor();
  for (auto _ : state) {
    tandor::TCursorData data;
    tandor::TMemoryStream stream(bytes);
    data.LoadFromStream(stream);
    size_t pixels = 0;
    // Adding up the sizes gives each picture a use, so that its decoding is not dropped as dead
    // code.
    for (int32_t i = 0; i < data.Count(); ++i) pixels += data.GetEntry(i).Picture().Pixels.size();
    benchmark::DoNotOptimize(pixels);
  }
}
BENCHMARK(BM_PicturesOfElevenSizes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
