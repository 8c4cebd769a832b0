// libFuzzer target for the Xcursor reader (the checks before libXcursor,
// then libXcursor itself): what it accepts has pixels for every image,
// comments within libXcursor's limit and no more comment bytes than the
// file, and converts to a Windows cursor and back.
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "document/formats/xcursor_format.h"

using namespace tandor;
using namespace tandor::xcur;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<uint8_t> bytes(Data, Data + Size);
  try {
    TNotes notes;
    tandor::TMemoryStream in(bytes);
    const TXcursorContents contents = ReadXcursorFile(in, XcursorMaxSide, notes);
    size_t commentBytes = 0;
    for (const TXcursorComment& comment : contents.Comments) {
      fuzz::Check(comment.Text.size() <= XcursorMaxCommentBytes, "a comment is longer than libXcursor's limit");
      commentBytes += comment.Text.size();
    }
    fuzz::Check(commentBytes <= Size, "the comments read exceed the file");
    for (const TXcursorImage& image : contents.Images) {
      fuzz::Check(
          image.Width >= 1 && image.Height >= 1 && image.Width <= XcursorMaxSide && image.Height <= XcursorMaxSide,
          "an accepted image has impossible dimensions");
      fuzz::Check(image.Pixels.size() == size_t{image.Width} * image.Height, "an image's pixels are missing");
    }
  } catch (const EInputRefused&) {
    return 0;
  }
  fuzz::ConvertTwice(bytes);
  return 0;
}
