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
// refusal or note (it is this program's own output). Two notes are due, for
// what one format holds and the other cannot: an animation whose frames
// differ in sizes gives sizes of different lengths, each perhaps a single
// image (so no longer animated), and an Xcursor whose sizes differ in image
// counts or pixel sizes gives frames of different sizes, and an .ani whose
// frames draw one size at pixel sizes a little apart gives X nominal sizes
// drawn at other pixel sizes.
inline void ConvertTwice(const std::vector<uint8_t>& Input) {
  TConversion first;
  TNotes firstNotes;
  try {
    first = ConvertBytes(Input, {}, firstNotes);
  } catch (const EInputRefused&) {
    return;
  }
  const bool mixedFrames = AnyNoteHas(firstNotes, "the frames hold different sizes");
  const bool unevenSizes = AnyNoteHas(firstNotes, "different numbers of images") ||
                           AnyNoteHas(firstNotes, "differ from their pixel sizes") ||
                           AnyNoteHas(firstNotes, "images left out");
  // An .ani frame entry drawn a pixel off its place's size keeps that
  // nominal size in X, which a Windows entry cannot hold.
  const bool placedSizes = AnyNoteHas(firstNotes, "taken as one nominal size");
  try {
    TNotes notes;
    const TConversion second = ConvertBytes(first.Bytes, {}, notes);
    for (const std::string& note : notes) {
      std::fprintf(stderr, "note: %s\n", note.c_str());
      // A still cursor's title and artist travel as Xcursor comments, and a
      // .cur has no place for them on the way back.
      const bool due = (mixedFrames && note.find("different numbers of images") != std::string::npos) ||
                       (unevenSizes && (note.find("the frames hold different sizes") != std::string::npos ||
                                        note.find("taken as one nominal size") != std::string::npos ||
                                        note.find("different numbers of entries") != std::string::npos)) ||
                       (placedSizes && note.find("differ from their pixel sizes") != std::string::npos) ||
                       (!second.Animated && note.find("the title and artist are left out") != std::string::npos);
      Check(due, "converting the output back gives notes");
    }
    // Steps within one jiffy are left out of an .ani: a whole cycle that
    // short may keep a single step.
    const bool shortCycle = AnyNoteHas(firstNotes, "fall within a jiffy");
    Check(second.Animated == first.Animated || mixedFrames || shortCycle, "the output's animation differs");
  } catch (const EInputRefused& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Check(false, "the output does not convert back");
  }
}

}  // namespace tandor::xcur::fuzz
