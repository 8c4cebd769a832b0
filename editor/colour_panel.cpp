// The current colour and the palette grid of the tool strip, and the colour
// dialog: hex "#RRGGBBAA", red, green, blue, alpha, hue, saturation and
// value, by keyboard alone (the platform's form dialog).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/commands.h"
#include "editor/tools.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "render/display_colors.h"

namespace tandor {

namespace {

// Keeps the tools' colour in FColor, either as a straight RGBA value or as an index into the shown
// entry's palette, and redraws the swatch and the grid through ShowColor when that choice changes.
// AskColor spreads one colour over text, RGB and HSV fields and folds the answer back into one
// colour. ChooseColor makes that answer the tools' colour, while EditPaletteColor runs it as a
// step on the document. The conversion helpers work on plain values and touch no shared state.
constexpr int GridCell = PaletteGridCell;
constexpr int GridColumns = PaletteGridColumns;

// Color over Below, straight alpha.
TColor Over(TRgba Color, TColor Below) {
  // Adding 127 before the division rounds to the nearest value: 200 over 100 at alpha 128 is
  // (25600 + 12700 + 127) / 255 = 150. Alpha 255 gives exactly C, alpha 0 exactly B.
  const auto mix = [&](uint8_t C, uint8_t B) {
    return static_cast<uint8_t>((C * Color.A + B * (255 - Color.A) + 127) / 255);
  };
  return TColor{mix(Color.R, Below.R), mix(Color.G, Below.G), mix(Color.B, Below.B)};
}

struct THsv {
  int H = 0;  // 0 to 359 degrees
  int S = 0;  // 0 to 100 percent
  int V = 0;  // 0 to 100 percent
};

THsv HsvOf(TRgba C) {
  const int max = std::max({C.R, C.G, C.B}), min = std::min({C.R, C.G, C.B});
  THsv hsv;
  hsv.V = (max * 100 + 127) / 255;
  // Black has no saturation or hue; leaving here also keeps max from being a zero divisor below.
  if (max == 0) return hsv;
  const int delta = max - min;
  hsv.S = (delta * 100 + max / 2) / max;
  // A grey keeps hue 0, as delta divides in the hue formulas.
  if (delta == 0) return hsv;
  double h;
  if (max == C.R)
    h = 60.0 * (C.G - C.B) / delta;
  else if (max == C.G)
    h = 60.0 * (C.B - C.R) / delta + 120;
  else
    h = 60.0 * (C.R - C.G) / delta + 240;
  // Red with more blue than green comes out negative: (255, 0, 128) gives -30.1, so 330. The
  // remainder turns a hue rounded up to 360 into 0.
  hsv.H = static_cast<int>(std::lround(h < 0 ? h + 360 : h)) % 360;
  return hsv;
}

// Each 60 degree sector has one channel at c, one at x and one at 0, and m then lifts all three to
// the value. Hue 330 at full saturation and value gives hp 5.5 and x 0.5, so (255, 0, 128). Whole
// percents lose detail: grey 127 reads as value 50, which comes back as 128.
TRgba RgbaOf(THsv Hsv, uint8_t Alpha) {
  const double s = Hsv.S / 100.0, v = Hsv.V / 100.0;
  const double c = v * s, hp = Hsv.H / 60.0, x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hp) % 6) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  const double m = v - c;
  const auto byte = [&](double V) { return static_cast<uint8_t>(std::lround((V + m) * 255)); };
  return TRgba{byte(r), byte(g), byte(b), Alpha};
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// The fields of the colour dialog, in their order.
enum TColorField { HexField, RedField, GreenField, BlueField, AlphaField, HueField, SaturationField, ValueField };

}  // namespace

std::string HexText(TRgba Color) {
  // Room for "#", eight digits and the closing null.
  char text[10];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", Color.R, Color.G, Color.B, Color.A);
  return text;
}

