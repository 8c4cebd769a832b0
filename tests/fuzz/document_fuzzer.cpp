// libFuzzer target for loading cursor files: load the input, draw, paint and
// take the picture of every entry, use the drawing tools on it and undo them
// (the entry's bytes must come back exactly), save to memory, load that and
// save again. Loading with repairs keeps the same entries.
// Both saves must be byte-identical, the saved file must load without error,
// and each of its records must count the bytes of its entry, the images
// following the directory back to back to the end of the file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "document/cursor_data.h"
#include "document/errors.h"
#include "document/operations/fill.h"
#include "document/operations/selection.h"
#include "document/operations/shapes.h"
#include "document/operations/tool_stroke.h"
#include "document/operations/transforms.h"
#include "base/streams.h"
#include "render/draw_entry.h"

namespace {

// Drawing covers the entry, and at least 32 x 32 pixels.
class CheckingSurface : public tandor::IPixelSurface {
public:
  CheckingSurface(int Width, int Height) : FWidth(std::max(Width, 32)), FHeight(std::max(Height, 32)) {}
  void SetPixelColor(int X, int Y, tandor::TColor) override {
    if (X < 0 || X >= FWidth || Y < 0 || Y >= FHeight) Fail("drawing outside the grid");
    ++Count;
  }
  bool Complete() const { return Count == FWidth * FHeight; }
  int Count = 0;
  int FWidth, FHeight;
  static void Fail(const char* What) {
    std::fprintf(stderr, "document_fuzzer: %s\n", What);
    std::abort();
  }
};

std::vector<uint8_t> Save(tandor::TCursorData& Data, int32_t Index) {
  tandor::TMemoryStream out;
  Data.SaveToStream(Index, out);
  return std::move(out.Bytes());
}

uint32_t U32At(const std::vector<uint8_t>& Bytes, size_t At) {
  return Bytes[At] | Bytes[At + 1] << 8 | Bytes[At + 2] << 16 | uint32_t{Bytes[At + 3]} << 24;
}

void CheckLayout(const std::vector<uint8_t>& File) {
  constexpr size_t HeaderSize = 6, RecordSize = 16;
  if (File.size() < HeaderSize) CheckingSurface::Fail("saved file shorter than its header");
  const size_t count = File[4] | File[5] << 8;
  size_t next = HeaderSize + RecordSize * count;
  if (File.size() < next) CheckingSurface::Fail("saved file shorter than its directory");
  for (size_t i = 0; i < count; ++i) {
    const size_t record = HeaderSize + RecordSize * i;
    if (U32At(File, record + 12) != next) CheckingSurface::Fail("an image not where the one before ends");
    next += U32At(File, record + 8);
  }
  if (next != File.size()) CheckingSurface::Fail("the images do not end where the file ends");
}

void LoadOrFail(tandor::TCursorData& Data, const std::vector<uint8_t>& Bytes) {
  tandor::TMemoryStream in(Bytes);
  try {
    Data.LoadFromStream(in);
  } catch (const tandor::Exception& e) {
    std::fprintf(stderr, "document_fuzzer: saved file does not load: %s\n", e.what());
    std::abort();
  }
}

// Tools derived from Seed on entry Index as one step: done and undone, the
// entry saves to the same bytes as before.
void CheckToolUndo(tandor::TCursorData& Document, int32_t Index, uint8_t Seed) {
  using namespace tandor;
  TCursorEntry& entry = Document.GetEntry(Index);
  const int32_t w = entry.Width(), h = entry.Height();
  const std::vector<uint8_t> before = Save(Document, Index);
  const TPaintMode mode = Seed & 4 ? TPaintMode::Masked : TPaintMode::Opaque;
  const auto channel = [Seed](int Times) { return static_cast<uint8_t>(Seed * Times); };
  const TPixelValue value = entry.ValueFor(TRgba{channel(1), channel(3), channel(7), channel(Seed & 8 ? 0 : 5)}, mode);
  TPixelGrid grid = GridOf(entry);
  if (grid.Width != w || grid.Height != h || grid.Values.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
    CheckingSurface::Fail("grid of the wrong size");
  FloodFill(grid, TCell{Seed % w, Seed / 3 % h}, value);
  PaintCells(
      grid,
      ShapeCells(static_cast<TShapeKind>(Seed % 5), TCell{Seed % 9 - 3, Seed % 7 - 2}, TCell{w - Seed % 5, Seed}, w, h),
      value);
  grid = Transformed(grid, w == h ? static_cast<TTransform>(Seed % 8) : TTransform::FlipVertical);
  PastePicture(grid, entry, CopyArea(entry, TArea{Seed % 5, Seed % 3, Seed % 11, Seed % 13}), TCell{Seed % 6 - 2, 1});
  std::unique_ptr<TPixelChange> change = StorePixels(Document, entry.Id(), grid);
  if (!change) return;
  const std::vector<uint8_t> done = Save(Document, Index);
  change->Undo(Document);
  if (Save(Document, Index) != before) CheckingSurface::Fail("a tool's step undone differs");
  change->Do(Document);
  if (Save(Document, Index) != done) CheckingSurface::Fail("a tool's step done again differs");
  change->Undo(Document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  tandor::TCursorData document;
  tandor::TMemoryStream input(std::vector<uint8_t>(Data, Data + Size));
  try {
    document.LoadFromStream(input);
  } catch (const tandor::Exception&) {
    // Malformed input: the entries read whole stay and are saved below.
  }
  // Opened with repairs, the same entries stay; a repair is noted exactly
  // when some were dropped, and then without an error.
  {
    tandor::TCursorData repaired;
    tandor::TMemoryStream again(std::vector<uint8_t>(Data, Data + Size));
    tandor::TNotes repairs;
    bool failed = false;
    try {
      repaired.LoadFromStream(again, repairs);
    } catch (const tandor::Exception&) {
      failed = true;
    }
    if (repaired.Count() != document.Count()) CheckingSurface::Fail("repairing keeps other entries");
    if (repairs.size() > 1 || (!repairs.empty() && (failed || document.Count() == 0)))
      CheckingSurface::Fail("a repair without an entry kept, or more than one note");
  }

  // Paint a few pixels derived from the input, then draw.
  for (int32_t i = 0; i < document.Count(); ++i) {
    tandor::TCursorEntry& entry = document.GetEntry(i);
    const uint8_t seed = Size ? Data[static_cast<size_t>(i) % Size] : 0;
    const std::vector<uint8_t> state = entry.PixelState();
    const auto mode = seed & 1 ? tandor::TPaintMode::Masked : tandor::TPaintMode::Opaque;
    entry.SetPixel(seed % 40 - 4, seed / 7 % 40 - 4, seed % 19 - 2, mode);
    if (seed & 2) {
      // Undoing restores the pixels exactly.
      const tandor::TPicture painted = entry.Picture();
      entry.SetPixelState(state);
      entry.SetPixelState(entry.PixelState());
      entry.Paint(seed % 40 - 4, seed / 7 % 40 - 4, seed % 19 - 2, mode);
      if (entry.Picture().Pixels != painted.Pixels) CheckingSurface::Fail("painting again differs");
    }
    entry.PaletteColor(seed - 8);
    CheckToolUndo(document, i, seed);
    const tandor::TPicture picture = entry.Picture();
    if (static_cast<int64_t>(picture.Pixels.size()) != int64_t{entry.Width()} * entry.Height())
      CheckingSurface::Fail("picture of the wrong size");
    CheckingSurface surface(entry.Width(), entry.Height());
    DrawEntry(document, i, surface);
    if (!surface.Complete()) CheckingSurface::Fail("drawing missed pixels");
  }

  const std::vector<uint8_t> first = Save(document, -1);
  CheckLayout(first);
  tandor::TCursorData reloaded;
  LoadOrFail(reloaded, first);
  if (reloaded.Count() != document.Count()) CheckingSurface::Fail("entry count changed");
  const std::vector<uint8_t> second = Save(reloaded, -1);
  if (first != second) CheckingSurface::Fail("the two saves differ");

  if (document.Count() > 0) {
    const int32_t last = document.Count() - 1;
    const std::vector<uint8_t> one = Save(document, last);
    CheckLayout(one);
    tandor::TCursorData single;
    LoadOrFail(single, one);
    if (single.Count() != 1 || Save(single, 0) != one) CheckingSurface::Fail("one-entry save does not round-trip");
  }
  return 0;
}
