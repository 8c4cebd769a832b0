// libFuzzer target for the .ani reader: what it accepts obeys its promises
// (steps name existing frames, no zero durations), writes and reads back
// unchanged, and converts to Xcursor and back.
#include <cstdint>
#include <vector>

#include "document/ani_format.h"
#include "tests/fuzz/fuzz_check.h"

using namespace tandor;
using namespace tandor::xcur;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<uint8_t> bytes(Data, Data + Size);
  TAniFile ani;
  try {
    TNotes notes;
    ani = ReadAni(bytes, notes);
  } catch (const EInputRefused&) {
    return 0;
  }
  fuzz::Check(!ani.Steps.empty() && !ani.Frames.empty(), "accepted without steps or frames");
  for (const TAniStep& step : ani.Steps) {
    fuzz::Check(step.Frame < ani.Frames.size(), "a step names a missing frame");
    fuzz::Check(step.Jiffies >= 1, "a step lasts 0 jiffies");
  }
  TNotes notes;
  const TAniFile back = ReadAni(WriteAni(ani), notes);
  fuzz::Check(notes.empty(), "the written file reads back with notes");
  fuzz::Check(back.Frames == ani.Frames && back.Steps.size() == ani.Steps.size(),
              "the written file reads back changed");
  fuzz::ConvertTwice(bytes);
  return 0;
}
