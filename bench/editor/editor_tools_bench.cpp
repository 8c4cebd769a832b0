// The window's drawing tools on a 256 x 256 entry of 32 bits, headless: a
// fill of the whole entry through the window (press and release), and each
// tool's press to screen: the press handled, then the magnified view and
// the actual-size picture composed as the FLTK backend sends them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/editor/bench_folder.h"
#include "editor/form1.h"
#include "editor/reg_strings.h"
#include "editor/tools.h"
#include "platform/application.h"
#include "platform/fltk/scene.h"
#include "platform/headless.h"

namespace {

using namespace tandor;

constexpr int Side = 256;

// A window on a new 256 x 256 cursor of 32 bits (all transparent).
struct TToolEditor {
  TBenchFolder Folder{"tandor-tools-bench"};
  THeadlessBackend Backend;
  std::unique_ptr<TApplication> Application;
  TForm1* Form = nullptr;

  TToolEditor() {
    Application = std::make_unique<TApplication>(
        Backend,
        std::vector<std::string>{"tandor", "--new", Folder.Path() + "/tools.cur", "--size", "256", "--bits", "32"},
        "/usr/bin/tandor");
    Form = Application->CreateForm<TForm1>();
    if (!Form->Cursors()) throw std::runtime_error("no document");
  }
  int CellX(int X) const {
    return Form->MagnifiedView->Left() + X * Form->Zoom() - Form->MagnifiedView->ScrollX() + Form->Zoom() / 2;
  }
  int CellY(int Y) const { return Form->MagnifiedView->Top() + Y * Form->Zoom() - Form->MagnifiedView->ScrollY() + Form->Zoom() / 2; }
};

// A fill of the whole transparent entry, press and release through the
// window; undone (untimed) after each.
void FillWholeEntry(benchmark::State& State) {
  TToolEditor editor;
  TForm1& form = *editor.Form;
  form.Tools().SetColor(TRgba{200, 10, 10, 128});
  form.Tools().SelectTool("Fill");
  for (auto _ : State) {
    form.MouseDown(editor.CellX(10), editor.CellY(10), TMouseButton::mbLeft, 0);
    form.MouseUp(editor.CellX(10), editor.CellY(10), TMouseButton::mbLeft, 0);
    State.PauseTiming();
    if (!form.History().CanUndo()) State.SkipWithError("the fill made no step");
    form.Undo();
    State.ResumeTiming();
  }
  if (!editor.Backend.Errors.empty()) State.SkipWithError(editor.Backend.Errors.front().c_str());
}

BENCHMARK(FillWholeEntry)->Unit(benchmark::kMicrosecond);

// Press to screen: the press (and, for shapes, a drag to the far corner of
// a 200-cell box) handled, then the pictures composed into the window's
// scene. The release and an undo are untimed.
void PressToScreen(benchmark::State& State, const char* Tool) {
  TToolEditor editor;
  TForm1& form = *editor.Form;
  form.Tools().SetColor(TRgba{10, 200, 10, 255});
  form.Tools().SelectTool(Tool);
  TScene scene(form);
  for (auto _ : State) {
    form.MouseDown(editor.CellX(20), editor.CellY(20), TMouseButton::mbLeft, 0);
    form.MouseMove(editor.CellX(220), editor.CellY(220), ssLeft);
    scene.Compose(BoundsOf(*form.MagnifiedView));
    scene.Compose(BoundsOf(*form.ActualSize));
    benchmark::DoNotOptimize(form.MagnifiedView->Bitmap.TakeDamage());
    benchmark::DoNotOptimize(form.ActualSize->Bitmap.TakeDamage());
    State.PauseTiming();
    form.MouseUp(editor.CellX(220), editor.CellY(220), TMouseButton::mbLeft, 0);
    if (form.History().CanUndo()) form.Undo();
    State.ResumeTiming();
  }
  if (!editor.Backend.Errors.empty()) State.SkipWithError(editor.Backend.Errors.front().c_str());
}

// Each tool by its caption in the tool table (editor/tools/tool.h).
BENCHMARK_CAPTURE(PressToScreen, Pencil, "Pencil")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PressToScreen, Fill, "Fill")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PressToScreen, Line, "Line")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PressToScreen, Rectangle, "Rectangle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PressToScreen, Ellipse, "Ellipse")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PressToScreen, Select, "Select")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
