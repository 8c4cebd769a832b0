// The editor's one window over the document it edits (editor_document.h):
// the current entry at actual size and magnified, its palette, the
// painting modes and the hotspot rulers. Every handler runs through the application's Dispatch: an error it
// raises is shown in the error box and its remaining steps are skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/cursor_data.h"
#include "document/command_history.h"
#include "document/operations/stroke_line.h"
#include "editor/animation_window.h"
#include "editor/caption_view.h"
#include "editor/editor_document.h"
#include "editor/tools/tool_window.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/menus.h"
#include "render/display_colors.h"
#include "render/magnification.h"

namespace tandor {

class TActualSizeView;
class TAnimationView;
class TEntryNavigator;
class TMagnifiedView;
class THotSpotRulers;
class TPaletteView;
class TStatusLineView;
class TToolBox;

// The window over the document (TEditorDocument): it owns the controls and
// the views, turns the user's input into the document's steps, and shows
// what the document announces (IDocumentObserver).
// The tool box gets the window's pictures through TToolWindow
// (editor/tools/tool_window.h).
class TForm1 : public TForm, private IDocumentObserver, private TToolWindow {
public:
  // The magnified view's rules (render/magnification.h) under the names the
  // window's code uses; cells beyond a smaller entry are drawn in
  // OutsideColor. For entries larger than 32 x 32 the view grows up to what
  // the screen's work area holds (less WindowFrameAllowance for the
  // window's frame), and scrolls when the entry does not fit at the zoom.
  static constexpr int32_t MinGridSide = magnified::MinGridSide;
  static constexpr TColor OutsideColor = PictureOutsideColor;
  static constexpr int32_t MaxZoom = magnified::MaxZoom;
  static constexpr int32_t MinLargeGridZoom = magnified::MinLargeGridZoom;
  static constexpr int32_t ClassicViewSide = magnified::ClassicViewSide;
  static constexpr int32_t WindowFrameAllowance = 48;
  static constexpr int32_t ScrollBarSide = 16;
  // Pixels scrolled by one step of the mouse wheel.
  static constexpr int32_t WheelStep = 48;
  // The classic controls lie below the menu bar, LayoutTop lower than in
  // the classic window; the status line runs along the bottom.
  static constexpr int32_t LayoutTop = MenuBarHeight;
  static constexpr int32_t StatusLineHeight = 20;
  // The strip of tools and colours (editor/tools.h) along the right edge,
  // beside the classic controls.
  static constexpr int32_t ToolStripWidth = 64;
  // The classic client area (entries up to 32 x 32), without the menu bar
  // and the status line; the smallest the window may be made.
  static constexpr int32_t ClassicClientWidth = 387;
  static constexpr int32_t ClassicClientHeight = 346;
  static constexpr int32_t MinClientWidth = ClassicClientWidth + ToolStripWidth;
  static constexpr int32_t MinClientHeight = LayoutTop + ClassicClientHeight + StatusLineHeight;

  explicit TForm1(TApplication& Application);
  ~TForm1() override;
  // The controls' handlers and the views point into the window.
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Controls, owned by the form (created in the order of the layout). Each
  // keeps the classic window's name as its Name (the comment's legend), by
  // which the layout places it.
  TImage* ActualSize = nullptr;         // Image1: the current entry at actual size (TActualSizeView)
  TImage* MagnifiedView = nullptr;      // Image2: FZoom pixels a cell (TMagnifiedView)
  TShape* TransparentCircle = nullptr;  // mTrans: chooses the transparent mode
  TShape* XorCircle = nullptr;          // mXOR: chooses the XOR mode
  TPaintBox* HotXRuler = nullptr;       // Hspot: above the view, sets the hotspot's column (THotSpotRulers)
  TPaintBox* HotYRuler = nullptr;       // VSpot: left of the view, sets its row
  TButton* ZoomOutButton = nullptr;     // Button1: "-"
  TButton* ZoomInButton = nullptr;      // Button2: "+"
  TCheckBox* ShowGrid = nullptr;
  TUpDown* EntryUpDown = nullptr;  // Navigate: picks the entry shown (its view: TEntryNavigator)
  TLabel* EntryCounter = nullptr;  // Label2: "1/3"
  TImage* Palette = nullptr;  // its view: TPaletteView
  TScrollBar* HScroll = nullptr;  // below the magnified view, when it scrolls
  TScrollBar* VScroll = nullptr;  // right of it
  // The status line: the pixel under the pointer, its colour, the hotspot,
  // the entry's size and kind (its view: TStatusLineView).
  TLabel* StatusLine = nullptr;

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
  // Handlers: the classic ones keep the event in their name, the control as
  // its legend (Image1MouseDown, Button2Click,
  // mTransMouseDown, Image2MouseMove, ...).
  void ActualSizeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ActualSizeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormDestroy(TObject* Sender);
  void ZoomButtonClick(TObject* Sender);
  void ShowGridClick(TObject* Sender);
  void ModeCircleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaletteMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void MagnifiedViewMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void MagnifiedViewMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void MagnifiedViewMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void MagnifiedViewMouseWheel(TObject* Sender, TShiftState Shift, int DeltaX, int DeltaY, int X, int Y);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  // The window's client area took a new size: the magnified view follows,
  // the classic controls stay.
  void FormResize(TObject* Sender);

