// The formats tandor knows, in one table that every program walks: each
// row tells its format by the first bytes, reads it into the cursor model
// (document/cursor.h), writes it from the model, and says what it holds.
// The editor opens by it, xcurconv converts by it, the thumbnailer chooses
// its picture by it. A new format is one file here and one row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/streams.h"
#include "document/cursor.h"
#include "document/picture.h"
#include "document/reading.h"

namespace tandor {

// The kinds a file is told apart as.
enum class TFileKind { Empty, CursorOrIcon, Ani, Png, Bmp, Xcursor, Config, Svg, OtherRiff, Hyprcursor, Text, Unknown };

// What a reader reads: the file from its start, and its path, for a format
// whose file names others beside it (a configuration's PNG files).
struct TFormatSource {
  TStream& Stream;
  const std::string& Path;
};

// The byte-exact document the editor edits a format's file as.
enum class TEditedAs { Nothing, CursorFile, AnimatedCursor, XcursorFile };

// One row of the table: a format, how to tell it, what to call it, how to
// read and write it, what it holds.
struct TFormat {
  TFileKind Kind;
  // Sniff is asked only of a start at least this long.
  size_t NeededBytes;
  // True when a file starting with Bytes (Size of them, up to SniffBytes)
  // is of this kind; null for a format told by its whole content (a
  // configuration: LooksLikeConfig).
  bool (*Sniff)(const uint8_t* Bytes, size_t Size);
  // "a PNG image": the kind as named in messages.
  const char* Phrase;
  // What a file of this format can hold.
  TFormatHolds Holds;
  // The cursor of a file of this format, fitted to what Target holds (see
  // each format's reader); null when it is not read into the model.
  // EInputRefused when it cannot be read.
  TCursor (*Read)(const TFormatSource& Source, const TFormatHolds& Target, TNotes& Notes);
  // The file of Cursor (used up, its pictures released early); null when
  // the format is not written from the model.
  std::vector<uint8_t> (*Write)(TCursor Cursor, TNotes& Notes);
  // The picture a thumbnail of at most Size pixels is made of, reading as
  // little of In as the format allows; null when it has none.
  TPicture (*Thumbnail)(TStream& In, int32_t Size);
  // The images of In as the reader reads them, without pixels (xcurconv
  // --list); null when it has none.
  std::vector<TListedImage> (*List)(TStream& In, TNotes& Notes);
  TEditedAs EditedAs;
};

// SniffKind looks at this many bytes at most.
constexpr size_t SniffBytes = 64;

// The rows in the order they are tried: the first that matches wins.
const std::vector<TFormat>& FormatTable();
// The row of Kind, null for Empty. A start no row knows (Unknown) gets the
// cursor or icon row: its reader names what is wrong with the file.
const TFormat* FormatOf(TFileKind Kind);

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
// .ico), animated cursors (.ani) and X cursors (Xcursor)": the message for a file that is
// neither; Name is shown as given (make it printable first).
std::string NotOpenedMessage(const std::string& Name, const uint8_t* Bytes, size_t Size);

// The refusal of a file whose kind no row reads into the cursor model.
EInputRefused UnreadKindRefusal();

// The cursor of the file In (Path its name, for formats that name other
// files) by the reader of its kind's row, fitted to Target. EInputRefused
// when no row reads its kind.
TCursor ReadCursor(TStream& In, const std::string& Path, const TFormatHolds& Target, TNotes& Notes);

}  // namespace tandor
