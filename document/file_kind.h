// What a file is, told from its first bytes, for the message shown when a
// file is neither a cursor or icon file nor an animated cursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tandor {

// The kinds a file is told apart as.
enum class TFileKind { Empty, CursorOrIcon, Ani, Png, Bmp, Xcursor, OtherRiff, Text, Unknown };

// SniffFileKind looks at this many bytes at most.
constexpr size_t SniffBytes = 64;

// The kind of the file whose first Size bytes are Bytes (give up to
// SniffBytes; 0 for an empty file).
TFileKind SniffFileKind(const uint8_t* Bytes, size_t Size);
// "a PNG image", "a RIFF 'WAVE' file", "empty", ... (the RIFF form from
// Bytes, printable characters only).
std::string FileKindPhrase(TFileKind Kind, const uint8_t* Bytes, size_t Size);
// "<Name> is a PNG image; tandor opens Windows cursors and icons (.cur,
// .ico) and animated cursors (.ani)": the message for a file that is
// neither; Name is shown as given (make it printable first).
std::string NotOpenedMessage(const std::string& Name, const uint8_t* Bytes, size_t Size);

}  // namespace tandor
