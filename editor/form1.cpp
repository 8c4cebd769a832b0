// The window: its controls and their layout, creation and destruction.
#include "editor/form1.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "base/printable.h"
#include "editor/actual_size_view.h"
#include "editor/command_line.h"
#include "editor/animation_view.h"
#include "editor/desktop_association.h"
#include "editor/entry_navigator.h"
#include "editor/hotspot_rulers.h"
#include "editor/magnified_view.h"
#include "editor/new_cursor.h"
#include "editor/open_file.h"
#include "editor/palette_view.h"
#include "document/operations/entry_sizes.h"
#include "editor/reg_strings.h"
#include "editor/status_line_view.h"
#include "editor/tools.h"
#include "render/display_colors.h"

namespace tandor {

namespace {

// Where a control goes when the file's largest entry is larger than 32 x 32:
// the actual-size picture grows right and down, the magnified view and its
// rulers move right by as much, and every control below the picture moves
// down by as much.
enum class TAnchor { Fixed, Right, Below };

// One control of the classic window: its name and its place there.
struct TControlPlace {
  const char* Name;
  int Left;
  int Top;
  int Width;
  int Height;
  TAnchor Anchor;
};

// Every control, in the order it is created (and drawn and tabbed through).
// The scroll bars have no place until the magnified view scrolls.
constexpr TControlPlace ClassicLayout[] = {
    {"Image1", 8, 16, 32, 32, TAnchor::Fixed},    {"mTrans", 8, 128, 17, 17, TAnchor::Below},
    {"mXOR", 24, 128, 17, 17, TAnchor::Below},    {"Image2", 56, 16, 320, 320, TAnchor::Right},
    {"Hspot", 56, 8, 321, 9, TAnchor::Right},     {"VSpot", 48, 16, 9, 321, TAnchor::Right},
    {"Label2", 8, 64, 32, 13, TAnchor::Below},    {"Palette", 8, 146, 33, 129, TAnchor::Below},
    {"Button1", 8, 88, 17, 17, TAnchor::Below},   {"Button2", 24, 88, 17, 17, TAnchor::Below},
    {"ShowGrid", 8, 104, 38, 17, TAnchor::Below}, {"Navigate", 8, 48, 33, 17, TAnchor::Below},
    {"HScroll", 0, 0, 0, 0, TAnchor::Below},      {"VScroll", 0, 0, 0, 0, TAnchor::Below},
};

// The classic place of a control; null for one placed by its own code
// (the status line, panels beside the classic controls).
const TControlPlace* FindPlace(const std::string& Name) {
  for (const TControlPlace& place : ClassicLayout)
    if (Name == place.Name) return &place;
  return nullptr;
}

const TControlPlace& PlaceOf(const std::string& Name) {
  if (const TControlPlace* place = FindPlace(Name)) return *place;
  throw std::logic_error("no place for control " + Name);
}

}  // namespace

TForm1::TForm1(TApplication& Application) : TForm(Application) {
  SetCaption("Tandor");
  Left = 194;
  Top = 110;
  ClientWidth = MinClientWidth;
  ClientHeight = MinClientHeight;
  Resizable = true;
  TForm::MinClientWidth = TForm1::MinClientWidth;
  TForm::MinClientHeight = TForm1::MinClientHeight;
  ShowHint = true;
  // The caption follows first (the animation's title adds to it), then the
  // views of the controls (CreateControls), then the window's pictures,
  // then the animation's.
  FCaptionView = std::make_unique<TCaptionView>(*this, FDocument);
  FTools = std::make_unique<TToolBox>(FDocument, static_cast<TToolWindow&>(*this));
  CreateControls();
  // A painted pixel is drawn on the actual-size picture, then on the
  // magnified view, as the classic window drew it.
  FActualSizeView = std::make_unique<TActualSizeView>(*ActualSize, FDocument, FBackdrop);
  FMagnified = std::make_unique<TMagnifiedView>(*MagnifiedView, *ActualSize, *ShowGrid, FZoom, *FActualSizeView,
                                                FDocument);
  FDocument.Subscribe(*this);
  // After the magnified view: a moved hotspot's cells are framed, then its ruler drawn.
  FHotSpotRulers = std::make_unique<THotSpotRulers>(*HotXRuler, *HotYRuler, *MagnifiedView, FZoom, FDocument);
  FAnimationView =
      std::make_unique<TAnimationView>(TAnimationWindow{*this, *ActualSize, FBackdrop, FOldCursor,
                                                        [this] { EndStroke(); }, [this] { ShowEditedEntry(); }},
                                       FDocument);
  CreateMenuBar();
  AddKeyHints();
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
  OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
  OnResize = [this](TObject* Sender) { FormResize(Sender); };
}

TForm1::~TForm1() { FDocument.Unsubscribe(*this); }

void TForm1::PlaceControl(TControl& Control) {
  const TControlPlace& place = PlaceOf(Control.Name());
  Control.SetBounds(place.Left, LayoutTop + place.Top, place.Width, place.Height);
}

void TForm1::CreateControls() {
  ActualSize = Place<TImage>("Image1");
  ActualSize->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    ActualSizeMouseDown(S, B, Sh, X, Y);
  };
  ActualSize->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    ActualSizeMouseUp(S, B, Sh, X, Y);
  };

  const TMouseEvent modePress = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    ModeCircleMouseDown(S, B, Sh, X, Y);
  };
  TransparentCircle = Place<TShape>("mTrans");
  TransparentCircle->Shape = TShapeType::stCircle;
  TransparentCircle->Brush.Color = TransparentColor;
  TransparentCircle->Pen.Color = clWhite;
  TransparentCircle->Hint = "Transparent";
  TransparentCircle->Tag = static_cast<int>(TPaintMode::Opaque);
  TransparentCircle->OnMouseDown = modePress;

  XorCircle = Place<TShape>("mXOR");
  XorCircle->Shape = TShapeType::stCircle;
  XorCircle->Brush.Color = InvertColor;
  XorCircle->Pen.Color = clBlack;
  XorCircle->Hint = "XOR";
  XorCircle->Tag = static_cast<int>(TPaintMode::Masked);
  XorCircle->OnMouseDown = modePress;

  MagnifiedView = Place<TImage>("Image2");
  MagnifiedView->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    MagnifiedViewMouseDown(S, B, Sh, X, Y);
  };
  MagnifiedView->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) {
    MagnifiedViewMouseMove(S, Sh, X, Y);
  };
  MagnifiedView->OnMouseWheel = [this](TObject* S, TShiftState Sh, int Dx, int Dy, int X, int Y) {
    MagnifiedViewMouseWheel(S, Sh, Dx, Dy, X, Y);
  };
  MagnifiedView->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    MagnifiedViewMouseUp(S, B, Sh, X, Y);
  };

  HotXRuler = Place<TPaintBox>("Hspot");
  HotYRuler = Place<TPaintBox>("VSpot");

  EntryCounter = Place<TLabel>("Label2");
  EntryCounter->Alignment = TAlignment::taCenter;
  EntryCounter->AutoSize = false;
  EntryCounter->SetCaption("Label2");

  Palette = Place<TImage>("Palette");
  Palette->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    PaletteMouseDown(S, B, Sh, X, Y);
  };

  const TNotifyEvent zoomClick = [this](TObject* S) { ZoomButtonClick(S); };
  ZoomOutButton = Place<TButton>("Button1");
  ZoomOutButton->Caption = "-";
  ZoomOutButton->Tag = -1;
  ZoomOutButton->TabOrder = 0;
  ZoomOutButton->TabStop = false;
  ZoomOutButton->OnClick = zoomClick;

  ZoomInButton = Place<TButton>("Button2");
  ZoomInButton->Caption = "+";
  ZoomInButton->Tag = 1;
  ZoomInButton->TabOrder = 1;
  ZoomInButton->TabStop = false;
  ZoomInButton->OnClick = zoomClick;

  ShowGrid = Place<TCheckBox>("ShowGrid");
  ShowGrid->Caption = "Grid";
  ShowGrid->SetChecked(true);
  ShowGrid->TabOrder = 2;
  ShowGrid->OnClick = [this](TObject* S) { ShowGridClick(S); };

  EntryUpDown = Place<TUpDown>("Navigate");
  EntryUpDown->Horizontal = true;
  EntryUpDown->Min = 0;
  EntryUpDown->Position = 0;
  EntryUpDown->Wrap = false;
  EntryUpDown->TabOrder = 3;

  // Shown only while the magnified view scrolls (PlaceView).
  HScroll = Place<TScrollBar>("HScroll");
  HScroll->Horizontal = true;
  HScroll->OnChange = [this](TObject*) { ScrollView(HScroll->Position(), MagnifiedView->ScrollY()); };
  VScroll = Place<TScrollBar>("VScroll");
  VScroll->Horizontal = false;
  VScroll->OnChange = [this](TObject*) { ScrollView(MagnifiedView->ScrollX(), VScroll->Position()); };

  // Placed by PlaceStatusLine, outside the classic layout: the tool strip,
  // then the status line.
  FTools->CreateControls();
  StatusLine = Add<TLabel>("StatusLine");
  StatusLine->AutoSize = false;
  PlaceStatusLine();
  // The palette draws an entry's colours before the window's zoom moves
  // the frame of the colour selected, as the classic window drew them.
  FPaletteView = std::make_unique<TPaletteView>(*Palette, FDocument, [this] { return SelectedColor(); });
  FStatusLineView = std::make_unique<TStatusLineView>(*StatusLine, FDocument);
  FEntryNavigator = std::make_unique<TEntryNavigator>(*EntryUpDown, *EntryCounter, FDocument);
}

