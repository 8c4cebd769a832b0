// One file converted in memory: read by its row of document/formats' table
// into the cursor model, written by a target's row (xcursor/targets.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/formats/format_table.h"
#include "xcursor/errors.h"
#include "xcursor/targets.h"

namespace tandor::xcur {

struct TConversion {
  TFileKind From = TFileKind::Unknown;
  const TTarget* To = nullptr;  // the target written
  bool Animated = false;
  size_t Sizes = 0;   // nominal sizes written
  size_t Frames = 0;  // distinct frames written
  std::vector<uint8_t> Bytes;
};

// The input converted to Asked, or, when Asked is null or does not take its
// kind, to its kind's default target (DefaultTarget: Windows kinds become
// an Xcursor file, an Xcursor file a .cur or .ani). Sizes are the nominal
// sizes to produce besides those the file has. Without Sizes no image is
// made up. Input is released once read.
TConversion ConvertBytes(std::vector<uint8_t> Input, const std::vector<int32_t>& Sizes, TNotes& Notes,
                         const TTarget* Asked = nullptr);
// The same for the file Path (opened as the document opens files: locked,
// regular files only), reading only what the kind's tables name: memory
// follows the images, not the file's size. EInputRefused also when it
// cannot be read.
TConversion ConvertFile(const std::string& Path, const std::vector<int32_t>& Sizes, TNotes& Notes,
                        const TTarget* Asked = nullptr);

// A cursor read for a target written otherwise than by the target's rows:
// a theme's hyprcursor shape, which takes the cursor's names.
using TCursorWriter = std::function<std::vector<uint8_t>(TCursor Cursor, TNotes& Notes)>;
// ConvertFile to Asked, the cursor written by Write.
TConversion ConvertFileWith(const std::string& Path, const std::vector<int32_t>& Sizes, TNotes& Notes,
                            const TTarget& Asked, const TCursorWriter& Write);

// The output's name for the input's name without its folder, by the
// target's rule (TTarget::OutputName).
std::string DefaultOutputName(const std::string& InputName, const TConversion& Conversion);

}  // namespace tandor::xcur
