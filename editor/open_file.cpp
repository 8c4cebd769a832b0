#include "editor/open_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/printable.h"
#include "base/streams.h"
#include "document/errors.h"
#include "document/file_kind.h"
#include "document/reading.h"

namespace tandor {

TOpenedFile ReadDocumentFile(const std::string& FileName) {
  TOpenedFile opened;
  uint8_t first[SniffBytes];
  size_t got = 0;
  {
    TFileStream file(FileName, TFileStream::Mode::OpenRead);
    // Read may return less than asked before the end: read on until full.
    while (got < sizeof first) {
      const size_t read = file.Read(first + got, sizeof first - got);
      if (read == 0) break;
      got += read;
    }
  }
  switch (SniffFileKind(first, got)) {
    case TFileKind::Ani: {
      std::string bytes;
      if (!ReadFileLimited(FileName, MaxAniFileBytes, bytes)) throw EFOpenError(FileName);
      TNotes notes;
      opened.Animation = TAnimation::Open(std::vector<uint8_t>(bytes.begin(), bytes.end()), notes);
      return opened;
    }
    case TFileKind::Png:
    case TFileKind::Bmp:
    case TFileKind::Xcursor:
    case TFileKind::OtherRiff:
    case TFileKind::Text:
    case TFileKind::Empty:
      throw ENotOpened(NotOpenedMessage(Printable(FileName), first, got));
    case TFileKind::CursorOrIcon:
    case TFileKind::Unknown:
      break;
  }
  opened.Cursor = std::make_unique<TCursorData>();
  opened.Cursor->LoadFromFile(FileName);
  return opened;
}

}  // namespace tandor
