// The two hotspot rulers along the magnified view: a triangle at the
// hotspot's column above it and at its row left of it.
#pragma once

#include <cstdint>

#include "editor/editor_document.h"
#include "platform/controls.h"

namespace tandor {

// The rulers' view of the document (TEditorDocument): a moved hotspot
// draws the ruler of the coordinate that changed; a press on a ruler moves
// the hotspot there. The window places them along what the magnified view
// shows and draws them anew with it.
class THotSpotRulers final : private IDocumentObserver {
public:
  // View: the magnified view the rulers follow (its scroll), Zoom: its
  // pixels a cell, read at each drawing and press.
  THotSpotRulers(TPaintBox& XRuler, TPaintBox& YRuler, const TImage& View, const int32_t& Zoom,
                 TEditorDocument& Document);
  ~THotSpotRulers();
  THotSpotRulers(const THotSpotRulers&) = delete;
  THotSpotRulers& operator=(const THotSpotRulers&) = delete;

private:
  void HotSpotChanged(TPoint Before) override;
  // A press at X of the column ruler, at Y of the row ruler.
  void PressColumn(int X);
  void PressRow(int Y);

  TPaintBox& FXRuler;
  TPaintBox& FYRuler;
  const TImage& FView;
  const int32_t& FZoom;
  TEditorDocument& FDocument;
};

}  // namespace tandor
