// What the fuzz targets of the editor's small text readers and of the
// cursor model share: a failed expectation aborts with a message, so that
// libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace tandor::fuzz {

inline void Check(bool Condition, const char* Target, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "%s fuzzer: %s\n", Target, What);
  std::abort();
}

}  // namespace tandor::fuzz
