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

inline bool AnyNoteHas(const TNotes& Notes, const char* Text) {
  for (const std::string& note : Notes)
    if (note.find(Text) != std::string::npos) return true;
  return false;
}

// Converts Input; when that succeeds, the output must convert back without
// refusal or note (it is this program's own output). One note is due: an
// animation whose frames differ in sizes gives sizes of different lengths,
// which a Windows animation cannot hold.
inline void ConvertTwice(const std::vector<uint8_t>& Input) {
  TConversion first;
  TNotes firstNotes;
  try {
    first = ConvertBytes(Input, {}, firstNotes);
  } catch (const EInputRefused&) {
    return;
  }
  const bool mixedSizes = AnyNoteHas(firstNotes, "the frames hold different sizes");
  try {
    TNotes notes;
    const TConversion second = ConvertBytes(first.Bytes, {}, notes);
    for (const std::string& note : notes) std::fprintf(stderr, "note: %s\n", note.c_str());
    const bool due = mixedSizes && notes.size() == 1 && AnyNoteHas(notes, "hold different numbers of images");
    Check(notes.empty() || due, "converting the output back gives notes");
    Check(second.Animated == first.Animated, "the output's animation differs");
  } catch (const EInputRefused& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Check(false, "the output does not convert back");
  }
}

}  // namespace tandor::xcur::fuzz
