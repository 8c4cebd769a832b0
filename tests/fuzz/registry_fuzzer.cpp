// libFuzzer target for the registry file (registry.reg, the export text
// the editor's registry store reads): what is accepted writes as a text
// that reads back as the same keys and values and writes the same again,
// and holds no more key names than MaxRegistryKeyNames.
#include <cstdint>
#include <string>

#include "platform/registry_text.h"
#include "tests/fuzz/text_check.h"

using namespace tandor;

namespace {

void Check(bool Condition, const char* What) { fuzz::Check(Condition, "registry", What); }

bool SameKeys(const TRegistryTree& A, const TRegistryTree& B) {
  if (A.Keys().size() != B.Keys().size()) return false;
  for (auto a = A.Keys().begin(), b = B.Keys().begin(); a != A.Keys().end(); ++a, ++b) {
    if (a->first != b->first || a->second.Path != b->second.Path || a->second.Values.size() != b->second.Values.size())
      return false;
    for (auto v = a->second.Values.begin(), w = b->second.Values.begin(); v != a->second.Values.end(); ++v, ++w)
      if (v->first != w->first || v->second.Name != w->second.Name || v->second.Type != w->second.Type ||
          v->second.Data != w->second.Data)
        return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  TRegistryTree tree;
  if (!ParseRegistryText(text, tree)) {
    Check(tree.Keys().size() == 1, "a refused text leaves keys behind");
    return 0;
  }
  size_t names = 0;
  for (const auto& [folded, key] : tree.Keys()) names += key.Path.size();
  Check(names <= MaxRegistryKeyNames, "the keys hold more names than the limit");
  const std::string written = FormatRegistryText(tree);
  TRegistryTree back;
  Check(ParseRegistryText(written, back), "the written text is refused");
  Check(SameKeys(tree, back), "the written text reads back changed");
  Check(FormatRegistryText(back) == written, "the written text writes again differently");
  return 0;
}
