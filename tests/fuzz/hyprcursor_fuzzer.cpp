// libFuzzer target for hyprcursor's readers: a zip (starting "PK") read as
// a shape, anything else as a meta and a manifest in both syntaxes. What
// is read has bounded sizes and safe names; a shape written again reads
// back equal and writes the same bytes; a meta or manifest written again
// reads back and writes the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/formats/hyprcursor_format.h"

using namespace tandor;

namespace {

void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "hyprcursor fuzzer: %s\n", What);
  std::abort();
}

bool SameMeta(const THyprMeta& A, const THyprMeta& B) {
  return A.Resize == B.Resize && A.HotX == B.HotX && A.HotY == B.HotY && A.Overrides == B.Overrides &&
         A.Sizes == B.Sizes;
}

// Each stage works on the result of the one before: read, check bounds, write, read back, write
// again, then turn the shape into a cursor. Only the first read and the cursor conversion may
// refuse.
void CheckShape(const uint8_t* Data, size_t Size) {
  THyprShape shape;
  try {
    shape = ReadHyprShape(Data, Size);
  } catch (const EInputRefused&) {
    return;
  }
  Check(shape.Files.size() <= static_cast<size_t>(MaxHyprEntries), "more files than a shape holds");
  // Summed in 64 bits, after each file has passed its own bound, so the total cannot wrap before
  // it is compared.
  int64_t total = 0;
  for (const TNamedBytes& file : shape.Files) {
    Check(HyprNameProblem(file.Name).empty(), "a file name that could leave its folder");
    Check(file.Bytes.size() <= static_cast<size_t>(MaxHyprEntryBytes), "a file above the entry bound");
    total += static_cast<int64_t>(file.Bytes.size());
  }
  Check(total <= MaxHyprShapeBytes, "files above the shape bound");
  for (const THyprSize& size : shape.Meta.Sizes) Check(size.Size >= 0 && size.Size <= MaxHyprSide, "a size out of bounds");
  for (const std::string& name : shape.Meta.Overrides) Check(HyprNameProblem(name).empty(), "an unsafe override");
  const std::vector<uint8_t> written = WriteHyprShape(shape);
  // Outside any try block: a refusal of the bytes just written leaves the target as an uncaught
  // exception, which libFuzzer reports as a crash.
  const THyprShape back = ReadHyprShape(written.data(), written.size());
  Check(SameMeta(back.Meta, shape.Meta), "the meta does not read back the same");
  // Has to come before the loop, which indexes both lists by the count of the one read back.
  Check(back.Files.size() == shape.Files.size(), "the files do not read back");
  for (size_t i = 0; i < back.Files.size(); ++i)
    Check(back.Files[i].Name == shape.Files[i].Name && back.Files[i].Bytes == shape.Files[i].Bytes,
          "a file does not read back the same");
  Check(WriteHyprShape(back) == written, "the same shape gives other bytes");
  // SVG shapes are rendered by librsvg, which the SVG fuzzer covers.
  if (IsSvgShape(shape)) return;
  // A shape that reads well may still be refused as a cursor. A failed Check aborts instead of
  // throwing, so the catch below cannot hide it.
  try {
    TNotes notes;
    static const TFormatHolds Holds{true, true, true, true, true, true, MaxHyprSide, "an Xcursor file", ""};
    const TCursor cursor = CursorOfHyprShape(shape, Holds, notes);
    for (const TCursorFrame& frame : cursor.Frames)
      for (const TSizedImage& image : frame.Images) {
        Check(image.Picture.Width <= MaxHyprSide && image.Picture.Height <= MaxHyprSide, "an image above the bound");
        // The upper ends are exclusive: a picture 32 pixels wide allows HotX from 0 to 31.
        Check(image.HotX >= 0 && image.HotX < image.Picture.Width && image.HotY >= 0 &&
                  image.HotY < image.Picture.Height,
              "a hotspot outside its picture");
      }
  } catch (const EInputRefused&) {
  }
}

// Compares text with text, so the values Read returns need no equality operator and one template
// serves both metas and manifests.
template <typename TRead, typename TWrite>
void CheckText(const std::string& Text, THyprSyntax Syntax, TRead Read, TWrite Write) {
  std::string written;
  try {
    // A refusal by either Read or Write ends the check quietly here; once text has been written,
    // the same refusal is a failure.
    written = Write(Read(Text, Syntax), Syntax);
  } catch (const EInputRefused&) {
    return;
  }
  std::string again;
  try {
    again = Write(Read(written, Syntax), Syntax);
  } catch (const EInputRefused&) {
    Check(false, "what is written is refused when read");
  }
  // Compared with the first written text, not with the input, whose layout may differ from the
  // writer's.
  Check(again == written, "what is written does not read back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // The size test comes first, so inputs of zero or one byte are never indexed and go on as text.
  if (Size >= 2 && Data[0] == 'P' && Data[1] == 'K') {
    CheckShape(Data, Size);
    return 0;
  }
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  // A refusal only returns from CheckText, so text refused in one syntax is still tried in the
  // other.
  for (const THyprSyntax syntax : {THyprSyntax::Hyprlang, THyprSyntax::Toml}) {
    CheckText(text, syntax, ReadHyprMeta, WriteHyprMeta);
    CheckText(text, syntax, ReadHyprManifest, WriteHyprManifest);
  }
  return 0;
}
