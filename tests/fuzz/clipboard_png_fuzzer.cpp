// libFuzzer target for what another program puts on the clipboard as
// image/png: the picture pasted is within its promised size, pastes onto an
// entry, and copies back to a PNG that reads back unchanged.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "document/cursor_data.h"
#include "document/errors.h"
#include "document/operations/selection.h"

using namespace tandor;

namespace {

void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "clipboard fuzzer: %s\n", What);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TPicture picture;
  try {
    picture = PictureFromClipboardPng(Data, Size);
  } catch (const EClipboardError&) {
    return 0;
  }
  Check(picture.Width >= 1 && picture.Height >= 1, "an empty picture accepted");
  Check(picture.Width <= MaxClipboardSide && picture.Height <= MaxClipboardSide, "a picture above the side limit");
  Check(picture.Pixels.size() == static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height),
        "pixels and sides disagree");
  TCursorData document;
  const std::unique_ptr<TCursorEntry> entry = TCursorEntry::Blank(&document, 16, 32);
  const TPixelGrid pasted = WithPicturePasted(*entry, picture, TCell{-3, 5});
  Check(pasted.Width == 16 && pasted.Height == 16, "the paste changed the entry's size");
  const std::vector<uint8_t> png = ClipboardPng(picture);
  const TPicture back = PictureFromClipboardPng(png.data(), png.size());
  Check(back.Width == picture.Width && back.Height == picture.Height && back.Pixels == ResolveXor(picture).Pixels,
        "our own PNG reads back changed");
  return 0;
}
