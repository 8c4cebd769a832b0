// A new cursor document: one blank entry, not yet in any file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/cursor_data.h"
#include "document/errors.h"

namespace tandor {

// A new cursor would take the name of something that exists.
class EFileExists : public Exception {
public:
  explicit EFileExists(const std::string& FileName);
};

// Raises EFileExists when FileName names anything (also a dangling link),
// EFCreateError when it cannot be looked up; a new cursor never replaces a
// file.
void RefuseExistingName(const std::string& FileName);

// A cursor file document holding one blank entry of Size x Size pixels and
// BitCount bits (all transparent, hotspot 0, 0), as NewCursorOfSides makes
// it; EInputRefused or the document's own error for a shape it cannot make.
std::unique_ptr<TCursorData> NewCursorDocument(int32_t Size, uint16_t BitCount);

}  // namespace tandor
