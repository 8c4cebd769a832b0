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
#include "document/operations/stroke_line.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/cursors.h"
#include "platform/form.h"
#include "render/magnification.h"

namespace tandor {

class TForm1 : public TForm {
public:
  // The magnified view's rules (render/magnification.h) under the names the
  // window's code uses; cells beyond a smaller entry are drawn in
  // OutsideColor. For entries larger than 32 x 32 the view grows up to what
  // the screen's work area holds (less WindowFrameAllowance for the
  // window's frame), and scrolls when the entry does not fit at the zoom.
  static constexpr int32_t MinGridSide = magnified::MinGridSide;
  static constexpr TColor OutsideColor = clBtnFace;
  static constexpr int32_t MaxZoom = magnified::MaxZoom;
  static constexpr int32_t MinLargeGridZoom = magnified::MinLargeGridZoom;
  static constexpr int32_t ClassicViewSide = magnified::ClassicViewSide;
  static constexpr int32_t WindowFrameAllowance = 48;
  static constexpr int32_t ScrollBarSide = 16;
  // Pixels scrolled by one step of the mouse wheel.
  static constexpr int32_t WheelStep = 48;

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
  TScrollBar* HScroll = nullptr;  // below the magnified view, when it scrolls
  TScrollBar* VScroll = nullptr;  // right of it

  // Entry view, zoom and navigation.
  void ShowEntry(int32_t Index);
  void SetZoom(int32_t Value);
  // The zoom changed so that the entry's point under (X, Y) of the view
  // stays under it.
  void ZoomAround(int32_t Value, int X, int Y);
  // Shows the magnified picture from its point (X, Y), kept within it.
  void ScrollView(int X, int Y);
  void MarkCell(int32_t X, int32_t Y, bool Highlight);
  void SelectColor(int32_t Index);
  void SetMaskMode(TPaintMode Mode);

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
  void Image2MouseWheel(TObject* Sender, TShiftState Shift, int DeltaX, int DeltaY, int X, int Y);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

  // Undo and redo of the document's steps, showing the entry they change;
  // saving all entries over the file (also the close question's Yes).
  // SaveDocument is false when the user chose not to overwrite a file that
  // changed on disk: nothing was written, the window keeps its edits.
  void Undo();
  void Redo();
  bool SaveDocument();

  // Lays the controls out for the document: the classic layout, grown for
  // its largest entry; the same whenever it is called. The caller shows
  // the entry anew after it (ShowEntry).
  void ArrangeForDocument();

  // Read access to the window's state.
  const TCursorData* Cursors() const { return FCursors.get(); }
  int32_t Zoom() const { return FZoom; }
  // The largest view the window holds; the zoom an entry is shown at first.
  int32_t ViewWidth() const { return FViewWidth; }
  int32_t ViewHeight() const { return FViewHeight; }
  int32_t FitZoom(int32_t Width, int32_t Height) const;
  // The grid lines and hotspot frame are drawn (the box checked, and a zoom
  // that leaves the pixels readable).
  bool GridShown() const;
  int32_t GridWidth() const { return FGridWidth; }
  int32_t GridHeight() const { return FGridHeight; }
  int32_t Index() const { return FIndex; }
  int32_t HotX() const { return FHotX; }
  int32_t HotY() const { return FHotY; }
  HCURSOR PreviewCursor() const { return FPreviewCursor; }
  HCURSOR OldCursor() const { return FOldCursor; }
  int32_t SelectedColor() const { return FColor; }
  TPaintMode MaskMode() const { return FMaskMode; }
  bool Drawing() const { return FDrawing; }
  bool Modified() const { return FModified; }
  const TCommandHistory& History() const { return FHistory; }

private:
  // Creates the controls at their places in the classic window (the table
  // ClassicLayout in form1.cpp), with their properties and handlers.
  void CreateControls();
  // Adds control Name at its classic place.
  template <typename T>
  T* Place(const char* Name) {
    T* control = Add<T>(Name);
    PlaceControl(*control);
    return control;
  }
  void PlaceControl(TControl& Control);
  void OpenDocument();
  void LoadDocument(const std::string& FileName);
  // Offers back the copies that unfinished saves left of FileName.
  void OfferSaveCopies(const std::string& FileName);
  // Whether the file may be saved over: unchanged on disk since it was
  // loaded or saved, or the user says so.
  bool ConfirmOverwrite();
  void ShowDocument();
  void AddKeyHints();
  void PaintCell(int32_t Column, int32_t Row);
  void BeginStroke(TCell Cell);
  void EndStroke();
  void ShowChangedEntry(int32_t Index);
  void DocumentChanged();
  void OfferAssociation();
  // Places the view, its rulers and scroll bars for the zoom and entry.
  void PlaceView();
  bool FramesHotspot() const;
  // The cell of the entry under (X, Y) of the magnified view.
  TCell CellAt(int X, int Y) const;
  // Shows the current entry's pixel (X, Y) on both pictures.
  void ShowPixel(int32_t X, int32_t Y);
  TCursorEntry& CurrentEntry();

  std::unique_ptr<TCursorData> FCursors;
  int32_t FZoom = 0;  // FZoom: pixels per cell of the magnified view
  int32_t FViewWidth = ClassicViewSide;
  int32_t FViewHeight = ClassicViewSide;
  // Where the layout puts each control (by creation order) and the client
  // size, for a file of entries up to 32 x 32.
  int32_t FGridWidth = MinGridSide;
  int32_t FGridHeight = MinGridSide;
  int32_t FIndex = 0;
  int32_t FHotX = 0;
  int32_t FHotY = 0;
  HCURSOR FPreviewCursor = nullptr;
  HCURSOR FOldCursor = nullptr;
  int32_t FColor = 0;
  TPaintMode FMaskMode = TPaintMode::Opaque;
  bool FDrawing = false;
  bool FModified = false;

  TCommandHistory FHistory;
  // The stroke under way: its entry (0: none), that entry's pixel state
  // at the press, and the cell of the last pointer position.
  TEntryId FStrokeEntry = 0;
  std::vector<uint8_t> FStrokeBefore;
  TCell FStrokeCell;
  bool FNewFile = false;  // a --new cursor not yet saved
  TFileIdentity FOnDisk;  // the file as last loaded or saved
};

}  // namespace tandor