bool ParseHexColor(const std::string& Text, TRgba& Color) {
  const std::string digits = !Text.empty() && Text[0] == '#' ? Text.substr(1) : Text;
  if (digits.size() != 6 && digits.size() != 8) return false;
  // Six digits leave the alpha at 255, opaque.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int high = HexDigit(digits[i]), low = HexDigit(digits[i + 1]);
    // Color is written only after every digit has passed, so a failed parse leaves it as it was.
    if (high < 0 || low < 0) return false;
    bytes[i / 2] = static_cast<uint8_t>(high * 16 + low);
  }
  Color = TRgba{bytes[0], bytes[1], bytes[2], bytes[3]};
  return true;
}

TRgba TToolBox::Color() const { return FColor.Rgba(FDocument.HasEntries() ? &FDocument.CurrentEntry() : nullptr); }

void TToolBox::SetColor(TRgba Color) {
  FColor.Straight = Color;
  FColor.FromPalette = false;
  ShowColor();
}

void TToolBox::PickPaletteIndex(int32_t Index) {
  FColor.FromPalette = true;
  SelectPaletteIndex(Index);
  // Needed when Index was already selected: SelectPaletteIndex then returns early, though
  // FromPalette may just have changed.
  ShowColor();
}

void TToolBox::SelectPaletteIndex(int32_t Index) {
  if (Index == FColor.PaletteIndex) return;
  // Comes before the assignment, as the window is told both the old index and the new one.
  FWindow.ShowPaletteIndex(FColor.PaletteIndex, Index);
  FColor.PaletteIndex = Index;
  ShowColor();
}

void TToolBox::StartPaletteIndex() {
  // The classic window drew its pick anew this way: from the colour beside
  // the first one.
  constexpr int32_t FirstColor = 0;
  // With index 1 in place the early return in SelectPaletteIndex cannot apply, so the window is
  // told of a move from 1 to 0 even when 0 was already selected.
  FColor.PaletteIndex = FirstColor + 1;
  SelectPaletteIndex(FirstColor);
}

void TToolBox::SetPaintMode(TPaintMode Mode) {
  FColor.Mode = Mode;
  FWindow.ShowPaintMode(Mode);
}

// Asks for a colour: the hex field wins when it was changed, then the red,
// green, blue and alpha fields, then hue, saturation and value.
static bool AskColor(TApplication& Application, const std::string& Caption, TRgba& Color) {
  const THsv hsv = HsvOf(Color);
  std::vector<TDialogField> fields = {
      TDialogField::TextField("Hex #RRGGBBAA", HexText(Color)), TDialogField::Integer("Red", Color.R, 0, 255),
      TDialogField::Integer("Green", Color.G, 0, 255),          TDialogField::Integer("Blue", Color.B, 0, 255),
      TDialogField::Integer("Alpha", Color.A, 0, 255),          TDialogField::Integer("Hue", hsv.H, 0, 359),
      TDialogField::Integer("Saturation", hsv.S, 0, 100),       TDialogField::Integer("Value", hsv.V, 0, 100),
  };
  // The values as offered; comparing with them tells which fields the user changed.
  const std::vector<TDialogField> asked = fields;
  if (!Application.FormDialog(Caption, fields)) return false;
  const auto changed = [&](int I) {
    return fields[I].Kind == TDialogField::TKind::Text ? fields[I].Text != asked[I].Text
                                                       : fields[I].Value != asked[I].Value;
  };
  if (changed(HexField)) {
    if (!ParseHexColor(fields[HexField].Text, Color))
      throw EColorTextError("\"" + fields[HexField].Text + "\" is not a colour: write #RRGGBBAA");
    return true;
  }
  // Used by both the HSV and the RGB answer. A changed hex text ignores this field: "#112233"
  // gives alpha 255 whatever it says.
  const uint8_t alpha = static_cast<uint8_t>(fields[AlphaField].Value);
  // HSV is converted back only when edited, since its rounding would shift an untouched colour. If
  // red, green or blue changed as well, those win.
  if (changed(HueField) || changed(SaturationField) || changed(ValueField)) {
    if (!changed(RedField) && !changed(GreenField) && !changed(BlueField)) {
      Color = RgbaOf(THsv{fields[HueField].Value, fields[SaturationField].Value, fields[ValueField].Value}, alpha);
      return true;
    }
  }
  Color = TRgba{static_cast<uint8_t>(fields[RedField].Value), static_cast<uint8_t>(fields[GreenField].Value),
                static_cast<uint8_t>(fields[BlueField].Value), alpha};
  return true;
}

