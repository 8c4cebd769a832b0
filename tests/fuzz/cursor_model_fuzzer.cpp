// libFuzzer target for the format table's readers into the cursor model:
// any input is read by its row, fitted to each row's holds. What is read
// keeps the model's promises (steps naming frames, one image per nominal
// size in ascending order, every pixel there, hotspots inside; an Xcursor
// file fitted to a format's largest side and, where the format tells
// images apart by pixel size only, one image per pixel size), and each row
// with a writer writes a file that reads back keeping them too.
#include <algorithm>
#include <cstdint>
#include <new>
#include <set>
#include <vector>

#include "base/streams.h"
#include "document/formats/format_table.h"
#include "tests/fuzz/text_check.h"

using namespace tandor;

namespace {

void Check(bool Condition, const char* What) { fuzz::Check(Condition, "cursor model", What); }

// Fitted: the reader fitted the cursor to Holds (an Xcursor file's reader
// does; a Windows file's entries are what the file holds).
void CheckPromises(const TCursor& Cursor, const TFormatHolds& Holds, bool Fitted) {
  Check(!Cursor.Steps.empty(), "a cursor without steps");
  for (const TCursorStep& step : Cursor.Steps) Check(step.Frame < Cursor.Frames.size(), "a step names no frame");
  for (const TCursorFrame& frame : Cursor.Frames) {
    std::set<int32_t> sides;
    for (size_t i = 0; i < frame.Images.size(); ++i) {
      const TSizedImage& image = frame.Images[i];
      Check(i == 0 || frame.Images[i - 1].Nominal < image.Nominal, "nominal sizes out of order");
      const TPicture& picture = image.Picture;
      Check(picture.Width >= 1 && picture.Height >= 1, "an image without pixels");
      Check(picture.Pixels.size() == size_t(picture.Width) * size_t(picture.Height), "pixels missing");
      Check(image.HotX >= 0 && image.HotX < picture.Width && image.HotY >= 0 && image.HotY < picture.Height,
            "a hotspot outside its image");
      const int32_t side = std::max(picture.Width, picture.Height);
      if (!Fitted) continue;
      Check(side <= Holds.LargestSide, "an image larger than the holds allow");
      Check(sides.insert(side).second || Holds.NominalApartFromPixels, "two images of one pixel size");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<uint8_t> bytes(Data, Data + Size);
  const bool xcursor = SniffKind(Data, Size) == TFileKind::Xcursor;
  for (const TFormat& target : FormatTable()) {
    if (target.Read == nullptr) continue;
    TCursor cursor;
    try {
      TNotes notes;
      TMemoryStream in(bytes);
      cursor = ReadCursor(in, "", target.Holds, notes);
    } catch (const Exception&) {
      continue;  // refused, or an entry the programs report at their edge
    } catch (const std::bad_alloc&) {
      continue;
    }
    CheckPromises(cursor, target.Holds, xcursor);
    if (target.Write == nullptr) continue;
    try {
      TNotes notes;
      TMemoryStream written(target.Write(std::move(cursor), notes));
      CheckPromises(ReadCursor(written, "", target.Holds, notes), target.Holds, false);
    } catch (const EInputRefused&) {
      // An .ani whose steps all fall within a jiffy, or past 4 GB.
    }
  }
  return 0;
}
