// The drawing tools of the window, its colour panel and its selection:
// which tool (editor/tools/tool.h) the magnified view's presses use, the
// one current colour (editor/tools/current_color.h), the selection and the
// clipboard. The tool box is the tools' context (editor/tools/
// tool_context.h), on the document (TEditorDocument) and what the window
// gives it (editor/tools/tool_window.h). Each use of a tool from press to release is one undoable
// step, made by the document's operations (document/operations/).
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
#include "editor/editor_document.h"
#include "editor/tools/current_color.h"
#include "editor/tools/tool.h"
#include "editor/tools/tool_context.h"
#include "editor/tools/tool_window.h"
#include "platform/controls.h"

namespace tandor {

class TMenuItem;

// A colour typed in the colour dialog that names none.
class EColorTextError : public Exception {
public:
  using Exception::Exception;
};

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

class TToolBox : public TToolContext {
public:
  TToolBox(TEditorDocument& Document, TToolWindow& Window);
  ~TToolBox() override;

  // Creates the strip's controls (a button for each tool of the table,
  // the current colour, the palette grid); PlaceStrip puts them in the
  // strip whose top left corner is (Left, Top).
  void CreateControls();
  void PlaceStrip(int Left, int Top);
  // The strip's height as PlaceStrip lays it out: the tool buttons two to a
  // row, the current colour and the palette grid. The window is at least
  // this tall, so that a tool added to the table keeps the grid in it.
  int StripHeight() const;
  // The Tools menu (an item for each tool of the table, with its key) and
  // the tools' items of Edit and Image.
  void CreateMenus();

  // The tool the presses use: its row of the tool table.
  const TToolInfo& Tool() const { return ToolInfos()[FTool]; }
  // Selects the tool of the table captioned Caption (std::logic_error
  // when there is none).
  void SelectTool(const std::string& Caption);

  // The current colour, its one home (editor/tools/current_color.h), and
  // it as straight RGBA: the palette colour picked (by the grid, or the
  // eyedropper on a palette entry), opaque, when FromPalette.
  const TCurrentColor& CurrentColor() const override { return FColor; }
  TRgba Color() const;
  bool FromPalette() const { return FColor.FromPalette; }
  void SetColor(TRgba Color) override;
  void PickPaletteIndex(int32_t Index) override;
  // The classic palette's pick (the straight colour, when one paints,
  // still paints); the painting mode of the mode circles.
  void SelectPaletteIndex(int32_t Index);
  void SetPaintMode(TPaintMode Mode) override;
  // A document shown first: its first palette colour picked, drawn anew
  // on the classic palette with the frame of the one beside it.
  void StartPaletteIndex();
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
  // Whether the view has a press of a tool under way.
  bool Pressing() const { return FTools[FTool]->Pressing(); }

  // The selection (empty: none) and the floating picture's place.
  TArea Selection() const override { return FSelection; }
  bool Floating() const override { return FFloating.has_value(); }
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
  void UpdateMenus() override;
  // The window shows an entry (anew): a selection of another entry ends.
  void EntryShown();

  // The tools' context (editor/tools/tool_context.h).
  TCursorData& Document() override { return *FDocument.Cursors(); }
  TCursorEntry& Entry() override { return FDocument.CurrentEntry(); }
  void SetSelection(TArea Area) override;
  void MoveFloat(int32_t DeltaX, int32_t DeltaY) override;
  void PutDownFloat() override;
  void Record(std::unique_ptr<TPixelChange> Change) override;
  void PixelPainted(int32_t X, int32_t Y, bool Changed) override { FDocument.PixelPainted(X, Y, Changed); }
  // The entry's cells that differ from Before shown anew.
  void ShowChanges(const TPixelGrid& Before) override;

private:
  void ShowTools();
  // The rows of tool buttons with the gap below them.
  int ToolRowsHeight() const;
  void EraseSelectionFrame();
  void DrawFrame(bool Erase);
  void ShowFloat();

  TEditorDocument& FDocument;
  TToolWindow& FWindow;
  // One tool object for each row of the tool table, and the index of the
  // one the presses use.
  std::vector<std::unique_ptr<TTool>> FTools;
  size_t FTool = 0;
  TCurrentColor FColor;
  std::vector<TImage*> FToolButtons;
  TImage* FColorSwatch = nullptr;
  TImage* FPaletteGrid = nullptr;

  TArea FSelection;
  TEntryId FSelectionEntry = 0;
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
