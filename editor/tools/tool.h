// A drawing tool of the editor: what a press, a drag and a release on the
// magnified view do (through its TToolContext), and its picture on its
// button. The table ToolInfos (tool_table.cpp) lists every tool with its
// key and caption: the Tools menu, the keys and the strip's buttons are
// made from it.
#pragma once

#include <memory>
#include <vector>

#include "document/operations/pixel_grid.h"
#include "document/operations/tool_stroke.h"
#include "editor/tools/tool_context.h"
#include "platform/controls.h"

namespace tandor {

// A tool button's side, and the colour of the pictures on the buttons.
constexpr int ToolButtonSide = 22;
constexpr TColor ToolGlyphColor{0, 0, 0};

class TTool {
public:
  virtual ~TTool() = default;

  // A press on cell Cell of the entry (it may lie outside it), the pointer
  // dragged there with the button down, and the button released there.
  virtual void Press(TToolContext& Context, TCell Cell, TShiftState Shift) = 0;
  virtual void Drag(TToolContext& /*Context*/, TCell /*Cell*/, TShiftState /*Shift*/) {}
  // A press under way follows the pointer to Cell and ends (Finish); the
  // menus then follow the selection.
  virtual void Release(TToolContext& Context, TCell Cell, TShiftState Shift) {
    if (!Pressing()) return;
    Drag(Context, Cell, Shift);
    Finish(Context);
    Context.UpdateMenus();
  }
  // A press under way ends, its step recorded: before undo, saving,
  // another tool or entry.
  virtual void Finish(TToolContext& /*Context*/) {}
  virtual bool Pressing() const { return false; }
  // Draws the tool's picture on a ToolButtonSide square button, the pen
  // and a clear brush in ToolGlyphColor.
  virtual void DrawGlyph(TCanvas& Canvas) const = 0;
};

// The press under way of Stroke (none: null) ends as one step recorded in
// Context; Stroke is then null.
inline void FinishStroke(TToolContext& Context, std::unique_ptr<TToolStroke>& Stroke) {
  if (!Stroke) return;
  const std::unique_ptr<TToolStroke> stroke = std::move(Stroke);
  Context.Record(stroke->Finish());
}

// A row of the tool table: the tool's caption (its menu item, its button's
// name "Tool<Caption>"), its key (a letter, shown in its hint and menu
// item), what its hint says of its options (or nothing), and its maker.
struct TToolInfo {
  const char* Caption;
  char Key;
  const char* Options;
  std::unique_ptr<TTool> (*Make)();
};
const std::vector<TToolInfo>& ToolInfos();

}  // namespace tandor
