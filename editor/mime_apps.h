// The desktop's default application for cursor files in mimeapps.list (the
// freedesktop.org rules of "Association between MIME types and
// applications"): the text rule alone, apart from the files and the UI.
#pragma once

#include <string>

namespace tandor {

constexpr const char* CursorMimeType = "image/x-win-bitmap";
constexpr const char* DesktopFileName = "tandor.desktop";

// mimeapps.list text with image/x-win-bitmap=tandor.desktop; in its
// [Default Applications] group (added when missing), the applications the
// line named before kept after it as fallbacks, a repeated key left out;
// other lines unchanged. Applied to its own result, it changes nothing.
std::string MimeAppsWithDefault(const std::string& Existing);

}  // namespace tandor
