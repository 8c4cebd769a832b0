// Decodes every entry of a cursor or icon file to RGBA, as an export does:
//   decode_entries FILE OUTDIR [png]
// writes OUTDIR/out-N.rgba (raw 8-bit RGBA, rows top first), or with "png"
// OUTDIR/out-N.png. The benchmark runs it beside ImageMagick's
// `convert FILE OUTDIR/out-%d.png`.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "document/cursor_data.h"
#include "document/formats/png_codec.h"
#include "base/streams.h"

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "png")) {
    std::fprintf(stderr, "usage: decode_entries FILE OUTDIR [png]\n");
    return 2;
  }
  try {
    tandor::TCursorData data;
    data.LoadFromFile(argv[1]);
    for (int32_t i = 0; i < data.Count(); ++i) {
      const tandor::TPicture picture = data.GetEntry(i).Picture();
      const std::string name = std::string(argv[2]) + "/out-" + std::to_string(i) + (argc == 4 ? ".png" : ".rgba");
      FILE* out = std::fopen(name.c_str(), "wb");
      if (!out) throw std::runtime_error("cannot create " + name);
      bool ok;
      if (argc == 4) {
        const std::vector<uint8_t> png = tandor::EncodePng(picture);
        ok = std::fwrite(png.data(), 1, png.size(), out) == png.size();
      } else {
        ok = std::fwrite(picture.Pixels.data(), 4, picture.Pixels.size(), out) == picture.Pixels.size();
      }
      if (std::fclose(out) != 0 || !ok) throw std::runtime_error("cannot write " + name);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "decode_entries: %s\n", e.what());
    return 1;
  }
  return 0;
}
