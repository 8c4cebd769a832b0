/*
 * Draws cursors from SVG sources and has a target write them. The option texts are parsed into
 * TSvgOptions, ConvertSvgFile makes a recipe of one frame from them, and ConvertRecipe picks the
 * renderer by the target's family. SvgOutputName comes after the conversion, because a Windows
 * name depends on whether the cursor came out animated.
 */
#include "xcursor/svg_input.h"

#include "base/text.h"
#include "document/cursor_sizes.h"
#include "document/formats/format_table.h"
#include "document/reading.h"
#include "xcursor/input.h"

namespace tandor::xcur {

namespace {

constexpr const char* SvgExtension = ".svg";
// Digits before and after the point of a --hotspot number: enough for
// MaxCanvasSide and any fraction a drawing program writes.
constexpr size_t MaxWholeDigits = 5;
constexpr size_t MaxFractionDigits = 6;

// A number of 0 to MaxCanvasSide written with digits and at most one point
// ("55", "55.5"), read the same in every locale; false otherwise.
bool ReadCoordinate(const std::string& Text, double& Value) {
  const size_t point = Text.find('.');
  const std::string whole = Text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : Text.substr(point + 1);
  // Also true for an empty text, so the condition below tests for missing digits separately: "55."
  // and ".5" are both refused, as are signs, exponents and blanks.
  const auto digits = [](const std::string& Digits) {
    return Digits.find_first_not_of("0123456789") == std::string::npos;
  };
  if (whole.empty() || whole.size() > MaxWholeDigits || fraction.size() > MaxFractionDigits || !digits(whole) ||
      !digits(fraction) || (point != std::string::npos && fraction.empty()))
    return false;
  double value = 0;
  for (const char digit : whole) value = value * 10 + (digit - '0');
  double unit = 1;
  // unit shrinks before it is used: for "55.25" the digits add 2 x 0.1 and 5 x 0.01.
  for (const char digit : fraction) value += (digit - '0') * (unit /= 10);
  // Five digits can still reach 99999, and 32767.5 is too large as well. Value is left alone on
  // failure.
  if (value > MaxCanvasSide) return false;
  Value = value;
  return true;
}

}  // namespace

void ParseHotspot(const std::string& Text, TSvgOptions& Options) {
  const size_t comma = Text.find(',');
  if (comma == std::string::npos || !ReadCoordinate(Trim(Text.substr(0, comma)), Options.HotX) ||
      !ReadCoordinate(Trim(Text.substr(comma + 1)), Options.HotY))
    throw EUsageError("--hotspot wants X,Y on the SVG's canvas, each from 0 to " + std::to_string(MaxCanvasSide) +
                      " (e.g. 55,17 or 55.5,17), not \"" + Text + "\"");
  // Raised only once both numbers are read; a refused Y can leave HotX already changed.
  Options.HasHotspot = true;
}

void ParseCanvas(const std::string& Text, TSvgOptions& Options) {
  double side = 0;
  // Refusing a point first makes side a whole number, so the cast below loses nothing. 0 is
  // refused because in TSvgOptions it stands for the SVG's own width.
  if (Text.find('.') != std::string::npos || !ReadCoordinate(Text, side) || side < 1)
    throw EUsageError("--canvas wants the side of the SVG's canvas in pixels, 1 to " + std::to_string(MaxCanvasSide) +
                      ", not \"" + Text + "\"");
  Options.Canvas = static_cast<int32_t>(side);
}

bool IsSvgInput(const std::string& Path) {
  try {
    return DetectKind(*OpenInput(Path)) == TFileKind::Svg;
  } catch (const Exception&) {
    return false;
  }
}

TConversion ConvertRecipe(const TCursorRecipe& Recipe, const TTarget& Target, TNotes& Notes, size_t Threads) {
  return Refusing([&] {
    TConversion conversion;
    conversion.From = TFileKind::Svg;
    // Only the address is kept, so Target must outlive the conversion; the rows of TargetTable do.
    conversion.To = &Target;
    TCursor cursor;
    if (Target.StillKind == TFileKind::Xcursor)
      cursor = RenderForX(Recipe, Threads);
    else if (Target.StillKind == TFileKind::CursorOrIcon)
      cursor = RenderForWindows(Recipe, Threads);
    else
      throw EInputRefused(std::string("is drawn from its sources, which --to ") + Target.Name + " does not take");
    // These three are read before Write below takes the cursor.
    conversion.Animated = cursor.Animated();
    conversion.Frames = cursor.Frames.size();
    conversion.Sizes = NominalSizeCount(cursor);
    conversion.Bytes = Target.Write(std::move(cursor), Notes);
    return conversion;
  });
}

TConversion ConvertSvgFile(const std::string& Path, const TSvgOptions& Options, const std::vector<int32_t>& Sizes,
                           const TTarget* Asked, TNotes& Notes) {
  if (!Options.HasHotspot)
    throw EInputRefused("is an SVG image, which has no hotspot: give it with --hotspot X,Y (on its canvas)");
  TCursorRecipe recipe;
  recipe.Frames = {Path};
  recipe.HotX = Options.HotX;
  recipe.HotY = Options.HotY;
  recipe.Canvas = Options.Canvas;
  // Both size lists are filled whatever the target, as the renderer is chosen later. Sizes 24 and
  // 32 give the Windows list 24 in 24 and 32 in 32; with no sizes the loop adds nothing and the
  // defaults stand.
  recipe.XSizes = Sizes.empty() ? DefaultXSizes() : Sizes;
  if (Sizes.empty()) recipe.WindowsSizes = DefaultWindowsSizes();
  for (const int32_t size : Sizes) recipe.WindowsSizes.push_back(TWindowsSize{size, size});
  return ConvertRecipe(recipe, Asked != nullptr ? *Asked : DefaultConfigTarget(), Notes);
}

std::string SvgOutputName(const std::string& Name, const TConversion& Conversion) {
  // A name that is just ".svg" counts as having no extension, since dropping it would leave
  // nothing. "left_ptr.svg" becomes "left_ptr" for X and "left_ptr.cur" for a still Windows
  // cursor; "drawing" becomes "drawing.cur" or is refused for X.
  const bool extension = Name.size() > 4 && EndsWithIgnoringCase(Name, SvgExtension);
  const std::string stem = extension ? Name.substr(0, Name.size() - 4) : Name;
  if (Conversion.To->StillKind == TFileKind::CursorOrIcon) return stem + WindowsExtension(Conversion.Animated);
  if (!extension)
    throw EInputRefused("has no .svg extension to drop for the output's name; name the output with -o");
  return stem;
}

}  // namespace tandor::xcur
