// The registry's keys in memory and their registry export text form.
#include "platform/registry_text.h"

#include <cstdio>

#include "base/text.h"

namespace tandor {

namespace {

// Converts between a tree of registry keys and its text form, in both directions. Reading splits
// the text into lines, checks the signature, then lets each key line choose the key that the value
// lines after it fill; one bad line rejects the whole text and leaves an empty tree. Writing walks
// the keys and picks for each value a notation the reader turns back into the same type and bytes.
// Keys and values are looked up by case-folded names, while the spelling to be written is stored
// beside them.
const char RootName[] = "HKEY_CLASSES_ROOT";
const char Signature[] = "REGEDIT4";
constexpr size_t MaxNameLength = 255;

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// Parses 1 to MaxDigits hex digits making up the whole of Text.
bool ParseHexNumber(const std::string& Text, size_t MaxDigits, uint32_t& Value) {
  // Callers pass at most 8 digits, so the value fits in 32 bits without overflow.
  if (Text.empty() || Text.size() > MaxDigits) return false;
  Value = 0;
  for (char c : Text) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    Value = Value * 16 + static_cast<uint32_t>(d);
  }
  return true;
}

// "01,ab,ff" (blanks allowed around the bytes; empty: no bytes).
bool ParseHexBytes(const std::string& Text, std::string& Bytes) {
  Bytes.clear();
  if (Trim(Text).empty()) return true;
  size_t pos = 0;
  for (;;) {
    const size_t comma = Text.find(',', pos);
    const std::string token = Trim(Text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
    uint32_t byte = 0;
    // An empty token fails here, so "01,,02" and a trailing comma are refused.
    if (!ParseHexNumber(token, 2, byte)) return false;
    Bytes.push_back(static_cast<char>(byte));
    if (comma == std::string::npos) return true;
    pos = comma + 1;
  }
}

// A quoted text starting at Text[Pos] == '"', with \" and \\ escaped. Pos
// ends just after the closing quote.
bool ParseQuoted(const std::string& Text, size_t& Pos, std::string& Out) {
  if (Pos >= Text.size() || Text[Pos] != '"') return false;
  Out.clear();
  for (size_t i = Pos + 1; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '"') {
      Pos = i + 1;
      return true;
    }
    if (c == '\\') {
      // A backslash may only precede a backslash or a quote; other escapes, or one at the end of
      // the text, fail. Pos moves only on success.
      if (i + 1 >= Text.size() || (Text[i + 1] != '\\' && Text[i + 1] != '"')) return false;
      Out.push_back(Text[++i]);
    } else {
      Out.push_back(c);
    }
  }
  return false;
}

std::string Quoted(const std::string& Text) {
  std::string out = "\"";
  for (char c : Text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// A REG_SZ value is written as a quoted text when its data is a text ending
// in its terminating zero that fits on one line; anything else as hex bytes.
bool IsPlainString(const TRegValue& Value) {
  // Text without its terminating zero must go out as hex: the reader appends a zero to quoted
  // text, which would change the data.
  if (Value.Type != REG_SZ || Value.Data.empty() || Value.Data.back() != '\0') return false;
  for (size_t i = 0; i + 1 < Value.Data.size(); ++i) {
    const char c = Value.Data[i];
    if (c == '\0' || c == '\n' || c == '\r') return false;
  }
  return true;
}

std::string FormatData(const TRegValue& Value) {
  if (IsPlainString(Value)) return Quoted(Value.Data.substr(0, Value.Data.size() - 1));
  char buffer[32];
  if (Value.Type == REG_DWORD && Value.Data.size() == 4) {
    uint32_t v = 0;
    // The data is little-endian, so the bytes are read from last to first: 34 12 00 00 gives
    // dword:00001234.
    for (int i = 3; i >= 0; --i) v = v * 256 + static_cast<uint8_t>(Value.Data[static_cast<size_t>(i)]);
    std::snprintf(buffer, sizeof buffer, "dword:%08x", v);
    return buffer;
  }
  std::string out;
  if (Value.Type == REG_BINARY) {
    out = "hex:";
  } else {
    // Keeps the type number beside the bytes, so strings that are not plain and a REG_DWORD whose
    // size is not 4 also survive a round trip.
    std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(Value.Type));
    out = buffer;
  }
  for (size_t i = 0; i < Value.Data.size(); ++i) {
    // The cast to uint8_t prevents sign extension: where char is signed, byte FF would otherwise
    // print as ffffffff.
    std::snprintf(buffer, sizeof buffer, "%s%02x", i ? "," : "", static_cast<uint8_t>(Value.Data[i]));
    out += buffer;
  }
  return out;
}

// The data after '=': a quoted text, dword:, hex: or hex(N):.
bool ParseData(const std::string& Text, TRegValue& Value) {
  if (!Text.empty() && Text[0] == '"') {
    size_t pos = 0;
    std::string text;
    // The closing quote must end the text; anything after it makes the line invalid.
    if (!ParseQuoted(Text, pos, text) || pos != Text.size()) return false;
    Value.Type = REG_SZ;
    Value.Data = text + '\0';
    return true;
  }
  if (Text.compare(0, 6, "dword:") == 0) {
    uint32_t v = 0;
    if (!ParseHexNumber(Text.substr(6), 8, v)) return false;
    Value.Type = REG_DWORD;
    Value.Data.clear();
    for (int i = 0; i < 4; ++i) Value.Data.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return true;
  }
  if (Text.compare(0, 4, "hex:") == 0) {
    Value.Type = REG_BINARY;
    return ParseHexBytes(Text.substr(4), Value.Data);
  }
  if (Text.compare(0, 4, "hex(") == 0) {
    const size_t close = Text.find("):", 4);
    uint32_t type = 0;
    // For "hex(7):41,00" close is 5, so the type is the single digit "7" and the bytes start at
    // index 7.
    if (close == std::string::npos || !ParseHexNumber(Text.substr(4, close - 4), 8, type)) return false;
    Value.Type = type;
    return ParseHexBytes(Text.substr(close + 2), Value.Data);
  }
  return false;
}

// "[HKEY_CLASSES_ROOT\a\b]" → {"a", "b"}.
bool ParseKeyLine(const std::string& Line, TRegKeyPath& Path) {
  if (Line.size() < 2 || Line.front() != '[' || Line.back() != ']') return false;
  const std::string name = Line.substr(1, Line.size() - 2);
  const size_t rootLength = sizeof RootName - 1;
  // A name shorter than the root's fails this comparison, so name[rootLength] below is within
  // range once the equal length is handled.
  if (RegFoldCase(name.substr(0, rootLength)) != RegFoldCase(RootName)) return false;
  if (name.size() == rootLength) {
    Path.clear();
    return true;
  }
  if (name[rootLength] != '\\') return false;
  // SplitRegKeyPath accepts an empty text as the root, so the check for an empty path is what
  // refuses a lone backslash after the root name.
  return SplitRegKeyPath(name.substr(rootLength + 1), Path) && !Path.empty();
}

bool ParseLines(const std::string& Text, TRegistryTree& Tree) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos <= Text.size()) {
    const size_t end = Text.find('\n', pos);
    lines.push_back(TrimRight(Text.substr(pos, end == std::string::npos ? std::string::npos : end - pos)));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  size_t first = 0;
  // A UTF-8 byte order mark is dropped first, as the signature must match the whole line.
  if (!lines.empty() && lines[0].compare(0, 3, "\xEF\xBB\xBF") == 0) lines[0].erase(0, 3);
  if (lines.empty() || lines[first] != Signature) return false;
  TRegKey* key = nullptr;
  for (size_t i = first + 1; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      TRegKeyPath path;
      if (!ParseKeyLine(line, path)) return false;
      bool created = false;
      key = &Tree.Create(path, created);
      // Checked after each key line, so an oversized file is given up early instead of filling the
      // tree to its end.
      if (Tree.NameCount() > MaxRegistryKeyNames) return false;
      continue;
    }
    // A value line before the first key line has no key to go to.
    if (!key) return false;
    TRegValue value;
    size_t at = 0;
    if (line[0] == '@') {
      at = 1;
    } else if (!ParseQuoted(line, at, value.Name) || value.Name.empty()) {
      return false;
    }
    if (at >= line.size() || line[at] != '=') return false;
    std::string data = line.substr(at + 1);
    // Hex bytes may go on over several lines, each but the last ending in '\'.
    while (data.compare(0, 3, "hex") == 0 && !data.empty() && data.back() == '\\' && i + 1 < lines.size()) {
      // Drops the backslash and joins the next line without its indent: "hex:01,\" followed by "
      // 02" becomes "hex:01,02". Advancing i keeps the outer loop from reading that line again.
      data.pop_back();
      data += TrimLeft(lines[++i]);
    }
    if (!ParseData(data, value)) return false;
    // When names differ only in case, or repeat, the last value wins; value.Name keeps the
    // spelling read.
    key->Values[RegFoldCase(value.Name)] = value;
  }
  return true;
}

}  // namespace