  // The File menu's actions (menu_file.cpp). Each asks the close question
  // first where the document would be replaced; a cancel leaves all as is.
  void NewFromDialog();
  void OpenFromDialog();
  bool SaveAsFromDialog();
  void ImportPng();
  void ExportPng();
  void CloseDocument();
  // Opens FileName in the window (the caption, a fresh undo history); the
  // current document stays when it cannot be read.
  void OpenFile(const std::string& FileName);
  // Replaces the document by Document, named FileName (a new one: not yet
  // on disk).
  void ReplaceDocument(std::unique_ptr<TCursorData> Document, const std::string& FileName, bool IsNew);

  // The View menu: the actual-size picture's backdrop, the status line.
  TBackdrop Backdrop() const { return FBackdrop; }
  void SetBackdrop(TBackdrop Backdrop);

  // Undo and redo of the document's steps, showing the entry they change;
  // saving all entries over the file (also the close question's Yes).
  // SaveDocument is false when the user chose not to overwrite a file that
  // changed on disk: nothing was written, the window keeps its edits.
  // The caption of a document made by New… and not yet saved.
  static constexpr const char* UntitledCaption = TCaptionView::UntitledCaption;

  void Undo();
  void Redo();
  // The entry before or after the one shown (Page Up / Page Down).
  void PreviousEntry();
  void NextEntry();
  bool SaveDocument();
  // The Image menu's sizes (sizes.cpp), each one undoable step: a new size
  // asked for in a dialog, the entry shown removed (never the last one) or
  // moved one place, the entry shown converted to a kind asked for.
  void AddSizeFromDialog();
  void RemoveEntry();
  void MoveEntry(bool Later);
  void ConvertEntryFromDialog();
  bool Untitled() const { return FDocument.Untitled(); }

  // Lays the controls out for the document: the classic layout, grown for
  // its largest entry; the same whenever it is called. The caller shows
  // the entry anew after it (ShowEntry).
  void ArrangeForDocument();

  // What the window edits, and read access to the window's state (the
  // document's parts forwarded).
  const TEditorDocument& Document() const { return FDocument; }
  const TCursorData* Cursors() const { return FDocument.Cursors(); }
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
  int32_t Index() const { return FDocument.Index(); }
  int32_t HotX() const { return FDocument.HotX(); }
  int32_t HotY() const { return FDocument.HotY(); }
  HCURSOR PreviewCursor() const { return FPreviewCursor; }
  HCURSOR OldCursor() const { return FOldCursor; }
  // The classic palette's pick and the painting mode of the current colour
  // (its home is the tool box), and whether a tool's press is under way.
  int32_t SelectedColor() const;
  TPaintMode MaskMode() const;
  bool Drawing() const;
  bool Modified() const { return FDocument.Modified(); }
  const TCommandHistory& History() const { return FDocument.History(); }
  // The animated cursor side of the window (animation_view.*): active
  // while an .ani is open, its frame shown as the document.
  TAnimationView& AnimationView() const { return *FAnimationView; }
  // The drawing tools, colours and selection (editor/tools.h).
  TToolBox& Tools() const { return *FTools; }

private:
  std::unique_ptr<TToolBox> FTools;

