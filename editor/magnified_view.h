// The current entry magnified, with its grid and the hotspot's cell frame.
#pragma once

#include <cstdint>

#include "document/operations/stroke_line.h"
#include "editor/actual_size_view.h"
#include "editor/editor_document.h"
#include "platform/controls.h"

namespace tandor {

// The magnified picture's view of the document (TEditorDocument): a
// painted pixel redraws its cell alone, a moved hotspot its two cells'
// frames. It is stretched from the actual-size picture, whose size is the
// grid's; the window keeps the zoom (Zoom, read at each drawing), the
// view's place and its scrolling, and has it drawn whole (Draw).
class TMagnifiedView final : private IDocumentObserver {
public:
  TMagnifiedView(TImage& View, TImage& ActualSize, TCheckBox& ShowGrid, const int32_t& Zoom,
                 TActualSizeView& ActualSizeView, TEditorDocument& Document);
  ~TMagnifiedView();
  TMagnifiedView(const TMagnifiedView&) = delete;
  TMagnifiedView& operator=(const TMagnifiedView&) = delete;

  // The grid lines and hotspot frame are drawn (the box checked, and a zoom
  // that leaves the pixels readable).
  bool GridShown() const;
  // The entry stretched over the picture, with the grid and hotspot frame
  // when shown.
  void Draw();
  void MarkCell(int32_t X, int32_t Y, bool Highlight);
  // The cell of the entry's pixel (X, Y) as the entry now holds it.
  void ShowCell(int32_t X, int32_t Y);
  // The cell of the entry under (X, Y) of the picture.
  TCell CellAt(int X, int Y) const;

private:
  void PixelChanged(int32_t X, int32_t Y) override { ShowCell(X, Y); }
  // The hotspot's cell frame moves (its rulers are a view of their own).
  void HotSpotChanged(TPoint Before) override;
  bool FramesHotspot() const;
  int32_t GridWidth() const { return FActualSize.Bitmap.Width(); }
  int32_t GridHeight() const { return FActualSize.Bitmap.Height(); }

  TImage& FView;
  TImage& FActualSize;
  TCheckBox& FShowGrid;
  const int32_t& FZoom;
  TActualSizeView& FActualSizeView;
  TEditorDocument& FDocument;
};

}  // namespace tandor
