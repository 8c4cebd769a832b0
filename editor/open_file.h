// Reading a file the editor opens: a cursor or icon file, or an animated
// cursor; anything else is refused with a message saying what it is.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "base/errors.h"
#include "document/animation_document.h"
#include "document/cursor_data.h"

namespace tandor {

// The file is of a kind the editor does not open (NotOpenedMessage).
class ENotOpened : public Exception {
public:
  using Exception::Exception;
};

// An animated cursor larger than this is refused before it is read: 60
// frames of eleven sizes up to 256 x 256 at 32 bits take about 40 MB.
constexpr size_t MaxAniFileBytes = size_t{256} << 20;

// A document file as read: exactly one of the two is set. Repairs: the
// parts of a damaged cursor or icon file that were dropped
// (TCursorData::LoadFromStream); the document then differs from its file.
// Notes: what the user should know of a file opened whole (an Xcursor
// file's images too large to edit, kept as they are).
struct TOpenedFile {
  std::unique_ptr<TCursorData> Cursor;
  std::unique_ptr<TAnimation> Animation;
  TNotes Repairs;
  TNotes Notes;
};

// Reads FileName by its first bytes: a cursor or icon file (and anything
// too short or unknown, so that a damaged one gets the reader's own
// error), an animated cursor, or an Xcursor file (as an animation);
// ENotOpened for a file of another kind (empty, a PNG, a BMP, another RIFF
// form, text). The document's
// errors for files that cannot be read.
TOpenedFile ReadDocumentFile(const std::string& FileName);

}  // namespace tandor
