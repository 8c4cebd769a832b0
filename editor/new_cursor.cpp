#include "editor/new_cursor.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/printable.h"

namespace tandor {

EFileExists::EFileExists(const std::string& FileName)
    : Exception(Printable(FileName) + " already exists; --new never overwrites a file") {}

void RefuseExistingName(const std::string& FileName) {
  struct stat info {};
  if (::lstat(FileName.c_str(), &info) == 0) throw EFileExists(FileName);
  if (errno != ENOENT) throw EFCreateError(FileName);
}

std::unique_ptr<TCursorData> NewCursorDocument(int32_t Size, uint16_t BitCount) {
  auto document = std::make_unique<TCursorData>();
  document->SetImageType(TImageType::Cursor);
  document->AddEntry(TCursorEntry::Blank(document.get(), Size, BitCount));
  return document;
}

}  // namespace tandor
