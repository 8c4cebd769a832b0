// Headless painting throughput: events per second of a long drag across
// the magnified view, each event painting one cell in place. Undo and redo
// of a long stroke up to the pixels the window sends to the screen, and the
// memory of many single-cell undo steps.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <stdexcept>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/editor/bench_folder.h"
#include "editor/form1.h"
#include "editor/reg_strings.h"
#include "platform/application.h"
#include "platform/fltk/scene.h"
#include "platform/headless.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace {

using namespace tandor;

// One drag of Moves pointer moves over MagnifiedView at zoom Zoom, sweeping the
// rows back and forth (every move lands in a new cell, some outside).
void PaintingDrag(benchmark::State& State) {
  const int zoom = static_cast<int>(State.range(0));
  const int moves = 10000;
  TBenchFolder folder{"tandor-editor-bench"};
  const std::string file = folder.Path() + "/bench.cur";
  fixtures::WriteFileBytes(file, fixtures::BuildCursorFile(3, {4}));

  THeadlessBackend backend;
  TApplication application(backend, {"tandor", file}, "/usr/bin/tandor");
  TForm1* form = application.CreateForm<TForm1>();
  while (form->Zoom() > zoom) form->ZoomOutButton->Click();
  const int left = form->MagnifiedView->Left();
  const int top = form->MagnifiedView->Top();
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
    benchmark::DoNotOptimize(form->MagnifiedView->Bitmap.TakeDamage());
    benchmark::DoNotOptimize(form->ActualSize->Bitmap.TakeDamage());
  }
  if (!backend.Errors.empty()) State.SkipWithError(backend.Errors.front().c_str());
  State.SetItemsProcessed(State.iterations() * (moves + 2));
  State.counters["events_per_second"] =
      benchmark::Counter(static_cast<double>(State.iterations()) * (moves + 2), benchmark::Counter::kIsRate);
}

BENCHMARK(PaintingDrag)->Arg(10)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

// A headless editor on a one-entry 32 x 32 4-bit file whose pixels all hold
// colour 1, with colour 5 selected.
struct TBenchEditor {
  TBenchFolder Folder{"tandor-editor-bench"};
  THeadlessBackend Backend;
  std::unique_ptr<TApplication> Application;
  TForm1* Form = nullptr;

  TBenchEditor() {
    const std::string file = Folder.Path() + "/undo.cur";
    fixtures::EntrySpec spec;
    spec.Index = [](int, int) { return 1; };
    fixtures::WriteFileBytes(file, fixtures::BuildCursorFile({spec}));
    Application = std::make_unique<TApplication>(Backend, std::vector<std::string>{"tandor", file}, "/usr/bin/tandor");
    Form = Application->CreateForm<TForm1>();
    Form->SelectColor(5);
  }
  // Client point of the middle of cell (X, Y) of the magnified view.
  int CellX(int X) const { return Form->MagnifiedView->Left() + X * Form->Zoom() + Form->Zoom() / 2; }
  int CellY(int Y) const { return Form->MagnifiedView->Top() + Y * Form->Zoom() + Form->Zoom() / 2; }
};

// Every picture an undo can change (both images and both rulers) composed
// anew into the window's scene: the pixels the FLTK backend then sends.
void ComposeChangedPictures(TForm1& Form, TScene& Scene) {
  Form.ProcessPaints();
  for (const TControl* control : {static_cast<const TControl*>(Form.ActualSize), static_cast<const TControl*>(Form.MagnifiedView),
                                  static_cast<const TControl*>(Form.HotXRuler), static_cast<const TControl*>(Form.HotYRuler)})
    Scene.Compose(BoundsOf(*control));
  benchmark::DoNotOptimize(Form.MagnifiedView->Bitmap.TakeDamage());
  benchmark::DoNotOptimize(Form.ActualSize->Bitmap.TakeDamage());
}

// One stroke of 1,000 cells (a drag along the rows, one move per cell),
// then undo and redo in turn, each followed by the composition of what the
// window shows. Time per undo or redo.
void UndoRedoLongStroke(benchmark::State& State) {
  constexpr int cells = 1000;
  TBenchEditor editor;
  TForm1& form = *editor.Form;
  form.MouseDown(editor.CellX(0), editor.CellY(0), TMouseButton::mbLeft, 0);
  for (int i = 1; i < cells; ++i) {
    const int row = i / 32;
    const int column = row % 2 == 0 ? i % 32 : 31 - i % 32;  // back and forth
    form.MouseMove(editor.CellX(column), editor.CellY(row), ssLeft);
  }
  form.MouseUp(editor.CellX(0), editor.CellY(0), TMouseButton::mbLeft, 0);
  if (form.History().StepCount() != 1) State.SkipWithError("the stroke is not one step");
  TScene scene(form);
  bool undo = true;
  for (auto _ : State) {
    if (undo)
      form.Undo();
    else
      form.Redo();
    undo = !undo;
    ComposeChangedPictures(form, scene);
  }
  if (!editor.Backend.Errors.empty()) State.SkipWithError(editor.Backend.Errors.front().c_str());
  State.SetItemsProcessed(State.iterations());
}

BENCHMARK(UndoRedoLongStroke)->Unit(benchmark::kMicrosecond);

// 10,000 strokes of one cell each (a click, alternating two colours so that
// each changes its cell): the bytes the steps hold and the growth of the
// heap in use (mallinfo2) over the strokes.
void TenThousandSingleCellSteps(benchmark::State& State) {
  constexpr int strokes = 10000;
  for (auto _ : State) {
    TBenchEditor editor;
    TForm1& form = *editor.Form;
    const size_t heapBefore = mallinfo2().uordblks;
    for (int i = 0; i < strokes; ++i) {
      const int cell = i % 1024;
      form.SelectColor(cell == i % 2048 ? 5 : 9);
      form.MouseDown(editor.CellX(cell % 32), editor.CellY(cell / 32), TMouseButton::mbLeft, 0);
      form.MouseUp(editor.CellX(cell % 32), editor.CellY(cell / 32), TMouseButton::mbLeft, 0);
    }
    const size_t heapAfter = mallinfo2().uordblks;
    if (form.History().StepCount() != strokes) State.SkipWithError("a stroke made no step");
    State.counters["steps"] = static_cast<double>(form.History().StepCount());
    State.counters["history_bytes"] = static_cast<double>(form.History().MemoryBytes());
    State.counters["heap_growth_bytes"] = static_cast<double>(heapAfter - heapBefore);
  }
}

BENCHMARK(TenThousandSingleCellSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