std::string RegFoldCase(const std::string& Name) {
  std::string out = Name;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

TRegKeyPath RegFoldCase(const TRegKeyPath& Path) {
  TRegKeyPath out;
  out.reserve(Path.size());
  for (const std::string& name : Path) out.push_back(RegFoldCase(name));
  return out;
}

bool SplitRegKeyPath(const std::string& Text, TRegKeyPath& Path) {
  Path.clear();
  if (Text.empty()) return true;
  size_t pos = 0;
  for (;;) {
    const size_t slash = Text.find('\\', pos);
    const std::string name = Text.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    // Refuses doubled, leading and trailing backslashes, since each yields an empty name. On
    // failure Path may hold the names read so far.
    if (name.empty() || name.size() > MaxNameLength) return false;
    for (char c : name)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (Path.size() == MaxRegistryKeyDepth) return false;
    Path.push_back(name);
    if (slash == std::string::npos) return true;
    pos = slash + 1;
  }
}

// The root key exists from the start; Create relies on it, as its at() would throw without it.
TRegistryTree::TRegistryTree() { FKeys.emplace(TRegKeyPath{}, TRegKey{}); }

TRegKey* TRegistryTree::Find(const TRegKeyPath& Path) {
  auto it = FKeys.find(RegFoldCase(Path));
  return it == FKeys.end() ? nullptr : &it->second;
}

TRegKey& TRegistryTree::Create(const TRegKeyPath& Path, bool& Created) {
  Created = false;
  TRegKeyPath prefix;
  TRegKey* key = &FKeys.at(TRegKeyPath{});
  for (const std::string& name : Path) {
    prefix.push_back(name);
    // Each missing ancestor is added on the way down, so a key's parents exist too. An existing
    // key keeps its first spelling.
    auto [it, inserted] = FKeys.try_emplace(RegFoldCase(prefix));
    if (inserted) {
      it->second.Path = prefix;
      // Counts the names in each new key's path, not just the keys: creating a\b in an empty tree
      // adds 1 for a and 2 for a\b, giving 3.
      FNameCount += prefix.size();
    }
    // Ends up telling whether the last key was new, whatever happened to its ancestors.
    Created = inserted;
    key = &it->second;
  }
  return *key;
}

bool ParseRegistryText(const std::string& Text, TRegistryTree& Tree) {
  if (ParseLines(Text, Tree)) return true;
  // Discards the keys added before the bad line, along with any that Tree held on entry.
  Tree = TRegistryTree();
  return false;
}

std::string FormatRegistryText(const TRegistryTree& Tree) {
  std::string out = std::string(Signature) + "\n\n";
  for (const auto& [folded, key] : Tree.Keys()) {
    // The root is left out when it has no values; other keys are written even when empty, so that
    // their existence is kept.
    if (folded.empty() && key.Values.empty()) continue;
    out += "[";
    out += RootName;
    for (const std::string& name : key.Path) out += "\\" + name;
    out += "]\n";
    // The default value first (its folded name, "", sorts first).
    for (const auto& [name, value] : key.Values) {
      out += value.Name.empty() ? std::string("@") : Quoted(value.Name);
      out += "=" + FormatData(value) + "\n";
    }
    out += "\n";
  }
  return out;
}

}  // namespace tandor
