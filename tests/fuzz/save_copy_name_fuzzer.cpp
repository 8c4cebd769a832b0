// libFuzzer target for the names in the state folder that the editor reads
// back as the copies unfinished saves left (UnfinishedSaveCopies): a name
// that reads as a copy's gives its key back when written again with that
// key, and any key written under a stem taken from the input reads back.
#include <cstdint>
#include <cstring>
#include <string>

#include "base/save_copy_name.h"
#include "tests/fuzz/text_check.h"

using namespace tandor;

namespace {

void Check(bool Condition, const char* What) { fuzz::Check(Condition, "save copy name", What); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string name(reinterpret_cast<const char*>(Data), Size);
  for (const char* suffix : {SaveCopySuffix, SaveCopyPartSuffix}) {
    TSaveCopyKey key;
    if (!ParseSaveCopyName(name, suffix, key)) continue;
    TSaveCopyKey again;
    Check(ParseSaveCopyName(SaveCopyName("stem", key, "random", suffix), suffix, again) && again == key,
          "a copy's key does not read back");
  }
  // Written: the first 24 bytes a key, the rest the stem.
  TSaveCopyKey key;
  if (Size < sizeof key) return 0;
  std::memcpy(&key.Device, Data, 8);
  std::memcpy(&key.Inode, Data + 8, 8);
  std::memcpy(&key.PathHash, Data + 16, 8);
  const std::string stem = name.substr(24);
  TSaveCopyKey back;
  Check(ParseSaveCopyName(SaveCopyName(stem, key, "r4nd0m", SaveCopySuffix), SaveCopySuffix, back) && back == key,
        "a written key does not read back");
  Check(!ParseSaveCopyName(SaveCopyName(stem, key, "r4nd0m", SaveCopySuffix), SaveCopyPartSuffix, back),
        "a copy reads as a part");
  return 0;
}
