#include "editor/open_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/printable.h"
#include "base/streams.h"
#include "document/errors.h"
#include "document/formats/format_table.h"
#include "document/reading.h"

namespace tandor {

TOpenedFile ReadDocumentFile(const std::string& FileName) {
  TOpenedFile opened;
  uint8_t first[SniffBytes];
  size_t got = 0;
  TFileStream file(FileName, TFileStream::Mode::OpenRead);
  // Read may return less than asked before the end: read on until full.
  while (got < sizeof first) {
    const size_t read = file.Read(first + got, sizeof first - got);
    if (read == 0) break;
    got += read;
  }
  const TFormat* format = FormatOf(SniffKind(first, got));
  const TEditedAs editedAs = format != nullptr ? format->EditedAs : TEditedAs::Nothing;
  if (editedAs == TEditedAs::Nothing) throw ENotOpened(NotOpenedMessage(Printable(FileName), first, got));
  if (editedAs == TEditedAs::AnimatedCursor || editedAs == TEditedAs::XcursorFile) {
    // Read whole, once, straight into the animation's own buffer.
    if (file.Size() > static_cast<int64_t>(MaxAniFileBytes))
      throw EInputRefused(Printable(FileName) + " is larger than the " + std::to_string(MaxAniFileBytes >> 20) +
                          " MB an animated cursor may have");
    file.SetPosition(0);
    TLargeBytes bytes = file.ReadLargeBytes(static_cast<size_t>(file.Size()));
    TNotes notes;
    if (editedAs == TEditedAs::XcursorFile) {
      opened.Animation = TAnimation::OpenXcursor(std::move(bytes), opened.Notes);
    } else {
      opened.Animation = TAnimation::Open(std::move(bytes), notes);
    }
    return opened;
  }
  // From the stream open already: the file is not shared while it is.
  file.SetPosition(0);
  opened.Cursor = std::make_unique<TCursorData>();
  opened.Cursor->LoadFromStream(file, opened.Repairs);
  return opened;
}

}  // namespace tandor
