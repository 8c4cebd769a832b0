// What a tool may use while it acts on the magnified view (after Aseprite's
// tool loop): the entry being edited, the current colour and painting mode,
// the selection, recording a step and showing the cells that changed. The
// tool box implements it (editor/tools.h).
#pragma once

#include <cstdint>
#include <memory>

#include "document/commands.h"
#include "document/operations/pixel_grid.h"
#include "document/operations/selection.h"
#include "editor/tools/current_color.h"

namespace tandor {

class TToolContext {
public:
  virtual ~TToolContext() = default;

  virtual TCursorData& Document() = 0;
  // The entry shown, which the tool edits.
  virtual TCursorEntry& Entry() = 0;

  virtual const TCurrentColor& CurrentColor() const = 0;
  // The current colour becomes straight Color, or palette colour Index
  // (painted by its index); the painting mode Mode.
  virtual void SetColor(TRgba Color) = 0;
  virtual void PickPaletteIndex(int32_t Index) = 0;
  virtual void SetPaintMode(TPaintMode Mode) = 0;

  // The selection (empty: none) of the entry shown; whether a pasted
  // picture floats in it, moved by MoveFloat; PutDownFloat makes it part of
  // the entry, one step.
  virtual TArea Selection() const = 0;
  virtual void SetSelection(TArea Area) = 0;
  virtual bool Floating() const = 0;
  virtual void MoveFloat(int32_t DeltaX, int32_t DeltaY) = 0;
  virtual void PutDownFloat() = 0;

  // Records Change (done already; null: nothing changed) as one step.
  virtual void Record(std::unique_ptr<TPixelChange> Change) = 0;
  // Pixel (X, Y) was painted by the press under way (Changed: it holds
  // another value now): it is shown, and the document counts as changed
  // until the step comes at the release.
  virtual void PixelPainted(int32_t X, int32_t Y, bool Changed) = 0;
  // The entry's cells that differ from Before shown anew.
  virtual void ShowChanges(const TPixelGrid& Before) = 0;
  // The Edit and Image menus follow the selection.
  virtual void UpdateMenus() = 0;
};

}  // namespace tandor
