// A new private temporary file for the cursor preview: created exclusively
// with mode 0600 in $TMPDIR (or /tmp), deleted when the object goes. Being
// created exclusively, the name is never a link planted by someone else, and
// the preview is saved over it through ReplaceFileAtomically, whose link
// rule (FollowLinks) holds for it as for every save.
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
