// The formats tandor tells apart by their first bytes, in one table that
// every program walks: the editor to name a file it does not open, xcurconv
// and the thumbnailer to choose a reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/streams.h"

namespace tandor {

// The kinds a file is told apart as.
enum class TFileKind { Empty, CursorOrIcon, Ani, Png, Bmp, Xcursor, OtherRiff, Text, Unknown };

// One row of the table: a format, how to tell it, what to call it.
struct TFormat {
  TFileKind Kind;
  // Sniff is asked only of a start at least this long.
  size_t NeededBytes;
  // True when a file starting with Bytes (Size of them, up to SniffBytes)
  // is of this kind.
  bool (*Sniff)(const uint8_t* Bytes, size_t Size);
  // "a PNG image": the kind as named in messages.
  const char* Phrase;
};

// SniffKind looks at this many bytes at most.
constexpr size_t SniffBytes = 64;

// The rows in the order they are tried: the first that matches wins.
const std::vector<TFormat>& FormatTable();

// The kind of the file whose first Size bytes are Bytes (give up to
// SniffBytes; 0 for an empty file): Empty, the first row that matches, or
// Unknown.
TFileKind SniffKind(const uint8_t* Bytes, size_t Size);
// The same from the first bytes of In; its position is left at 0.
TFileKind DetectKind(TStream& In);
// "a PNG image", "a RIFF 'WAVE' file", "empty", ... (the RIFF form from
// Bytes, printable characters only).
std::string FileKindPhrase(TFileKind Kind, const uint8_t* Bytes, size_t Size);
// "<Name> is a PNG image; tandor opens Windows cursors and icons (.cur,
// .ico) and animated cursors (.ani)": the message for a file that is
// neither; Name is shown as given (make it printable first).
std::string NotOpenedMessage(const std::string& Name, const uint8_t* Bytes, size_t Size);

}  // namespace tandor
