// Error kinds raised by the document about its entries; the file and
// stream kinds are in base/errors.h. The document catches nothing: these
// travel to whoever called it (in the editor, the application's error box).
#pragma once

#include <cstdint>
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
  // What is wrong, without the entry.
  const std::string& Reason() const { return FReason; }

private:
  std::string FReason;
};

// A quarter turn asked of an entry that is not square, which would change
// its size: "Only square entries can be turned a quarter turn; this one is
// W x H pixels".
class ENotSquareError : public Exception {
public:
  ENotSquareError(int32_t Width, int32_t Height);
};

// A picture on the clipboard that cannot be pasted: "The clipboard image
// cannot be pasted: <what is wrong>".
class EClipboardError : public Exception {
public:
  explicit EClipboardError(const std::string& What);
};

}  // namespace tandor
