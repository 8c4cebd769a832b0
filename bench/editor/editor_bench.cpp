// Headless painting throughput: events per second of a long drag across
// the magnified view, each event painting one cell in place.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ftw.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "editor/form1.h"
#include "editor/reg_strings.h"
#include "platform/application.h"
#include "platform/headless.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace {

using namespace tandor;

// A private folder holding the cursor file and the per-user settings.
class TBenchFolder {
public:
  TBenchFolder() {
    std::string name = "/tmp/tandor-editor-bench-XXXXXX";
    if (::mkdtemp(&name[0]) == nullptr) throw std::runtime_error("mkdtemp failed");
    FPath = name;
    ::setenv("XDG_CONFIG_HOME", (FPath + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (FPath + "/data").c_str(), 1);
    SetRegString(HKEY_CLASSES_ROOT, ".cur", "", "curfile");  // no question at start
  }
  ~TBenchFolder() {
    ::nftw(
        FPath.c_str(),
        [](const char* Path, const struct stat*, int Flag, struct FTW*) {
          return Flag == FTW_DP ? ::rmdir(Path) : ::unlink(Path);
        },
        16, FTW_DEPTH | FTW_PHYS);
  }
  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

// One drag of Moves pointer moves over Image2 at zoom Zoom, sweeping the
// rows back and forth (every move lands in a new cell, some outside).
void PaintingDrag(benchmark::State& State) {
  const int zoom = static_cast<int>(State.range(0));
  const int moves = 10000;
  TBenchFolder folder;
  const std::string file = folder.Path() + "/bench.cur";
  fixtures::WriteFileBytes(file, fixtures::BuildCursorFile(3, {4}));

  THeadlessBackend backend;
  TApplication application(backend, {"tandor", file}, "/usr/bin/tandor");
  TForm1* form = application.CreateForm<TForm1>();
  while (form->Zoom() > zoom) form->Button1->Click();
  const int left = form->Image2->Left();
  const int top = form->Image2->Top();
  const int side = 32 * zoom + 2 * zoom;  // a cell beyond each edge

  for (auto _ : State) {
    form->MouseDown(left + 1, top + 1, TMouseButton::mbLeft, 0);
    for (int i = 0; i < moves; ++i) {
      const int step = i * zoom;
      const int row = (step / side) % side;
      const int along = step % side;
      const int x = (row / zoom) % 2 == 0 ? along : side - 1 - along;
      form->MouseMove(left - zoom + x, top - zoom + row, ssLeft);
    }
    form->MouseUp(left, top, TMouseButton::mbLeft, 0);
    // What the window would show: take the damage as the FLTK backend does.
    benchmark::DoNotOptimize(form->Image2->Bitmap.TakeDamage());
    benchmark::DoNotOptimize(form->Image1->Bitmap.TakeDamage());
  }
  if (!backend.Errors.empty()) State.SkipWithError(backend.Errors.front().c_str());
  State.SetItemsProcessed(State.iterations() * (moves + 2));
  State.counters["events_per_second"] =
      benchmark::Counter(static_cast<double>(State.iterations()) * (moves + 2), benchmark::Counter::kIsRate);
}

BENCHMARK(PaintingDrag)->Arg(10)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
