#include "editor/preview_file.h"

#include <cstdlib>
#include <unistd.h>

#include "document/errors.h"

namespace tandor {

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  if (folder != nullptr && folder[0] == '/') return folder;
  return "/tmp";
}

TPreviewFile::TPreviewFile() {
  std::string name = TemporaryFolder() + "/tandor-preview-XXXXXX";
  const int fd = ::mkstemp(&name[0]);  // O_EXCL, mode 0600
  if (fd < 0) throw EFCreateError(name);
  ::close(fd);
  FName = name;
}

TPreviewFile::~TPreviewFile() { ::unlink(FName.c_str()); }

}  // namespace tandor