bool TToolBox::ChooseColor() {
  TRgba color = Color();
  if (!AskColor(FWindow.ToolForm().Application(), "Colour", color)) return false;
  SetColor(color);
  return true;
}

// False means that the entry has no such palette colour or the dialog was cancelled; an accepted
// dialog gives true even when no step results.
bool TToolBox::EditPaletteColor(int32_t Index) {
  Finish();
  TCursorEntry& entry = Entry();
  if (entry.Kind() != TImageKind::Indexed || Index < 0 || Index >= entry.Colors()) return false;
  const TColor old = entry.PaletteColor(Index);
  TRgba color{old.R, old.G, old.B, 255};
  if (!AskColor(FWindow.ToolForm().Application(), "Palette colour " + std::to_string(Index), color)) return false;
  // A palette holds no alpha: the colour is taken opaque.
  auto change = TPaletteChange::Make(Document(), entry.Id(), Index, TColor{color.R, color.G, color.B});
  if (!change) return true;
  FDocument.Execute(std::move(change));
  // Execute announces nothing itself. Passing the index already shown makes StepShown update the
  // modified state and announce EntryChanged to the views.
  FDocument.StepShown(FDocument.Index());
  return true;
}

void TToolBox::ShowColor() {
  if (!FColorSwatch) return;
  const TRgba color = Color();
  TBitmap& swatch = FColorSwatch->Bitmap;
  swatch.SetSize(FColorSwatch->Width(), FColorSwatch->Height());
  TCanvas& canvas = swatch.Canvas();
  for (int y = 0; y < swatch.Height(); ++y)
    for (int x = 0; x < swatch.Width(); ++x) {
      canvas.SetPixel(x, y, Over(color, BackdropColor(TBackdrop::Checkerboard, x, y)));
    }
  // The frame goes on last, with a clear brush so that the colour inside stays.
  canvas.Pen.Color = clBlack;
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Rectangle(0, 0, swatch.Width(), swatch.Height());
  FColorSwatch->Invalidate();

  TBitmap& grid = FPaletteGrid->Bitmap;
  grid.SetSize(FPaletteGrid->Width(), FPaletteGrid->Height());
  TCanvas& cells = grid.Canvas();
  cells.Brush = TBrush{FWindow.ToolForm().Color, TBrushStyle::bsSolid};
  // Wipes the whole grid first, or cells of a longer palette drawn earlier would remain.
  cells.FillRect(TRect{0, 0, grid.Width(), grid.Height()});
  if (FDocument.HasEntries()) {
    const TCursorEntry& entry = FDocument.CurrentEntry();
    cells.Pen.Color = clBlack;
    for (int32_t i = 0; i < entry.Colors(); ++i) {
      const int x = (i % GridColumns) * GridCell, y = (i / GridColumns) * GridCell;
      cells.Brush = TBrush{entry.PaletteColor(i), TBrushStyle::bsSolid};
      // The extra pixel lets neighbouring cells share one black line instead of drawing two side
      // by side.
      cells.Rectangle(x, y, x + GridCell + 1, y + GridCell + 1);
    }
    // Drawn after all the cells, because a later neighbour's black outline would cover the shared
    // edges of the white mark.
    if (FColor.FromPalette) {
      const int x = (FColor.PaletteIndex % GridColumns) * GridCell, y = (FColor.PaletteIndex / GridColumns) * GridCell;
      cells.Pen.Color = clWhite;
      cells.Brush.Style = TBrushStyle::bsClear;
      cells.Rectangle(x, y, x + GridCell + 1, y + GridCell + 1);
    }
  }
  FPaletteGrid->Invalidate();
}

}  // namespace tandor
