// The window: its controls and their layout, creation and destruction.
#include "editor/form1.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "base/printable.h"
#include "editor/command_line.h"
#include "editor/animation_view.h"
#include "editor/desktop_association.h"
#include "editor/new_cursor.h"
#include "editor/open_file.h"
#include "document/operations/entry_sizes.h"
#include "editor/reg_strings.h"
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
  FTools = std::make_unique<TToolBox>(*this);
  CreateControls();
  FAnimationView = std::make_unique<TAnimationView>(*this);
  CreateMenuBar();
  AddKeyHints();
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
  OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
  OnResize = [this](TObject* Sender) { FormResize(Sender); };
}

TForm1::~TForm1() = default;

void TForm1::PlaceControl(TControl& Control) {
  const TControlPlace& place = PlaceOf(Control.Name());
  Control.SetBounds(place.Left, LayoutTop + place.Top, place.Width, place.Height);
}

void TForm1::CreateControls() {
  Image1 = Place<TImage>("Image1");
  Image1->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    Image1MouseDown(S, B, Sh, X, Y);
  };
  Image1->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    Image1MouseUp(S, B, Sh, X, Y);
  };

  const TMouseEvent modePress = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    mTransMouseDown(S, B, Sh, X, Y);
  };
  mTrans = Place<TShape>("mTrans");
  mTrans->Shape = TShapeType::stCircle;
  mTrans->Brush.Color = TransparentColor;
  mTrans->Pen.Color = clWhite;
  mTrans->Hint = "Transparent";
  mTrans->Tag = static_cast<int>(TPaintMode::Opaque);
  mTrans->OnMouseDown = modePress;

  mXOR = Place<TShape>("mXOR");
  mXOR->Shape = TShapeType::stCircle;
  mXOR->Brush.Color = InvertColor;
  mXOR->Pen.Color = clBlack;
  mXOR->Hint = "XOR";
  mXOR->Tag = static_cast<int>(TPaintMode::Masked);
  mXOR->OnMouseDown = modePress;

  Image2 = Place<TImage>("Image2");
  Image2->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    Image2MouseDown(S, B, Sh, X, Y);
  };
  Image2->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { Image2MouseMove(S, Sh, X, Y); };
  Image2->OnMouseWheel = [this](TObject* S, TShiftState Sh, int Dx, int Dy, int X, int Y) {
    Image2MouseWheel(S, Sh, Dx, Dy, X, Y);
  };
  Image2->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    Image2MouseUp(S, B, Sh, X, Y);
  };

  Hspot = Place<TPaintBox>("Hspot");
  Hspot->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    HspotMouseDown(S, B, Sh, X, Y);
  };
  Hspot->OnPaint = [this](TObject* S) { HspotPaint(S); };

  VSpot = Place<TPaintBox>("VSpot");
  VSpot->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    VSpotMouseDown(S, B, Sh, X, Y);
  };
  VSpot->OnPaint = [this](TObject* S) { VSpotPaint(S); };

  Label2 = Place<TLabel>("Label2");
  Label2->Alignment = TAlignment::taCenter;
  Label2->AutoSize = false;
  Label2->SetCaption("Label2");

  Palette = Place<TImage>("Palette");
  Palette->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    PaletteMouseDown(S, B, Sh, X, Y);
  };

  const TNotifyEvent zoomClick = [this](TObject* S) { Button2Click(S); };
  Button1 = Place<TButton>("Button1");
  Button1->Caption = "-";
  Button1->Tag = -1;
  Button1->TabOrder = 0;
  Button1->TabStop = false;
  Button1->OnClick = zoomClick;

  Button2 = Place<TButton>("Button2");
  Button2->Caption = "+";
  Button2->Tag = 1;
  Button2->TabOrder = 1;
  Button2->TabStop = false;
  Button2->OnClick = zoomClick;

  ShowGrid = Place<TCheckBox>("ShowGrid");
  ShowGrid->Caption = "Grid";
  ShowGrid->SetChecked(true);
  ShowGrid->TabOrder = 2;
  ShowGrid->OnClick = [this](TObject* S) { ShowGridClick(S); };

  Navigate = Place<TUpDown>("Navigate");
  Navigate->Horizontal = true;
  Navigate->Min = 0;
  Navigate->Position = 0;
  Navigate->Wrap = false;
  Navigate->TabOrder = 3;
  Navigate->OnClick = [this](TObject* S, TUDBtnType B) { NavigateClick(S, B); };

  // Shown only while the magnified view scrolls (PlaceView).
  HScroll = Place<TScrollBar>("HScroll");
  HScroll->Horizontal = true;
  HScroll->OnChange = [this](TObject*) { ScrollView(HScroll->Position(), Image2->ScrollY()); };
  VScroll = Place<TScrollBar>("VScroll");
  VScroll->Horizontal = false;
  VScroll->OnChange = [this](TObject*) { ScrollView(Image2->ScrollX(), VScroll->Position()); };

  // Placed by PlaceStatusLine, outside the classic layout: the tool strip,
  // then the status line.
  FTools->CreateControls();
  StatusLine = Add<TLabel>("StatusLine");
  StatusLine->AutoSize = false;
  PlaceStatusLine();
}

