#include "errors.h"

#include <string>

namespace tandor {

EListError::EListError() : Exception("Index liste hors bornes") {}

EBitCountError::EBitCountError(int EntryNumber, unsigned BitCount)
    : Exception("Entry " + std::to_string(EntryNumber) + " has " + std::to_string(BitCount) +
                " bits per pixel; only 1, 2, 4, 8, 16, 24 and 32 are supported") {}

EImageError::EImageError(int EntryNumber, const std::string& What)
    : Exception("Entry " + std::to_string(EntryNumber) + ": " + What) {}

}  // namespace tandor
