/*
 * Turns one input stream into the bytes of another cursor format. The public conversions differ in
 * where the stream comes from and who writes the result, and each runs Convert inside Refusing.
 * Convert picks the target first, since what that target holds steers the reading, then adds the
 * requested sizes and writes.
 */
#include "xcursor/convert.h"

#include <cstdint>
#include <memory>

#include "base/streams.h"
#include "document/cursor.h"
#include "xcursor/input.h"
#include "base/path_names.h"
#include "base/text.h"

namespace tandor::xcur {

namespace {

TConversion Convert(TStream& Input, const std::string& Path, const std::vector<int32_t>& Sizes, TNotes& Notes,
                    const TTarget* Asked, const TCursorWriter& Write = nullptr) {
  TConversion result;
  result.From = DetectKind(Input);
  result.To = Asked != nullptr && Asked->Takes(result.From) ? Asked : DefaultTarget(result.From);
  // A kind no target takes is refused by the reading.
  static const TFormatHolds NothingHeld{};
  TCursor cursor = ReadCursor(Input, Path, result.To != nullptr ? result.To->Holds() : NothingHeld, Notes);
  // Without -s no image is made up, even when the frames of an animation
  // differ in sizes.
  if (!Sizes.empty()) CompleteSizes(cursor, Sizes);
  // These figures are taken after CompleteSizes, so they cover the sizes it added, and before the
  // write, which moves the cursor away.
  result.Animated = cursor.Animated();
  result.Frames = cursor.Frames.size();
  result.Sizes = NominalSizeCount(cursor);
  // Write serves only the target it came with: when Asked does not take the input's kind, To is
  // the default target and its own writer runs, even with Write set.
  result.Bytes = Write && result.To == Asked ? Write(std::move(cursor), Notes) : result.To->Write(std::move(cursor), Notes);
  return result;
}

}  // namespace

TConversion ConvertBytes(std::vector<uint8_t> Input, const std::vector<int32_t>& Sizes, TNotes& Notes,
                         const TTarget* Asked) {
  return Refusing([&] {
    TMemoryStream stream(std::move(Input));
    return Convert(stream, "", Sizes, Notes, Asked);
  });
}

TConversion ConvertFile(const std::string& Path, const std::vector<int32_t>& Sizes, TNotes& Notes,
                        const TTarget* Asked) {
  // The opened input is a temporary that lives until the return expression ends, so it outlasts
  // Convert.
  return Refusing([&] { return Convert(*OpenInput(Path), Path, Sizes, Notes, Asked); });
}

TConversion ConvertFileWith(const std::string& Path, const std::vector<int32_t>& Sizes, TNotes& Notes,
                            const TTarget& Asked, const TCursorWriter& Write) {
  return Refusing([&] { return Convert(*OpenInput(Path), Path, Sizes, Notes, &Asked, Write); });
}

// Conversion must come from a finished conversion: in a default-constructed one To is null.
std::string DefaultOutputName(const std::string& InputName, const TConversion& Conversion) {
  return Conversion.To->OutputName(BaseName(InputName), Conversion.Animated);
}

}  // namespace tandor::xcur