void TForm1::PlaceStatusLine() {
  StatusLine->SetBounds(0, ClientHeight - StatusLineHeight, ClientWidth, StatusLineHeight);
  FTools->PlaceStrip(ClientWidth - ToolStripWidth);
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
  SetCaption(options.FileName);
  try {
    if (isNew) {
      RefuseExistingName(options.FileName);
      if (options.Animation)
        FAnimationView->Open(TAnimation::New(options.Frames));
      else if (options.Sides.size() > 1)
        FCursors = NewCursorOfSides(options.Sides, options.BitCount);
      else
        FCursors = NewCursorDocument(options.Size, options.BitCount);
      FNewFile = true;
    } else {
      OfferSaveCopies(options.FileName);
      LoadDocument(options.FileName);
    }
    ShowDocument();
  } catch (const std::exception& Error) {
    Application().ShowException(Error);
    Application().Terminate(1);
  }
}

void TForm1::LoadDocument(const std::string& FileName) {
  // Looked at before reading, so that a change while it is read shows too.
  FOnDisk = FileIdentityOf(FileName);
  TOpenedFile opened = ReadDocumentFile(FileName);
  if (opened.Animation)
    FAnimationView->Open(std::move(opened.Animation));
  else
    FCursors = std::move(opened.Cursor);
  ReportRepairs(FileName, opened.Repairs);
}

void TForm1::ShowDocument() {
  // The up-down control holds 16-bit signed values.
  Navigate->Max = static_cast<int16_t>(std::min<int32_t>(FCursors->Count() - 1, INT16_MAX));
  ArrangeForDocument();
  FZoom = 0;  // the first entry chooses its zoom

  // The first display.
  ShowEntry(0);
  SetMaskMode(TPaintMode::Opaque);
  FColor = 1;
  SelectColor(0);
}

int32_t TForm1::FitZoom(int32_t Width, int32_t Height) const {
  return magnified::FitZoom(FViewWidth, FViewHeight, Width, Height);
}

void TForm1::ArrangeForDocument() {
  // The window keeps one layout for all entries of the file: the one that
  // holds the largest. For entries of at most 32 x 32 that is the layout
  // drawn above, unchanged.
  int32_t gridWidth = MinGridSide, gridHeight = MinGridSide;
  for (int32_t i = 0; i < FCursors->Count(); ++i) {
    const TCursorEntry& entry = FCursors->GetEntry(i);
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
  ClientHeight = MinClientHeight;
  FViewWidth = FViewHeight = ClassicViewSide;
  struct TPlaceStatus {
    TForm1& Form;
    ~TPlaceStatus() {
      Form.FAnimationView->ArrangeStrip();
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
  const int roomWidth = screenWidth - Image2->Left() - ScrollBarSide - RightMargin;
  const int roomHeight = screenHeight - Image2->Top() - ScrollBarSide - BottomMargin;
  FViewWidth = std::min(gridWidth * MaxZoom, std::max(ClassicViewSide, roomWidth));
  FViewHeight = std::min(gridHeight * MaxZoom, std::max(ClassicViewSide, roomHeight));
  ClientWidth = std::max(ClientWidth, Image2->Left() + FViewWidth + ScrollBarSide + RightMargin);
  ClientHeight = std::max({ClientHeight, Image2->Top() + FViewHeight + ScrollBarSide + BottomMargin,
                           Palette->Top() + Palette->Height() + PaletteMargin});
}

void TForm1::FormDestroy(TObject* /*Sender*/) {
  FAnimationView->Close();
  FCursors.reset();
}

TCursorEntry& TForm1::CurrentEntry() { return FCursors->GetEntry(FIndex); }

}  // namespace tandor
