// The editor's one window: the current entry of a cursor file at actual
// size and magnified, its palette, the painting modes and the hotspot
// rulers. Every handler runs through the application's Dispatch: an error it
// raises is shown in the error box and its remaining steps are skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/cursor_data.h"
#include "document/command_history.h"
#include "editor/stroke_line.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/cursors.h"
#include "platform/form.h"

namespace tandor {

class TForm1 : public TForm {
public:
  // The cells of the magnified view: the current entry's size, but never
  // fewer than the 32 x 32 the window was drawn for.
  static constexpr int32_t MinGridSide = 32;
  // The zoom runs from 1 to MaxZoom, and lower for large entries, so that
  // the magnified view of a whole entry stays within MaxViewSide pixels.
  static constexpr int32_t MaxZoom = 10;
  static constexpr int32_t MaxViewSide = 640;
  // The largest zoom for an entry whose grid is Width x Height cells.
  static int32_t MaxZoomFor(int32_t Width, int32_t Height);

  explicit TForm1(TApplication& Application);
  ~TForm1() override;

  // Controls, owned by the form (created in the order of the layout).
  TImage* Image1 = nullptr;  // Image1: the current entry at actual size
  TImage* Image2 = nullptr;  // Image2: the magnified view, FZoom pixels a cell
  TShape* mTrans = nullptr;
  TShape* mXOR = nullptr;
  TPaintBox* Hspot = nullptr;
  TPaintBox* VSpot = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TCheckBox* ShowGrid = nullptr;
  TUpDown* Navigate = nullptr;
  TLabel* Label2 = nullptr;
  TImage* Palette = nullptr;

  // Entry view, zoom and navigation.
  void ShowEntry(int32_t Index);
  void SetZoom(int32_t Value);
  void MarkCell(int32_t X, int32_t Y, bool Highlight);
  void SelectColor(int32_t Index);
  void SetMaskMode(int32_t Mode);

  // Event handlers.
  void FormCreate(TObject* Sender);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void HspotPaint(TObject* Sender);
  void VSpotPaint(TObject* Sender);
  void HspotMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void VSpotMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormDestroy(TObject* Sender);
  void Button2Click(TObject* Sender);
  void ShowGridClick(TObject* Sender);
  void NavigateClick(TObject* Sender, TUDBtnType Button);
  void mTransMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaletteMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

  // Undo and redo of the document's steps, showing the entry they change;
  // saving all entries over the file (also the close question's Yes).
  void Undo();
  void Redo();
  void SaveDocument();

  // Read access to the window's state.
  const TCursorData* Cursors() const { return FCursors.get(); }
  int32_t Zoom() const { return FZoom; }
  int32_t ZoomLimit() const { return FMaxZoom; }
  int32_t GridWidth() const { return FGridWidth; }
  int32_t GridHeight() const { return FGridHeight; }
  int32_t Index() const { return FIndex; }
  int32_t HotX() const { return FHotX; }
  int32_t HotY() const { return FHotY; }
  HCURSOR PreviewCursor() const { return FPreviewCursor; }
  HCURSOR OldCursor() const { return FOldCursor; }
  int32_t SelectedColor() const { return FColor; }
  int32_t MaskMode() const { return FMaskMode; }
  bool Drawing() const { return FDrawing; }
  bool Modified() const { return FModified; }
  const TCommandHistory& History() const { return FHistory; }

private:
  void CreateControls();
  void OpenDocument();
  void LoadDocument(const std::string& FileName);
  void ShowDocument();
  void AddKeyHints();
  void PaintCell(int32_t Column, int32_t Row);
  void BeginStroke(TCell Cell);
  void EndStroke();
  void ShowChangedEntry(int32_t Index);
  void DocumentChanged();
  void OfferAssociation();
  // Moves the controls so that the largest entry of the document fits.
  void ArrangeForDocument();
  // Shows the current entry's pixel (X, Y) on both pictures.
  void ShowPixel(int32_t X, int32_t Y);
  TCursorEntry& CurrentEntry();

  std::unique_ptr<TCursorData> FCursors;
  int32_t FZoom = 0;       // FZoom: pixels per cell of the magnified view
  int32_t FMaxZoom = MaxZoom;
  int32_t FGridWidth = MinGridSide;
  int32_t FGridHeight = MinGridSide;
  int32_t FIndex = 0;
  int32_t FHotX = 0;
  int32_t FHotY = 0;
  HCURSOR FPreviewCursor = nullptr;
  HCURSOR FOldCursor = nullptr;
  int32_t FColor = 0;
  int32_t FMaskMode = 0;
  bool FDrawing = false;
  bool FModified = false;

  TCommandHistory FHistory;
  // The stroke under way: its entry (0: none), that entry's pixel state
  // at the press, and the cell of the last pointer position.
  TEntryId FStrokeEntry = 0;
  std::vector<uint8_t> FStrokeBefore;
  TCell FStrokeCell;
  bool FNewFile = false;  // a --new cursor not yet saved
};

}  // namespace tandor
