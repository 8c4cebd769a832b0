// libFuzzer target for mimeapps.list as the editor sets its default for
// cursor files: the result names tandor.desktop first for the cursor type
// once in [Default Applications], changes nothing more when applied again,
// and grows the text by at most the group and the line it adds.
#include <cstdint>
#include <string>

#include "base/text.h"
#include "editor/mime_apps.h"
#include "tests/fuzz/text_check.h"

using namespace tandor;

namespace {

void Check(bool Condition, const char* What) { fuzz::Check(Condition, "mimeapps.list", What); }

// The group header, the key line with its value, a blank line and a
// newline per line: more is never added.
constexpr size_t MaxGrowth = 128;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  const std::string result = MimeAppsWithDefault(text);
  Check(result.size() <= text.size() + MaxGrowth, "the text grew more than the line added");
  Check(MimeAppsWithDefault(result) == result, "applied twice, the text changes again");
  const std::string line = std::string(CursorMimeType) + "=" + DesktopFileName + ";";
  size_t group = 0, lines = 0;
  bool inGroup = false;
  for (const std::string& l : SplitLines(result)) {
    const std::string trimmed = Trim(l);
    if (!trimmed.empty() && trimmed.front() == '[') {
      inGroup = trimmed == "[Default Applications]";
      group += inGroup;
      continue;
    }
    if (inGroup && group == 1 && l.rfind(line, 0) == 0) ++lines;
  }
  Check(group >= 1, "no [Default Applications] group");
  Check(lines == 1, "the cursor type's line is not there once");
  return 0;
}
