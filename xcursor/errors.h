// Error kinds of xcurconv. Each is caught at the program's edge: a refused
// input (EInputRefused, with the notes of repairs: document/reading.h)
// becomes one line naming the file and the batch goes on; a usage error ends
// the program with status 2.
#pragma once

#include "document/errors.h"
#include "document/reading.h"

namespace tandor::xcur {

// A refused input and the notes of repairs are the document's reading
// kinds, named here too for code that uses xcurconv's names.
using tandor::EInputRefused;
using tandor::TNotes;

// The command line asks for something impossible; what() is the message.
class EUsageError : public Exception {
public:
  using Exception::Exception;
};

}  // namespace tandor::xcur
