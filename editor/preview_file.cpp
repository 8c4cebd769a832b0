#include "editor/preview_file.h"

#include <stdlib.h>
#include <unistd.h>

#include "document/errors.h"
#include "base/user_folders.h"

namespace tandor {

TPreviewFile::TPreviewFile() {
  std::string name = TemporaryFolder() + "/tandor-preview-XXXXXX";
  const int fd = ::mkstemp(&name[0]);  // O_EXCL, mode 0600
  if (fd < 0) throw EFCreateError(name);
  ::close(fd);
  FName = name;
}

TPreviewFile::~TPreviewFile() { ::unlink(FName.c_str()); }

}  // namespace tandor
