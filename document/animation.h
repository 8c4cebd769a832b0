// An animated cursor: frames, each a complete cursor (or icon) file kept as
// its bytes so that it is carried through byte for byte, played in a loop
// of steps that each show one frame for a number of jiffies; with the title
// and artist an .ani file names. Each frame opens as a cursor document
// (FrameDocument). The RIFF 'ACON' form of .ani files is in ani_format.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/cursor_data.h"

namespace tandor {

// One step of the animation loop: which frame, and for how many jiffies
// (1/60 s).
struct TAniStep {
  uint32_t Frame = 0;
  uint32_t Jiffies = 1;
  friend bool operator==(const TAniStep& A, const TAniStep& B) { return A.Frame == B.Frame && A.Jiffies == B.Jiffies; }
  friend bool operator!=(const TAniStep& A, const TAniStep& B) { return !(A == B); }
};

struct TAniFile {
  // Each frame is a complete cursor (or icon) file.
  std::vector<std::vector<uint8_t>> Frames;
  // At least one step; every Frame index is below Frames.size() and every
  // Jiffies at least 1.
  std::vector<TAniStep> Steps;
  std::string Title;   // LIST 'INFO' 'INAM', without the trailing NUL
  std::string Artist;  // LIST 'INFO' 'IART'
};

// Frame Index of Ani as a cursor document, loaded as the document loads a
// cursor file (with its errors when the frame cannot be read); EListError
// when there is no such frame.
std::unique_ptr<TCursorData> FrameDocument(const TAniFile& Ani, size_t Index);

// ANI step durations count jiffies of 1/60 s; Xcursor delays milliseconds.
constexpr uint32_t JiffiesPerSecond = 60;
constexpr uint32_t MsPerSecond = 1000;
// ms = jiffies x 1000 / 60, rounded to the nearest (at most 2^32 - 1).
uint32_t JiffiesToMs(uint32_t Jiffies);
// jiffies = ms x 60 / 1000 rounded, at least 1 (ANI cannot show a step for
// less than one jiffy, and a zero rate stops some players).
uint32_t MsToJiffies(uint32_t Ms);

// A loop's step durations converted as a whole, so that the cycle keeps its
// length: each step ends at its exact end time rounded, which spreads the
// rounding over the steps (2.5 jiffies each gives 3, 2, 3, 2) and keeps the
// total within half a unit of the original.
// Jiffies to ms: 1, 1, 1 jiffies give 17, 16, 17 ms (each at most 2^32 - 1).
std::vector<uint32_t> StepsInMs(const std::vector<uint32_t>& Jiffies);
// Ms to jiffies. A step that ends within the jiffy of the step before gets
// 0: an .ani step cannot be shorter than a jiffy, so such steps are left out
// of the sequence to keep the cycle (13 ms steps give 1, 1, 1, 0, ...).
// A delay of 0 counts as one jiffy (a zero delay means "as fast as
// possible"). At least one step gets a jiffy.
std::vector<uint32_t> StepsInJiffies(const std::vector<uint32_t>& Ms);

}  // namespace tandor