void TForm1::PlaceStatusLine() {
  StatusLine->SetBounds(0, ClientHeight - StatusLineHeight, ClientWidth, StatusLineHeight);
  FTools->PlaceStrip(ClientWidth - ToolStripWidth, LayoutTop);
}

void TForm1::OfferAssociation() {
  const std::string exe = Application().ExeName();
  if (Application().MessageBox("Associate CUR files to " + Printable(exe) + " ?", "Confirmation", MB_YESNO) != IDYES) {
    return;
  }
  // Each write is attempted whatever the previous one gave.
  SetRegString(HKEY_CLASSES_ROOT, ".cur", "", "curfile");
  SetRegString(HKEY_CLASSES_ROOT, "curfile\\DefaultIcon", "", "%1");
  SetRegString(HKEY_CLASSES_ROOT, "curfile\\shell\\open\\command", "", "\"" + exe + "\" \"%1\"");
  WriteDesktopAssociation(exe);
}

void TForm1::FormCreate(TObject* /*Sender*/) {
  if (GetRegString(HKEY_CLASSES_ROOT, ".cur", "", "").empty()) OfferAssociation();
  OpenDocument();
}

// The document named by the arguments: a file loaded, or a new cursor;
// without an argument, the file chosen in the Open dialog (cancelled: the
// program ends with status 0). Without a document holding an entry the
// window has nothing to show: the error is shown and the program ends with
// status 1 (2 for wrong usage).
void TForm1::OpenDocument() {
  std::vector<std::string> args;
  for (int i = 1; i <= Application().ParamCount(); ++i) args.push_back(Application().ParamStr(i));
  TEditorOptions options;
  try {
    options = ParseEditorArguments(args);
  } catch (const EUsageError& Error) {
    Application().ShowException(Error);
    Application().Terminate(UsageExitStatus);
    return;
  }
  const bool isNew = options.Action == TEditorOptions::TAction::New;
  if (options.Action == TEditorOptions::TAction::None) {
    if (!OpenFromDialogUntilLoaded()) Application().Terminate(0);
    return;
  }
  if (options.Action != TEditorOptions::TAction::Open && !isNew) {
    Application().Terminate(0);
    return;
  }
  FDocument.SetFileName(options.FileName);
  try {
    if (isNew) {
      RefuseExistingName(options.FileName);
      if (options.Animation)
        FDocument.OpenAnimation(TAnimation::New(options.Frames), options.FileName, true);
      else if (options.Sides.size() > 1)
        FDocument.OpenCursor(NewCursorOfSides(options.Sides, options.BitCount), options.FileName, true);
      else
        FDocument.OpenCursor(NewCursorDocument(options.Size, options.BitCount), options.FileName, true);
    } else {
      OfferSaveCopies(options.FileName);
      LoadDocument(options.FileName);
    }
    FDocument.Show();
  } catch (const std::exception& Error) {
    Application().ShowException(Error);
    Application().Terminate(1);
  }
}

