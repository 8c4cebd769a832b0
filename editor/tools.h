// The drawing tools of the window, its colour panel and its selection:
// which tool the magnified view's presses use, the current colour (a
// palette index as the classic palette picks it, or straight RGBA), the
// selection and the clipboard. Each use of a tool from press to release is
// one undoable step, made by the document's operations
// (document/operations/).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "document/operations/selection.h"
#include "document/operations/tool_stroke.h"
#include "document/operations/transforms.h"
#include "document/picture.h"
#include "editor/tool_shapes.h"
#include "platform/controls.h"

namespace tandor {

class TForm1;
class TMenuItem;

// A colour typed in the colour dialog that names none.
class EColorTextError : public Exception {
public:
  using Exception::Exception;
};

// A tool's name, its key (a letter, shown in its hint and menu item) and
// the caption of its menu item.
struct TToolInfo {
  TTool Tool;
  char Key;
  const char* Caption;
};
const std::vector<TToolInfo>& ToolInfos();

// "#RRGGBBAA" of Color, and the colour such a text names (with or without
// '#'; six digits are opaque); false when Text names none.
std::string HexText(TRgba Color);
bool ParseHexColor(const std::string& Text, TRgba& Color);

// The palette grid of the strip: every colour of the entry's palette (up to
// MaxPaletteColors), PaletteGridColumns to a row, PaletteGridCell pixels
// apart.
constexpr int PaletteGridColumns = 8;
constexpr int PaletteGridCell = 6;
constexpr int MaxPaletteColors = 256;

class TToolBox {
public:
  explicit TToolBox(TForm1& Form);
  ~TToolBox();

  // Creates the strip's controls (tool buttons, current colour, palette
  // grid); PlaceStrip puts them in the strip whose left edge is Left.
  void CreateControls();
  void PlaceStrip(int Left);
  // The Tools menu and the tools' items of Edit and Image.
  void CreateMenus();

  TTool Tool() const { return FTool; }
  void SelectTool(TTool Tool);

  // The current colour: straight RGBA; FromPalette when it is the palette
  // colour the classic palette (or the grid, or the eyedropper on a palette
  // entry) picked, painted by its index.
  TRgba Color() const;
  bool FromPalette() const { return FFromPalette; }
  void SetColor(TRgba Color);
  void PickPaletteIndex(int32_t Index);
  // Asks for a new current colour (the colour dialog); false on cancel.
  bool ChooseColor();
  // Asks for palette colour Index of the current entry anew; one step.
  bool EditPaletteColor(int32_t Index);
  // Shows the current colour and the palette grid anew.
  void ShowColor();

  // Presses on the magnified view, already turned into cells.
  void Press(TCell Cell, TShiftState Shift);
  void Drag(TCell Cell, TShiftState Shift);
  void Release(TCell Cell, TShiftState Shift);
  // A press under way ends (its step recorded), a floating selection is
  // put down: before undo, saving, another entry.
  void Finish();
  // Whether the view has a press of a tool (other than the pencil) under way.
  bool Pressing() const { return FStroke != nullptr; }

  // The selection (empty: none) and the floating picture's place.
  TArea Selection() const { return FSelection; }
  bool Floating() const { return FFloating.has_value(); }
  void SelectAll();
  void DropSelection();
  void DeleteSelection();
  void Copy();
  void Cut();
  void Paste();
  // A whole-entry transform as one step.
  void Transform(TTransform Transform);
  // The shown selection frame drawn anew (after the view was redrawn).
  void DrawSelectionFrame();
  // The Edit and Image items follow the selection and the entry.
  void UpdateMenus();
  // The window shows an entry (anew): a selection of another entry ends.
  void EntryShown();

  // The value the current colour paints on the current entry.
  TPixelValue CurrentValue() const;

private:
  void ShowTools();
  void ShowShape(TCell Cell, TShiftState Shift);
  static bool Contains(TArea Area, TCell Cell) {
    return Cell.X >= Area.X && Cell.Y >= Area.Y && Cell.X < Area.X + Area.Width && Cell.Y < Area.Y + Area.Height;
  }
  // The entry's cells that differ from Before shown anew.
  void ShowChanges(const TPixelGrid& Before);
  void Record(std::unique_ptr<TPixelChange> Change);
  void SetSelection(TArea Area);
  void EraseSelectionFrame();
  void DrawFrame(bool Erase);
  void ShowFloat();

  TForm1& F;
  TTool FTool = TTool::Pencil;
  TRgba FColor{0, 0, 0, 255};
  bool FFromPalette = true;
  std::vector<TImage*> FToolButtons;
  TImage* FCurrentColor = nullptr;
  TImage* FPaletteGrid = nullptr;

  // The press under way of a tool that changes pixels while dragging.
  std::unique_ptr<TToolStroke> FStroke;
  bool FPressed = false;
  TCell FPressCell;
  TArea FSelection;
  TEntryId FSelectionEntry = 0;
  TArea FMoveArea;  // the selection lifted at the press
  // Dragging the selection: its area at the press, or moving the float.
  bool FMoving = false;
  TCell FMoveAt;
  struct TFloat {
    TPicture Picture;
    TCell At;
    std::unique_ptr<TToolStroke> Stroke;  // the entry before the paste
  };
  std::optional<TFloat> FFloating;
  // What this window put on the clipboard last, with its XOR pixels, so that
  // a paste of it gives them back.
  std::vector<uint8_t> FCopiedPng;
  TPicture FCopied;
};

}  // namespace tandor
