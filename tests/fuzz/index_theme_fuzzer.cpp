// libFuzzer target for the index.theme reader: what is read, written again,
// holds no control character and is valid UTF-8, and reads back as the same
// values (writing them once more gives the same bytes).
#include <cstdint>
#include <string>

#include "base/printable.h"
#include "tests/fuzz/fuzz_check.h"
#include "document/formats/index_theme.h"

using namespace tandor;
namespace fuzz = tandor::xcur::fuzz;

namespace {

bool CleanText(const std::string& Text, bool LineFeeds) {
  for (size_t at = 0; at < Text.size();) {
    const auto c = static_cast<unsigned char>(Text[at]);
    if (c < 0x20 && !(LineFeeds && c == '\n')) return false;
    if (c == 0x7f) return false;
    if (c < 0x80) {
      ++at;
      continue;
    }
    const size_t length = tandor::Utf8SequenceLength(Text, at);
    if (length == 0) return false;
    if (c == 0xc2 && static_cast<unsigned char>(Text[at + 1]) < 0xa0) return false;  // C1
    at += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const TIndexTheme read = ReadIndexTheme(std::string(reinterpret_cast<const char*>(Data), Size));
  const std::string written = WriteIndexTheme(read);
  fuzz::Check(CleanText(written, true), "the written index.theme holds a control or a broken sequence");
  const TIndexTheme back = ReadIndexTheme(written);
  for (const std::string* value : {&back.Name, &back.Comment, &back.Inherits})
    fuzz::Check(CleanText(*value, false), "a value read back holds a control");
  fuzz::Check(WriteIndexTheme(back) == written, "what is written does not read back the same");
  return 0;
}
