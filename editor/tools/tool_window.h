// What the window gives its tool box (editor/tools.h): the document and the
// entry being edited, the history of steps, and the pictures that show them.
// The window implements it; the tool box and the tools never see the
// window's class.
#pragma once

#include <cstdint>
#include <memory>

#include "document/commands.h"
#include "editor/tools/current_color.h"
#include "platform/form.h"

namespace tandor {

class TToolWindow {
public:
  virtual ~TToolWindow() = default;

  // The platform form the strip's controls and the menus belong to.
  virtual TForm& ToolForm() = 0;
  // A document with an entry is shown (the tools act on none otherwise).
  virtual bool HasEntry() const = 0;
  virtual TCursorData& Document() = 0;
  // The entry shown, which the tools edit.
  virtual TCursorEntry& EditedEntry() = 0;

  // Records Change (done already; null: nothing changed) as one step; the
  // document's changed state follows.
  virtual void RecordStep(std::unique_ptr<TPixelChange> Change) = 0;
  // Does Command as one step and shows the entry it changed.
  virtual void ExecuteStep(std::unique_ptr<TCommand> Command) = 0;
  // A pixel changed by a press under way: the document counts as changed
  // until its step is recorded.
  virtual void MarkChanged() = 0;

  // Shows pixel (X, Y) of the edited entry anew on both pictures; the
  // whole entry anew.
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
};

}  // namespace tandor
