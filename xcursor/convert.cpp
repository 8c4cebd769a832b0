/*
 * Converts one cursor file in memory between the Windows and Xcursor formats. The kind detected
 * from the stream picks the direction; the input is then read into a cursor set, completed with
 * the wanted sizes if there are any, and written in the other format. Both public entry points run
 * these same steps inside Refusing and differ only in how they open the stream.
 */
#include "xcursor/convert.h"

#include "xcursor/input.h"

#include <cstdint>
#include <memory>
#include <new>
#include <set>

#include "base/streams.h"
#include "xcursor/text.h"

namespace tandor::xcur {

namespace {

TConversion Convert(TStream& Input, const std::vector<int32_t>& Sizes, TNotes& Notes) {
  TConversion result;
  result.From = DetectKind(Input);
  TCursorSet set = ReadCursorSet(Input, Notes);
  // Without -s no image is made up, even when the frames of an animation
  // differ in sizes.
  if (!Sizes.empty()) CompleteSizes(set, Sizes);
  result.Animated = set.Animated();
  result.Frames = set.Frames.size();
  std::set<int32_t> sizes;
  for (const TFrame& frame : set.Frames)
    for (const TSizedImage& image : frame.Images) sizes.insert(image.Nominal);
  result.Sizes = sizes.size();
  // The counts must be taken before this line, because ToXcursor is given the set by move.
  result.Bytes = IsWindowsKind(result.From) ? ToXcursor(std::move(set), Notes) : ToWindows(set, Notes);
  return result;
}

}  // namespace

TConversion ConvertBytes(std::vector<uint8_t> Input, const std::vector<int32_t>& Sizes, TNotes& Notes) {
  return Refusing([&] {
    TMemoryStream stream(std::move(Input));
    return Convert(stream, Sizes, Notes);
  });
}

TConversion ConvertFile(const std::string& Path, const std::vector<int32_t>& Sizes, TNotes& Notes) {
  return Refusing([&] { return Convert(*OpenInput(Path), Sizes, Notes); });
}

const char* WindowsExtension(bool Animated) { return Animated ? ".ani" : ".cur"; }

std::string DefaultOutputName(const std::string& InputName, const TConversion& Conversion) {
  const std::string name = BaseName(InputName);
  if (!IsWindowsKind(Conversion.From)) return name + WindowsExtension(Conversion.Animated);
  for (const char* extension : {".cur", ".ani", ".ico"}) {
    // The length test keeps a bare ".cur" from becoming an empty name; it ends in the refusal
    // below.
    if (EndsWithIgnoringCase(name, extension) && name.size() > 4) return name.substr(0, name.size() - 4);
  }
  throw EInputRefused("has no .cur, .ani or .ico extension to drop for the output's name; name the output with -o");
}

}  // namespace tandor::xcur