void TForm1::LoadDocument(const std::string& FileName) {
  // Looked at before reading, so that a change while it is read shows too.
  const TFileIdentity onDisk = FileIdentityOf(FileName);
  TOpenedFile opened = ReadDocumentFile(FileName);
  if (opened.Animation)
    FDocument.OpenAnimation(std::move(opened.Animation), FileName, false);
  else
    FDocument.OpenCursor(std::move(opened.Cursor), FileName, false);
  FDocument.SetOnDisk(onDisk);
  ReportRepairs(FileName, opened.Repairs);
  ReportNotes(FileName, opened.Notes);
}

void TForm1::ShowDocument() {
  ArrangeForDocument();
  FZoom = 0;  // the first entry chooses its zoom

  // The first display.
  ShowEntry(0);
  SetMaskMode(TPaintMode::Opaque);
  FTools->StartPaletteIndex();
}

// Another document: shown from its first entry.
void TForm1::DocumentReplaced() {
  ShowDocument();
  ShowSteps();
}

int32_t TForm1::FitZoom(int32_t Width, int32_t Height) const {
  return magnified::FitZoom(FViewWidth, FViewHeight, Width, Height);
}

void TForm1::ArrangeForDocument() {
  // The window keeps one layout for all entries of the file: the one that
  // holds the largest. For entries of at most 32 x 32 that is the layout
  // drawn above, unchanged.
  int32_t gridWidth = MinGridSide, gridHeight = MinGridSide;
  const TCursorData& document = *FDocument.Cursors();
  for (int32_t i = 0; i < document.Count(); ++i) {
    const TCursorEntry& entry = document.GetEntry(i);
    gridWidth = std::max(gridWidth, entry.Width());
    gridHeight = std::max(gridHeight, entry.Height());
  }
  // The actual-size picture grows right and down; the controls below it
  // move down, the magnified view and its rulers move right.
  const int dx = gridWidth - MinGridSide, dy = gridHeight - MinGridSide;
  for (const auto& control : Controls()) {
    const TControlPlace* place = FindPlace(control->Name());
    if (!place) continue;
    control->SetBounds(place->Left + (place->Anchor == TAnchor::Right ? dx : 0),
                       LayoutTop + place->Top + (place->Anchor == TAnchor::Below ? dy : 0), place->Width,
                       place->Height);
  }
  // Margins as in the classic window: 11 pixels right of the view (then the
  // tool strip), 10 below
  // it, and 71 below the palette; then the status line.
  constexpr int RightMargin = 11 + ToolStripWidth, BottomMargin = 10 + StatusLineHeight,
                PaletteMargin = 71 + StatusLineHeight;
  ClientWidth = MinClientWidth;
  ClientHeight = TForm::MinClientHeight = ClassicHeight();
  FViewWidth = FViewHeight = ClassicViewSide;
  struct TPlaceStatus {
    TForm1& Form;
    ~TPlaceStatus() {
      // Under everything the layout placed, above the status line.
      Form.FAnimationView->ArrangeStrip(Form.ClientHeight - StatusLineHeight);
      Form.PlaceStatusLine();
    }
  } placeStatus{*this};
  if (gridWidth == MinGridSide && gridHeight == MinGridSide) return;
  // The view as large as the largest entry at the largest zoom, but within
  // the screen from where the window opens (the one holding that place),
  // with room for its scroll bars.
  const TRect screen = Application().Backend().WorkArea(Left, Top);
  const int screenWidth = screen.Right - Left - WindowFrameAllowance;
  const int screenHeight = screen.Bottom - Top - WindowFrameAllowance;
  const int roomWidth = screenWidth - MagnifiedView->Left() - ScrollBarSide - RightMargin;
  const int roomHeight = screenHeight - MagnifiedView->Top() - ScrollBarSide - BottomMargin;
  FViewWidth = std::min(gridWidth * MaxZoom, std::max(ClassicViewSide, roomWidth));
  FViewHeight = std::min(gridHeight * MaxZoom, std::max(ClassicViewSide, roomHeight));
  ClientWidth = std::max(ClientWidth, MagnifiedView->Left() + FViewWidth + ScrollBarSide + RightMargin);
  ClientHeight = std::max({ClientHeight, MagnifiedView->Top() + FViewHeight + ScrollBarSide + BottomMargin,
                           Palette->Top() + Palette->Height() + PaletteMargin});
}

int32_t TForm1::ClassicHeight() const {
  return std::max(MinClientHeight, LayoutTop + FTools->StripHeight() + StatusLineHeight);
}

void TForm1::FormDestroy(TObject* /*Sender*/) {
  FAnimationView->Close();
  FDocument.Close();
}

}  // namespace tandor
