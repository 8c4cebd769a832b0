// The editor's arguments: a file to open, or --new with its shape, or
// --help / --version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/errors.h"
#include "document/formats/records.h"

namespace tandor {

// Arguments that do not make a valid call; the message names the fault.
class EUsageError : public Exception {
public:
  using Exception::Exception;
};

// The exit status of a call with wrong arguments.
constexpr int UsageExitStatus = 2;

struct TEditorOptions {
  enum class TAction { None, Open, New, Help, Version };
  // The blank cursor's shape when none is given.
  static constexpr int32_t DefaultSize = 32;
  static constexpr uint16_t DefaultBitCount = 4;

  TAction Action = TAction::None;  // None: no argument at all
  std::string FileName;
  // The new cursor's sides, one entry each (--size 24,32,48); Size is the
  // first.
  std::vector<int32_t> Sides = {DefaultSize};
  int32_t Size = DefaultSize;
  // A new animated cursor (--new FILE.ani): its number of frames.
  bool Animation = false;
  size_t Frames = 1;
  uint16_t BitCount = DefaultBitCount;
};

// Whether FileName names an animated cursor (ends in .ani, in any case).
bool IsAniName(const std::string& FileName);

// Args are the arguments after the program's name. Raises EUsageError.
TEditorOptions ParseEditorArguments(const std::vector<std::string>& Args);

// The --help text (ending with a newline) and the --version line.
std::string EditorUsage();
std::string EditorVersion();

}  // namespace tandor
