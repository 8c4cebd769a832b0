// Error kinds of xcurconv. Each is caught at the program's edge: a refused
// input becomes one line naming the file and the batch goes on; a usage
// error ends the program with status 2.
#pragma once

#include <string>
#include <vector>

#include "document/errors.h"

namespace tandor::xcur {

// One input cannot be converted; what() says why, without the file name.
class EInputRefused : public Exception {
public:
  using Exception::Exception;
};

// The command line asks for something impossible; what() is the message.
class EUsageError : public Exception {
public:
  using Exception::Exception;
};

// Repairs made while reading a damaged file, reported on standard error so
// that nothing is changed or dropped silently.
using TNotes = std::vector<std::string>;

}  // namespace tandor::xcur
