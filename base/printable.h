// File names and other outside text as messages show them: control
// characters escaped, so that a name cannot clear the terminal, set its
// title or split a message line. Header-only, so that bmpico (which links
// nothing of the document) uses the same rule as the editor and xcurconv.
//
// The rule: tab, line feed and carriage return print as \t, \n and \r;
// every other C0 control (0x00-0x1f), DEL (0x7f) and the C1 controls
// (U+0080-U+009F, which some terminals obey) as \xNN per byte. Valid UTF-8
// prints as it is; a byte that is not part of a valid UTF-8 sequence
// (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF)
// prints as \xNN. A backslash stays as it is, so that escaping twice
// changes nothing: the result is for reading, not for reversing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace tandor {

// The length of the valid UTF-8 sequence at Text[At], or 0 when the byte
// there starts none.
inline std::size_t Utf8SequenceLength(std::string_view Text, std::size_t At) {
  const auto byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
  const unsigned char lead = byte(At);
  std::size_t length;
  unsigned char low = 0x80;  // the range of the second byte (RFC 3629 table)
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // overlong
    if (lead == 0xed) high = 0x9f;  // surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;   // overlong
    if (lead == 0xf4) high = 0x8f;  // above U+10FFFF
  } else {
    return 0;
  }
  if (Text.size() - At < length) return 0;
  if (byte(At + 1) < low || byte(At + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(At + i) < 0x80 || byte(At + i) > 0xbf) return 0;
  return length;
}

// The first MaxCharacters characters of Text: whole UTF-8 sequences, any
// other byte counting as one.
inline std::string_view Utf8Prefix(std::string_view Text, std::size_t MaxCharacters) {
  std::size_t at = 0;
  for (std::size_t count = 0; at < Text.size() && count < MaxCharacters; ++count)
    at += std::max<std::size_t>(1, Utf8SequenceLength(Text, at));
  return Text.substr(0, at);
}

inline std::string Printable(std::string_view Text) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(Text.size());
  const auto escapeByte = [&](unsigned char Byte) {
    shown += "\\x";
    shown += Hex[Byte >> 4];
    shown += Hex[Byte & 0xf];
  };
  for (std::size_t at = 0; at < Text.size();) {
    const auto c = static_cast<unsigned char>(Text[at]);
    if (c == '\n' || c == '\r' || c == '\t') {
      shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
      ++at;
    } else if (c < 0x20 || c == 0x7f) {
      escapeByte(c);
      ++at;
    } else if (c < 0x80) {
      shown += static_cast<char>(c);
      ++at;
    } else if (const std::size_t length = Utf8SequenceLength(Text, at); length == 0) {
      escapeByte(c);
      ++at;
    } else if (c == 0xc2 && static_cast<unsigned char>(Text[at + 1]) < 0xa0) {
      escapeByte(c);  // a C1 control, U+0080-U+009F
      escapeByte(static_cast<unsigned char>(Text[at + 1]));
      at += length;
    } else {
      shown.append(Text.substr(at, length));
      at += length;
    }
  }
  return shown;
}

}  // namespace tandor
