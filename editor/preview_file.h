// A new private temporary file for the cursor preview: created exclusively
// with mode 0600 in $TMPDIR (or /tmp), deleted when the object goes.
#pragma once

#include <string>

namespace tandor {

class TPreviewFile {
public:
  // Raises EFCreateError when no such file can be created.
  TPreviewFile();
  ~TPreviewFile();
  TPreviewFile(const TPreviewFile&) = delete;
  TPreviewFile& operator=(const TPreviewFile&) = delete;

  const std::string& Name() const { return FName; }

private:
  std::string FName;
};

}  // namespace tandor