  // What the tool box uses (editor/tools/tool_window.h; painting.cpp).
  TForm& ToolForm() override { return *this; }
  void ShowCell(int32_t X, int32_t Y) override { ShowPixel(X, Y); }
  void ShowWholeEntry() override;
  TCanvas& ViewCanvas() override { return MagnifiedView->Bitmap.Canvas(); }
  int32_t ViewZoom() const override { return FZoom; }
  bool ViewGridShown() const override { return GridShown(); }
  void ShowPaletteIndex(int32_t Old, int32_t New) override;
  void ShowPaintMode(TPaintMode Mode) override;
  // Undo and Redo enabled only with a step to take back or do again (a
  // floating picture not yet put down counts as one to undo, and leaves
  // none to redo).
  void ShowSteps() override;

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
  // An animation replaces the document, as ReplaceDocument.
  void ReplaceAnimation(std::unique_ptr<TAnimation> Animation, const std::string& FileName, bool IsNew);
  // The live pointer of a press on the actual-size picture ends first.
  void EndPreview();
  // Offers back the copies that unfinished saves left of FileName.
  void OfferSaveCopies(const std::string& FileName);
  // Says what was dropped in opening the damaged file FileName; the
  // document then counts as changed, so that closing asks for a save.
  void ReportRepairs(const std::string& FileName, const TNotes& Repairs);
  // Says what the user should know of the file FileName just opened (an
  // Xcursor file's images kept without being shown).
  void ReportNotes(const std::string& FileName, const TNotes& Notes);
  // Whether the file may be saved over: unchanged on disk since it was
  // loaded or saved, or the user says so.
  bool ConfirmOverwrite();
  // Writes the cursor document to FileName as a one-frame animated cursor,
  // which the window then shows with the document's undo history.
  void SaveAsAnimation(const std::string& FileName);
  // Save As… for an animation: asks for a name (.ani added when missing).
  bool SaveAnimationAsFromDialog();
  void ShowDocument();
  void AddKeyHints();
  // The menu bar with every item and its key (menu_bar.cpp).
  void CreateMenuBar();
  void CreateSizesMenu(TMenuItem& Image);
  // Places the status line along the bottom of the client area.
  void PlaceStatusLine();
  // The client height of the classic layout: MinClientHeight, or taller
  // when the tool strip needs it.
  int32_t ClassicHeight() const;
  // Asks for a file to open; true with FileName set, false on cancel.
  bool AskOpenFileName(std::string& FileName);
  // Shows the Open dialog until a file opens; false when it was cancelled.
  bool OpenFromDialogUntilLoaded();
  // A tool's press under way ends, its step recorded (undo, saving,
  // another entry, closing).
  void EndStroke();
  // The entry shown drawn anew, the colour selected kept.
  void ShowEditedEntry();

  // The document's announcements (IDocumentObserver): the entry view
  // follows, both pictures sized and drawn whole with it (the caption, the
  // palette, the status line, the navigation, the rulers, a painted pixel
  // and the hotspot's cell frame are views of their own).
  void DocumentReplaced() override;
  void EntryShown() override;
  void EntriesChanged() override;
  void EntryChanged() override;
  void FrameShown() override;
  void StepsChanged() override { ShowSteps(); }
  // Draws the entry shown on every picture (the colour selected goes back
  // to the first, as a zoom does).
  void DrawShownEntry();
  void OfferAssociation();
  // Places the view, its rulers and scroll bars for the zoom and entry.
  void PlaceView();
  // The cell of the entry under (X, Y) of the magnified view.
  TCell CellAt(int X, int Y) const;
  // Shows the current entry's pixel (X, Y) on both pictures.
  void ShowPixel(int32_t X, int32_t Y);
  TCursorEntry& CurrentEntry() { return FDocument.CurrentEntry(); }

  // Declared before the views that subscribe to it, which go first.
  TEditorDocument FDocument;
  int32_t FZoom = 0;  // FZoom: pixels per cell of the magnified view
  int32_t FViewWidth = ClassicViewSide;
  int32_t FViewHeight = ClassicViewSide;
  // Where the layout puts each control (by creation order) and the client
  // size, for a file of entries up to 32 x 32.
  int32_t FGridWidth = MinGridSide;
  int32_t FGridHeight = MinGridSide;
  HCURSOR FPreviewCursor = nullptr;
  HCURSOR FOldCursor = nullptr;
  TBackdrop FBackdrop = TBackdrop::Olive;
  std::unique_ptr<TActualSizeView> FActualSizeView;
  std::unique_ptr<TMagnifiedView> FMagnified;
  std::unique_ptr<TAnimationView> FAnimationView;
  std::unique_ptr<TStatusLineView> FStatusLineView;
  std::unique_ptr<TCaptionView> FCaptionView;
  std::unique_ptr<TEntryNavigator> FEntryNavigator;
  std::unique_ptr<TPaletteView> FPaletteView;
  std::unique_ptr<THotSpotRulers> FHotSpotRulers;
};

}  // namespace tandor
