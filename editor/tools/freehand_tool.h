// The tools that paint the cells the pointer passes over (the pencil and
// the eraser): each press to release one stroke, recorded by a
// TToolStroke, every cell on the line from the last position painted so
// that a fast drag leaves no gaps.
#pragma once

#include <memory>

#include "document/operations/tool_stroke.h"
#include "editor/tools/tool.h"

namespace tandor {

class TFreehandTool : public TTool {
public:
  void Press(TToolContext& Context, TCell Cell, TShiftState Shift) override;
  void Drag(TToolContext& Context, TCell Cell, TShiftState Shift) override;
  // The stroke ends where the last drag left it.
  void Release(TToolContext& Context, TCell Cell, TShiftState Shift) override;
  void Finish(TToolContext& Context) override;
  bool Pressing() const override { return FStroke != nullptr; }

protected:
  // Paints cell (X, Y) of Entry, within it; true when a stored pixel changed.
  virtual bool PaintCell(TCursorEntry& Entry, const TCurrentColor& Color, int32_t X, int32_t Y) = 0;

private:
  void Paint(TToolContext& Context, TCursorEntry& Entry, int32_t X, int32_t Y);

  std::unique_ptr<TToolStroke> FStroke;
  TCell FLastCell;  // the cell of the last pointer position
};

}  // namespace tandor
