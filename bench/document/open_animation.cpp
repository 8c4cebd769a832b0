// Opens an .ani file as the editable animation and reports its frames; with
// --make FILE, first writes the 60-frame file of eleven sizes per frame.
// Used to measure peak memory:
//   open_animation --make sixty.ani && /usr/bin/time -v open_animation sixty.ani
#include <cstdio>
#include <cstring>
#include <exception>

#include "document/animation_document.h"
#include "tests/document/ani_bytes.h"
#include "tests/fixtures/cursor_fixtures.h"

int main(int argc, char** argv) {
  using namespace tandor;
  try {
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0) {
      using namespace testing::ani;
      const std::vector<uint8_t> frame = fixtures::ElevenSizeCursor();
      std::vector<Bytes> icons(60, Chunk("icon", frame));
      fixtures::WriteFileBytes(argv[2], Riff({Anih(60, 60, 6), List("fram", icons)}));
      return 0;
    }
    if (argc != 2) {
      std::fprintf(stderr, "usage: open_animation FILE | open_animation --make FILE\n");
      return 2;
    }
    TNotes notes;
    const auto animation = TAnimation::Open(fixtures::ReadFileBytes(argv[1]), notes);
    size_t pixels = 0;
    for (size_t f = 0; f < animation->FrameCount(); ++f)
      for (int32_t e = 0; e < animation->Frame(f).Count(); ++e)
        pixels +=
            static_cast<size_t>(animation->Frame(f).GetEntry(e).Width() * animation->Frame(f).GetEntry(e).Height());
    std::printf("%zu frames, %zu pixels\n", animation->FrameCount(), pixels);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "open_animation: %s\n", e.what());
    return 1;
  }
  return 0;
}
