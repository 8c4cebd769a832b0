/*
 * Computes cursor files in memory, with no randomness, so equal arguments give equal pixels.
 * Pictures drawn by formula become the entries of a .cur file, and whole .cur files become the
 * frames of an .ani file.
 */
#include "tests/xcursor/xcursor_fixtures.h"

#include "document/cursor_data.h"
#include "base/streams.h"

namespace tandor::xcur::fixtures {

TPicture TestPicture(int32_t Side, int Seed) {
  TPicture picture(Side, Side);
  for (int32_t y = 0; y < Side; ++y) {
    for (int32_t x = 0; x < Side; ++x) {
      TRgba& p = picture.At(x, y);
      if (x <= y && x + y < Side + Seed % 5) {
        // The casts wrap large seeds: with Seed 7 and x 0, 280 becomes 24.
        p = TRgba{static_cast<uint8_t>(40 * Seed + 3 * x), static_cast<uint8_t>(7 * y),
                  static_cast<uint8_t>(200 - Seed), 255};
      } else if (x == y + 1 || x == y + 2) {
        // Alpha steps through 60, 80, 100 and 120 with x.
        p = TRgba{static_cast<uint8_t>(10 * Seed), 128, static_cast<uint8_t>(x),
                  static_cast<uint8_t>(60 + 20 * (x % 4))};
      }
    }
  }
  return picture;
}

// Integer division keeps the hotspot inside: side 32 gives 8,10, on the opaque arrow, and side 1
// gives 0,0.
int32_t TestHotX(int32_t Side) { return Side / 4; }
int32_t TestHotY(int32_t Side) { return Side / 3; }

std::vector<uint8_t> MultiSizeCursor(const std::vector<int32_t>& Sides, int Seed) {
  TCursorData data;
  data.SetImageType(TImageType::Cursor);
  for (const int32_t side : Sides)
    data.AddEntry(TCursorEntry::FromPicture(&data, TestPicture(side, Seed), static_cast<uint16_t>(TestHotX(side)),
                                            static_cast<uint16_t>(TestHotY(side))));
  TMemoryStream out;
  data.SaveToStream(-1, out);
  return std::move(out.Bytes());
}

std::vector<uint8_t> AnimatedCursor(int Frames, const std::vector<TAniStep>& Steps, const std::vector<int32_t>& Sides) {
  TAniFile ani;
  for (int f = 0; f < Frames; ++f) ani.Frames.push_back(MultiSizeCursor(Sides, f));
  ani.Steps = Steps;
  return WriteAni(ani);
}

}  // namespace tandor::xcur::fixtures
