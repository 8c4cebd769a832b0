/*
 * Reading the image and creating the cursor share one try block, so a standard exception from
 * either becomes nullptr.
 */
#include "editor/live_pointer.h"

#include <exception>

#include "render/pointer_image.h"

namespace tandor {

HCURSOR LoadCursorFromFile(TCursors& Cursors, const std::string& FileName) {
  try {
    return Cursors.CreateCursor(CursorImageFromFile(FileName));
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace tandor
