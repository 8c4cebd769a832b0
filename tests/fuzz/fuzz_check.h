// What the xcurconv fuzz targets share: a failed expectation aborts with a
// message, so that libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "xcursor/convert.h"

namespace tandor::xcur::fuzz {

inline void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "xcursor fuzzer: %s\n", What);
  std::abort();
}

// Converts Input; when that succeeds, the output must convert back without
// refusal or note (it is this program's own output).
inline void ConvertTwice(const std::vector<uint8_t>& Input) {
  TConversion first;
  try {
    TNotes notes;
    first = ConvertBytes(Input, {}, notes);
  } catch (const EInputRefused&) {
    return;
  }
  try {
    TNotes notes;
    const TConversion second = ConvertBytes(first.Bytes, {}, notes);
    for (const std::string& note : notes) std::fprintf(stderr, "note: %s\n", note.c_str());
    Check(notes.empty(), "converting the output back gives notes");
    Check(second.Animated == first.Animated, "the output's animation differs");
  } catch (const EInputRefused& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Check(false, "the output does not convert back");
  }
}

}  // namespace tandor::xcur::fuzz
