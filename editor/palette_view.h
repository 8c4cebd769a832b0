// The classic palette beside the actual-size picture: the entry's colours
// two to a row, the one selected framed in white.
#pragma once

#include <cstdint>
#include <functional>

#include "editor/editor_document.h"
#include "platform/controls.h"

namespace tandor {

// The palette's view of the document (TEditorDocument): another entry or
// frame shown, or the entry changed as a whole, draws the entry's colours
// anew; the tool box, the home of the colour selected, moves its frame
// (ShowSelected).
class TPaletteView final : private IDocumentObserver {
public:
  // Cells are CellSide pixels apart, two to a row, with shared borders.
  static constexpr int CellSide = 16;

  // Selected: the palette index of the colour selected.
  TPaletteView(TImage& Palette, TEditorDocument& Document, std::function<int32_t()> Selected);
  ~TPaletteView();
  TPaletteView(const TPaletteView&) = delete;
  TPaletteView& operator=(const TPaletteView&) = delete;

  // The frame of the colour selected moves from Old to New.
  void ShowSelected(int32_t Old, int32_t New);

private:
  // Another document is drawn when the window shows its first entry
  // (EntryShown).
  void EntryShown() override { Draw(); }
  void EntriesChanged() override { Draw(); }
  void EntryChanged() override { Draw(); }
  void FrameShown() override { Draw(); }
  // The entry's colours with the selected one's frame.
  void Draw();

  TImage& FPalette;
  TEditorDocument& FDocument;
  std::function<int32_t()> FSelected;
};

}  // namespace tandor
