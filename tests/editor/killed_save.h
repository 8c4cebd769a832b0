// Saves cut short as a kill or a power cut would stop them.
#pragma once

#include <functional>

namespace tandor::testing {

// Runs Save in a child process that is killed as it goes to cut a file to
// its new length (ftruncate): a write in place has then put its new bytes
// over the old ones, but neither cut the old tail nor flushed the file.
// True when the child was killed there.
bool KilledBeforeTruncate(const std::function<void()>& Save);

}  // namespace tandor::testing
