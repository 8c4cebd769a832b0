/*
 * Detects what kind of file was opened, hands it to the matching format's lister, and separately
 * turns each resulting image into a line of text.
 */
#include "xcursor/listing.h"

#include <memory>

#include "base/streams.h"
#include "document/formats/format_table.h"
#include "xcursor/input.h"

namespace tandor::xcur {

std::vector<TListedImage> ListImages(const std::string& Path, TNotes& Notes) {
  return Refusing([&] {
    const std::unique_ptr<TFileStream> file = OpenInput(Path);
    const TFileKind kind = DetectKind(*file);
    // An entry with a null List is passed over, so a recognised kind without a lister also ends in
    // the refusal below.
    for (const TFormat& format : FormatTable())
      if (format.Kind == kind && format.List != nullptr) return format.List(*file, Notes);
    throw UnreadKindRefusal();
  });
}

std::string ListingLine(const TListedImage& Image) {
  // The leading to_string makes each + append text; between bare numbers, + ' ' would add the
  // character's value.
  return std::to_string(Image.Nominal) + ' ' + std::to_string(Image.Width) + 'x' + std::to_string(Image.Height) + ' ' +
         std::to_string(Image.HotX) + ',' + std::to_string(Image.HotY) + ' ' + std::to_string(Image.DelayMs) + ' ' +
         std::to_string(Image.Frame) + ' ' + Image.Kind;
}

}  // namespace tandor::xcur
