/*
 * Opens single frames as cursor documents and converts step durations between jiffies and
 * milliseconds. The single-value converters round each duration alone; the list converters round
 * running end times and return the differences, so rounding errors do not add up.
 */
#include "document/animation.h"

#include <algorithm>

#include "document/errors.h"
#include "base/streams.h"

namespace tandor {

std::unique_ptr<TCursorData> FrameDocument(const TAniFile& Ani, size_t Index) {
  if (Index >= Ani.Frames.size()) throw EListError();
  auto data = std::make_unique<TCursorData>();
  TMemoryStream frame(Ani.Frames[Index]);
  data->LoadFromStream(frame);
  return data;
}

uint32_t JiffiesToMs(uint32_t Jiffies) {
  // Adding half the divisor before dividing rounds to nearest: 1 jiffy gives (1000 + 30) / 60 =
  // 17.
  const uint64_t ms = (uint64_t{Jiffies} * MsPerSecond + JiffiesPerSecond / 2) / JiffiesPerSecond;
  return static_cast<uint32_t>(std::min<uint64_t>(ms, UINT32_MAX));
}

uint32_t MsToJiffies(uint32_t Ms) {
  const uint64_t jiffies = (uint64_t{Ms} * JiffiesPerSecond + MsPerSecond / 2) / MsPerSecond;
  // 8 ms rounds to 980 / 1000 = 0, which is raised to 1.
  return static_cast<uint32_t>(std::max<uint64_t>(1, jiffies));
}

std::vector<uint32_t> StepsInMs(const std::vector<uint32_t>& Jiffies) {
  std::vector<uint32_t> ms;
  // 64 bits: at most 2^16 steps of 2^32 - 1 jiffies each, times 1000.
  uint64_t totalJiffies = 0;
  uint64_t doneMs = 0;
  for (const uint32_t jiffies : Jiffies) {
    totalJiffies += jiffies;
    const uint64_t endMs = (totalJiffies * MsPerSecond + JiffiesPerSecond / 2) / JiffiesPerSecond;
    ms.push_back(static_cast<uint32_t>(std::min<uint64_t>(endMs - doneMs, UINT32_MAX)));
    // Keeps the uncapped end, so a step cut to 32 bits does not lengthen the next.
    doneMs = endMs;
  }
  return ms;
}

std::vector<uint32_t> StepsInJiffies(const std::vector<uint32_t>& Ms) {
  std::vector<uint32_t> jiffies;
  // Time counted in 1/60000 s, so that both units are whole numbers.
  uint64_t total = 0;
  uint64_t doneJiffies = 0;
  for (const uint32_t ms : Ms) {
    // One jiffy is 1000 of these units, one millisecond 60.
    total += ms == 0 ? MsPerSecond : uint64_t{ms} * JiffiesPerSecond;
    const uint64_t endJiffies = (total + MsPerSecond / 2) / MsPerSecond;
    jiffies.push_back(static_cast<uint32_t>(std::min<uint64_t>(endJiffies - doneJiffies, UINT32_MAX)));
    doneJiffies = endJiffies;
  }
  // A lone 8 ms step rounds to 0 and would leave the loop without duration.
  if (!jiffies.empty() && doneJiffies == 0) jiffies.front() = 1;
  return jiffies;
}

}  // namespace tandor
