// What reading a file from outside reports besides its content: a refusal
// when the file cannot be read, and notes of the repairs made to a damaged
// one. Each program catches the refusal at its edge and shows the notes.
#pragma once

#include <string>
#include <vector>

#include "document/errors.h"

namespace tandor {

// One input cannot be read; what() says why, without the file name.
class EInputRefused : public Exception {
public:
  using Exception::Exception;
};

// Repairs made while reading a damaged file, reported on standard error so
// that nothing is changed or dropped silently.
using TNotes = std::vector<std::string>;

}  // namespace tandor
