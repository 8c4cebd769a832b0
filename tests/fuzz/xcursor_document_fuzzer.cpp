// libFuzzer target for an Xcursor file opened for editing: what opens saves
// back unchanged as the very bytes read, and with one pixel painted as a
// file of the same length that still reads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/streams.h"
#include "document/animation_document.h"
#include "document/errors.h"
#include "document/formats/xcursor_format.h"

using namespace tandor;

namespace {

void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "xcursor document fuzzer: %s\n", What);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<uint8_t> bytes(Data, Data + Size);
  std::unique_ptr<TAnimation> animation;
  try {
    TNotes notes;
    animation = TAnimation::OpenXcursor(TLargeBytes(Data, Data + Size), notes);
  } catch (const EInputRefused&) {
    return 0;
  }
  Check(animation->Save() == bytes, "an unchanged file saves as other bytes");
  TCursorEntry& entry = animation->Frame(0).GetEntry(0);
  entry.Paint(0, 0, 12, TPaintMode::Opaque);
  entry.SetHotSpot(0, 0);
  std::vector<uint8_t> painted;
  try {
    painted = animation->Save();
  } catch (const EInputRefused&) {
    return 0;  // a damaged file whose chunks overlap: nothing saved
  }
  Check(painted.size() == bytes.size(), "a painted file changes length");
  TMemoryStream in(painted);
  TNotes notes;
  try {
    ReadXcursorFile(in, XcursorMaxSide, notes);
  } catch (const EInputRefused&) {
    Check(false, "a painted file no longer reads");
  }
  return 0;
}
