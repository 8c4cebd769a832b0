#include "editor/new_cursor.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/printable.h"
#include "document/operations/entry_sizes.h"

namespace tandor {

EFileExists::EFileExists(const std::string& FileName)
    : Exception(Printable(FileName) + " already exists; --new never overwrites a file") {}

void RefuseExistingName(const std::string& FileName) {
  struct stat info {};
  if (::lstat(FileName.c_str(), &info) == 0) throw EFileExists(FileName);
  if (errno != ENOENT) throw EFCreateError(FileName, errno);
}

std::unique_ptr<TCursorData> NewCursorDocument(int32_t Size, uint16_t BitCount) {
  // One home for a blank document: the one of a new animation's frames.
  return NewCursorOfSides({Size}, BitCount);
}

}  // namespace tandor
