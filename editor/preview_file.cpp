/*
 * Holds a temporary file by name alone: the handle is local to the constructor, and the destructor
 * unlinks whatever bears that name by then.
 */
#include "editor/preview_file.h"

#include <unistd.h>

#include "document/errors.h"
#include "base/temporary_name.h"
#include "base/user_folders.h"

namespace tandor {

TPreviewFile::TPreviewFile() {
  std::string name;
  const TFileHandle file = CreateUniqueFile(TemporaryFolder() + "/tandor-preview-", "", 0600, name);
  if (!file.Valid()) throw EFCreateError(name, errno);
  FName = name;
}

TPreviewFile::~TPreviewFile() { ::unlink(FName.c_str()); }

}  // namespace tandor
