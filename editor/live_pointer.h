// The live pointer: the editor makes the pointer image from the document and
// hands the platform layer its plain pixels.
#pragma once

#include <string>

#include "platform/cursors.h"

namespace tandor {

// The pointer of a one-entry cursor file, made by Cursors, or nullptr when
// the file cannot be read as one.
HCURSOR LoadCursorFromFile(TCursors& Cursors, const std::string& FileName);

}  // namespace tandor
