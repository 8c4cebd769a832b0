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
struct TOpenedFile {
  std::unique_ptr<TCursorData> Cursor;
  std::unique_ptr<TAnimation> Animation;
  TNotes Repairs;
};

// Reads FileName by its first bytes: a cursor or icon file (and anything
// too short or unknown, so that a damaged one gets the reader's own
// error), or an animated cursor; ENotOpened for a file of another kind
// (empty, a PNG, a BMP, an Xcursor, another RIFF form, text). The document's
// errors for files that cannot be read.
TOpenedFile ReadDocumentFile(const std::string& FileName);

}  // namespace tandor
