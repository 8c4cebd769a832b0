/*
 * Builds the message text of the document's error kinds, each constructor handing its finished
 * sentence to Exception.
 */
#include "document/errors.h"

#include <string>

namespace tandor {

EListError::EListError() : Exception("Index liste hors bornes") {}

EBitCountError::EBitCountError(int EntryNumber, unsigned BitCount)
    : Exception("Entry " + std::to_string(EntryNumber) + " has " + std::to_string(BitCount) +
                " bits per pixel; only 1, 2, 4, 8, 16, 24 and 32 are supported") {}

// What is kept twice: after the entry number in the message, and bare in FReason, so that
// TFrameArt can name the frame's path instead of an entry.
EImageError::EImageError(int EntryNumber, const std::string& What)
    : Exception("Entry " + std::to_string(EntryNumber) + ": " + What), FReason(What) {}

ENotSquareError::ENotSquareError(int32_t Width, int32_t Height)
    : Exception("Only square entries can be turned a quarter turn; this one is " + std::to_string(Width) + " x " +
                std::to_string(Height) + " pixels") {}

EClipboardError::EClipboardError(const std::string& What)
    : Exception("The clipboard image cannot be pasted: " + What) {}

}  // namespace tandor
