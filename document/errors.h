// Error kinds raised by the document about its entries; the file and
// stream kinds are in base/errors.h. The document catches nothing: these
// travel to whoever called it (in the editor, the application's error box).
#pragma once

#include <string>

#include "base/errors.h"

namespace tandor {

// An index outside the list: "Index liste hors bornes".
class EListError : public Exception {
public:
  EListError();
};

// An entry whose bits per pixel are not 1, 2, 4, 8, 16, 24 or 32.
class EBitCountError : public Exception {
public:
  EBitCountError(int EntryNumber, unsigned BitCount);
};

// An entry whose image cannot be read: "Entry N: <what is wrong>", N counted
// from 1.
class EImageError : public Exception {
public:
  EImageError(int EntryNumber, const std::string& What);
};

}  // namespace tandor
