// Opens an .ani file as the editable animation and reports its frames; with
// --make FILE, first writes the 60-frame file of eleven sizes per frame;
// with --first FILE, decodes only the first frame (what a window shows at
// once). Used to measure time and peak memory:
//   open_animation --make sixty.ani && /usr/bin/time -v open_animation sixty.ani
#include <cstdio>
#include <cstring>
#include <exception>

#include "base/streams.h"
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
    // --first: what the window needs at once (the file and its first
    // frame); otherwise every frame is decoded and its pixels counted.
    const bool firstOnly = argc == 3 && std::strcmp(argv[1], "--first") == 0;
    if (argc != 2 && !firstOnly) {
      std::fprintf(stderr, "usage: open_animation [--first] FILE | open_animation --make FILE\n");
      return 2;
    }
    TNotes notes;
    // Read as the editor reads it: whole, in huge pages.
    TFileStream file(argv[argc - 1], TFileStream::Mode::OpenRead);
    const auto animation = TAnimation::Open(file.ReadLargeBytes(static_cast<size_t>(file.Size())), notes);
    if (firstOnly) {
      std::printf("%zu frames, %d entries in the first\n", animation->FrameCount(), animation->Frame(0).Count());
      return 0;
    }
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
