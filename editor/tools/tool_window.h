// What the window gives its tool box (editor/tools.h) beside the document
// (TEditorDocument): the form its controls and menus belong to, and the
// pictures that show the entry. The window implements it; the tool box and
// the tools never see the window's class.
#pragma once

#include <cstdint>

#include "document/cursor_entry.h"
#include "platform/form.h"

namespace tandor {

class TToolWindow {
public:
  // The platform form the strip's controls and the menus belong to.
  virtual TForm& ToolForm() = 0;

  // Shows pixel (X, Y) of the entry shown anew on both pictures; the whole
  // entry anew.
  virtual void ShowCell(int32_t X, int32_t Y) = 0;
  virtual void ShowWholeEntry() = 0;
  // The magnified view's picture, its pixels per cell, and whether its
  // grid lines are drawn.
  virtual TCanvas& ViewCanvas() = 0;
  virtual int32_t ViewZoom() const = 0;
  virtual bool ViewGridShown() const = 0;
  // The classic palette shows its pick moved from Old to New; the mode
  // circles show Mode.
  virtual void ShowPaletteIndex(int32_t Old, int32_t New) = 0;
  virtual void ShowPaintMode(TPaintMode Mode) = 0;
  // A floating picture came or went: it counts as a step to undo.
  virtual void ShowSteps() = 0;

protected:
  ~TToolWindow() = default;
};

}  // namespace tandor
