#include "xcursor/convert.h"

#include <cstdint>

#include "document/streams.h"
#include "xcursor/text.h"

namespace tandor::xcur {

namespace {

TConversion Convert(std::vector<uint8_t>& Input, const std::vector<int32_t>& Sizes, TNotes& Notes) {
  TConversion result;
  result.From = DetectKind(Input);
  // The input goes to the reader, which lets go of it as soon as it can.
  TCursorSet set = ReadCursorSet(std::move(Input), Notes);
  CompleteSizes(set, Sizes);
  result.Animated = set.Animated();
  result.Frames = set.Frames.size();
  result.Sizes = set.Frames.front().Images.size();
  result.Bytes = IsWindowsKind(result.From) ? ToXcursor(std::move(set)) : ToWindows(set);
  return result;
}

}  // namespace

TConversion ConvertBytes(std::vector<uint8_t> Input, const std::vector<int32_t>& Sizes, TNotes& Notes) {
  try {
    return Convert(Input, Sizes, Notes);
  } catch (const EInputRefused&) {
    throw;
  } catch (const Exception& e) {
    // The document's own errors: an entry it cannot make, a stream error.
    throw EInputRefused(e.what());
  }
}

std::vector<uint8_t> ReadInputFile(const std::string& Path) {
  try {
    TFileStream file(Path, TFileStream::Mode::OpenRead);
    const int64_t size = file.Size();
    // A file larger than memory can hold is refused before allocating.
    if (size < 0 || static_cast<uint64_t>(size) > SIZE_MAX / 2) throw EReadError();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
  } catch (const Exception& e) {
    throw EInputRefused(std::string("cannot be read: ") + e.what());
  }
}

TConversion ConvertFile(const std::string& Path, const std::vector<int32_t>& Sizes, TNotes& Notes) {
  return ConvertBytes(ReadInputFile(Path), Sizes, Notes);
}

const char* WindowsExtension(bool Animated) { return Animated ? ".ani" : ".cur"; }

std::string DefaultOutputName(const std::string& InputName, const TConversion& Conversion) {
  const std::string name = BaseName(InputName);
  if (!IsWindowsKind(Conversion.From)) return name + WindowsExtension(Conversion.Animated);
  for (const char* extension : {".cur", ".ani", ".ico"}) {
    if (EndsWithIgnoringCase(name, extension) && name.size() > 4) return name.substr(0, name.size() - 4);
  }
  throw EInputRefused("has no .cur, .ani or .ico extension to drop for the output's name; name the output with -o");
}

}  // namespace tandor::xcur
