#include "document/formats/install_inf.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "document/reading.h"
#include "document/theme.h"
#include "document/cursor_names.h"
#include "base/path_names.h"
#include "base/text.h"

namespace tandor {

namespace {

constexpr uint8_t Utf16Mark[] = {0xFF, 0xFE};
constexpr uint8_t Utf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr int ExpansionRounds = 8;  // %key% inside values, nested a few deep
// All the expansions of one file together: a real install.inf expands to a
// few kilobytes; this bounds the time many fields under the cap can take.
constexpr size_t MaxInfExpansionBytes = size_t{8} << 20;
const char* const InheritsKey = "XCURSOR_INHERITS";
const char* const SchemesKey = "control panel\\cursors\\schemes";
const char* const CursorsKey = "control panel\\cursors";

void AppendUtf8(std::string& Out, uint32_t CodePoint) {
  if (CodePoint < 0x80) {
    Out += static_cast<char>(CodePoint);
  } else if (CodePoint < 0x800) {
    Out += static_cast<char>(0xC0 | CodePoint >> 6);
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else if (CodePoint < 0x10000) {
    Out += static_cast<char>(0xE0 | CodePoint >> 12);
    Out += static_cast<char>(0x80 | (CodePoint >> 6 & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | CodePoint >> 18);
    Out += static_cast<char>(0x80 | (CodePoint >> 12 & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint >> 6 & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  }
}

std::string DecodeUtf16Le(const std::vector<uint8_t>& Bytes, size_t Start) {
  std::string text;
  for (size_t i = Start; i + 1 < Bytes.size(); i += 2) {
    uint32_t unit = Bytes[i] | uint32_t{Bytes[i + 1]} << 8;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < Bytes.size()) {
      const uint32_t low = Bytes[i + 2] | uint32_t{Bytes[i + 3]} << 8;
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(text, unit);
  }
  return text;
}

std::vector<uint8_t> EncodeUtf16Le(const std::string& Utf8) {
  std::vector<uint8_t> out(std::begin(Utf16Mark), std::end(Utf16Mark));
  const auto unit = [&](uint32_t U) {
    out.push_back(static_cast<uint8_t>(U));
    out.push_back(static_cast<uint8_t>(U >> 8));
  };
  for (size_t i = 0; i < Utf8.size();) {
    const auto c = static_cast<uint8_t>(Utf8[i]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < Utf8.size(); ++k)
      code = code << 6 | (static_cast<uint8_t>(Utf8[i + k]) & 0x3F);
    i += static_cast<size_t>(extra) + 1;
    if (code >= 0x10000) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return out;
}

std::string DecodeText(const std::vector<uint8_t>& Bytes) {
  if (Bytes.size() >= 2 && Bytes[0] == Utf16Mark[0] && Bytes[1] == Utf16Mark[1]) return DecodeUtf16Le(Bytes, 2);
  size_t start = 0;
  if (Bytes.size() >= 3 && Bytes[0] == Utf8Mark[0] && Bytes[1] == Utf8Mark[1] && Bytes[2] == Utf8Mark[2]) start = 3;
  return std::string(Bytes.begin() + static_cast<long>(start), Bytes.end());
}

// A logical line of the file and the number of its first physical line.
struct TLine {
  std::string Text;
  size_t Number;
};

// Logical lines: comments (';' outside quotes) removed, a trailing '\'
// joining the next line.
std::vector<TLine> LogicalLines(const std::string& Text) {
  std::vector<TLine> lines;
  std::string current;
  size_t first = 1;
  size_t number = 0;
  size_t pos = 0;
  while (pos <= Text.size()) {
    size_t end = Text.find('\n', pos);
    if (end == std::string::npos) end = Text.size();
    std::string line = Text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (current.empty()) first = number;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      if (line[i] == ';' && !quoted) {
        line.erase(i);
        break;
      }
    }
    line = Trim(line);
    if (!line.empty() && line.back() == '\\' && pos <= Text.size()) {
      current += line.substr(0, line.size() - 1);
      continue;
    }
    lines.push_back(TLine{Trim(current + line), first});
    current.clear();
  }
  return lines;
}

std::string Unquote(const std::string& Text) {
  std::string t = Trim(Text);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  return t;
}

// Comma-separated fields; commas inside quotes belong to the field.
std::vector<std::string> Fields(const std::string& Line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : Line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      fields.emplace_back();
      continue;
    }
    fields.back() += c;
  }
  for (std::string& f : fields) f = Unquote(f);
  return fields;
}

std::string LinePrefix(size_t Line) { return "line " + std::to_string(Line) + ": "; }

class TStrings {
public:
  void Add(const std::string& Key, const std::string& Value) { FValues[LowerCase(Key)] = Value; }
  const std::string* Find(const std::string& Key) const {
    auto found = FValues.find(LowerCase(Key));
    return found == FValues.end() ? nullptr : &found->second;
  }
  // Text with %key% expanded (repeatedly; unknown keys stay). Each round
  // stops as soon as its text would pass the field cap, so that a value
  // repeated many times never costs more than the cap.
  std::string Expand(std::string Text, size_t Line) {
    CheckFieldLength(Text, Line);
    for (int round = 0; round < ExpansionRounds && Text.find('%') != std::string::npos; ++round) {
      std::string out;
      const auto append = [&](const std::string& Part, size_t From, size_t Length) {
        Length = std::min(Length, Part.size() - From);
        if (Length > MaxInfFieldBytes - out.size())
          throw EInputRefused(LinePrefix(Line) + "a field is longer than " + std::to_string(MaxInfFieldBytes) +
                              " bytes once its %key% strings are expanded");
        // Every byte made counts against the file's budget: many fields,
        // each under the cap, cannot add up to a long run either.
        FProduced += Length;
        if (FProduced > MaxInfExpansionBytes)
          throw EInputRefused(LinePrefix(Line) + "the %key% strings expand to more than " +
                              std::to_string(MaxInfExpansionBytes) + " bytes in all");
        out.append(Part, From, Length);
      };
      bool changed = false;
      size_t pos = 0;
      while (pos < Text.size()) {
        const size_t open = Text.find('%', pos);
        const size_t close = open == std::string::npos ? std::string::npos : Text.find('%', open + 1);
        if (close == std::string::npos) {
          append(Text, pos, std::string::npos);
          break;
        }
        const std::string* value = Find(Text.substr(open + 1, close - open - 1));
        if (value == nullptr) {
          // Not a key (e.g. %10%): keep the first '%' and look again from the second.
          append(Text, pos, close - pos);
          pos = close;
          continue;
        }
        append(Text, pos, open - pos);
        append(*value, 0, std::string::npos);
        pos = close + 1;
        changed = true;
      }
      Text.swap(out);
      if (!changed) break;
    }
    return Text;
  }
  static void CheckFieldLength(const std::string& Text, size_t Line) {
    if (Text.size() > MaxInfFieldBytes)
      throw EInputRefused(LinePrefix(Line) + "a field is longer than " + std::to_string(MaxInfFieldBytes) + " bytes");
  }

private:
  std::map<std::string, std::string> FValues;
  size_t FProduced = 0;
};

bool SubkeyIs(const std::string& Subkey, const char* Key) { return EqualsIgnoringCase(Subkey, Key); }

constexpr uint32_t ReplacementCharacter = 0xFFFD;
constexpr size_t MaxSchemeNameLength = 64;  // code points; the folder name stays far below MAX_PATH
const char* const DefaultSchemeName = "Cursors";

// The code points of Utf8; a byte that starts no valid sequence (overlong,
// surrogate, past U+10FFFF, cut short) becomes U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& Utf8) {
  std::vector<uint32_t> points;
  size_t i = 0;
  while (i < Utf8.size()) {
    const auto c = static_cast<uint8_t>(Utf8[i]);
    const int extra = c < 0x80                ? 0
                      : c >= 0xC2 && c < 0xE0 ? 1
                      : c >= 0xE0 && c < 0xF0 ? 2
                      : c >= 0xF0 && c < 0xF5 ? 3
                                              : -1;
    uint32_t code = extra <= 0 ? c : c & (0x3F >> extra);
    bool valid = extra >= 0 && i + static_cast<size_t>(extra) < Utf8.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(Utf8[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    valid = valid && code >= smallest[extra] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    points.push_back(valid ? code : ReplacementCharacter);
    i += valid ? static_cast<size_t>(extra) + 1 : 1;
  }
  return points;
}

// Characters an INF string cannot hold as they are (quotes end it, '%'
// expands, ';' starts a comment), ',' (the Schemes value is a list of paths
// separated by commas, the folder's among them), path separators, and what
// a Windows file name may not hold (learn.microsoft.com "Naming Files,
// Paths, and Namespaces").
bool ForbiddenInSchemeName(uint32_t Code) {
  const std::string_view forbidden("\"%;,\\/<>:|?*");
  return Code < 0x20 || (Code >= 0x7F && Code < 0xA0) ||
         (Code < 0x80 && forbidden.find(static_cast<char>(Code)) != std::string_view::npos);
}

bool IsAsciiDigit(uint32_t Code) { return Code >= '0' && Code <= '9'; }
// Superscript one, two and three (U+00B9, U+00B2, U+00B3), which Windows
// also takes as port numbers.
bool IsSuperscriptDigit(uint32_t Code) { return Code == 0xB9 || Code == 0xB2 || Code == 0xB3; }

uint32_t LowerAscii(uint32_t Code) { return Code >= 'A' && Code <= 'Z' ? Code - 'A' + 'a' : Code; }

// How many code points at the start of Name are a device name that makes
// the whole name the device (learn.microsoft.com "Naming Files, Paths, and
// Namespaces": CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9 and COM/LPT with a
// superscript 1, 2 or 3, in any case, alone or before an extension, with
// blanks after them); 0 when Name is no device.
size_t DeviceNameLength(const std::vector<uint32_t>& Name) {
  const auto startsWith = [&](const char* Word) {
    for (size_t i = 0; Word[i] != '\0'; ++i)
      if (i >= Name.size() || LowerAscii(Name[i]) != static_cast<uint8_t>(Word[i])) return false;
    return true;
  };
  size_t length = 0;
  for (const char* device : {"con", "prn", "aux", "nul"})
    if (startsWith(device)) length = 3;
  for (const char* port : {"com", "lpt"})
    if (startsWith(port) && Name.size() > 3 && (IsAsciiDigit(Name[3]) || IsSuperscriptDigit(Name[3]))) length = 4;
  if (length == 0) return 0;
  // What follows the device is nothing, or blanks up to an extension or the end.
  size_t i = length;
  while (i < Name.size() && Name[i] == ' ') ++i;
  return i == Name.size() || Name[i] == '.' ? length : 0;
}

}  // namespace

bool IsWindowsDeviceName(const std::string& Name) { return DeviceNameLength(DecodeUtf8(Name)) > 0; }

std::string InfSchemeName(const std::string& Name) {
  std::vector<uint32_t> kept;
  for (const uint32_t code : DecodeUtf8(Name)) {
    if (ForbiddenInSchemeName(code)) continue;
    // No ".." anywhere: a run of dots becomes one.
    if (code == '.' && !kept.empty() && kept.back() == '.') continue;
    kept.push_back(code);
  }
  // A Windows folder name neither starts with blanks nor ends in a dot or a blank.
  const auto trimmed = [](uint32_t C) { return C == ' ' || C == '.'; };
  while (!kept.empty() && trimmed(kept.front())) kept.erase(kept.begin());
  const auto finish = [&] {
    if (kept.size() > MaxSchemeNameLength) kept.resize(MaxSchemeNameLength);
    while (!kept.empty() && trimmed(kept.back())) kept.pop_back();
  };
  finish();
  // A device name takes a '_' right after it ("PRN.x" -> "PRN_.x"): at the
  // end it would still be the device. Its first four characters then stay
  // through the cut, so the name is no device and cleaning it again keeps it.
  if (const size_t device = DeviceNameLength(kept); device > 0) {
    kept.insert(kept.begin() + static_cast<long>(device), '_');
    finish();
  }
  std::string result;
  for (const uint32_t code : kept) AppendUtf8(result, code);
  if (result.empty()) return DefaultSchemeName;
  return result;
}

TScheme ReadInstallInf(const std::vector<uint8_t>& Bytes) {
  const std::vector<TLine> lines = LogicalLines(DecodeText(Bytes));
  TStrings strings;
  std::string section;
  size_t inheritsLine = 0;
  for (const TLine& line : lines) {
    const std::string& text = line.Text;
    if (!text.empty() && text.front() == '[') {
      section = LowerCase(Trim(text.substr(1, text.find(']') - 1)));
      continue;
    }
    const size_t equals = text.find('=');
    if (section != "strings" || equals == std::string::npos) continue;
    const std::string key = Trim(text.substr(0, equals));
    strings.Add(key, Unquote(text.substr(equals + 1)));
    if (EqualsIgnoringCase(key, InheritsKey)) inheritsLine = line.Number;
  }

  const size_t roleCount = Roles().size();
  TScheme fromSchemes{"", std::vector<std::string>(roleCount), ""};
  TScheme fromValues{"", std::vector<std::string>(roleCount), ""};
  bool haveSchemes = false;
  for (const TLine& line : lines) {
    if (line.Text.empty() || line.Text.front() == '[') continue;
    std::vector<std::string> fields = Fields(line.Text);
    if (fields.size() < 5) continue;
    for (std::string& f : fields) f = strings.Expand(f, line.Number);
    const std::string& subkey = fields[1];
    if (SubkeyIs(subkey, SchemesKey) && !haveSchemes) {
      haveSchemes = true;
      fromSchemes.Name = fields[2];
      // The value itself holds commas: it is every field from the fifth on.
      std::string value = fields[4];
      for (size_t i = 5; i < fields.size(); ++i) {
        value += "," + fields[i];
        TStrings::CheckFieldLength(value, line.Number);
      }
      size_t role = 0;
      size_t pos = 0;
      while (role < roleCount && pos <= value.size()) {
        size_t comma = value.find(',', pos);
        if (comma == std::string::npos) comma = value.size();
        fromSchemes.Files[role++] = BaseName(Trim(value.substr(pos, comma - pos)));
        pos = comma + 1;
      }
    } else if (SubkeyIs(subkey, CursorsKey)) {
      const int role = RoleByRegistryName(fields[2]);
      if (role >= 0) fromValues.Files[static_cast<size_t>(role)] = BaseName(Trim(fields[4]));
    }
  }
  TScheme& scheme = haveSchemes ? fromSchemes : fromValues;
  if (const std::string* inherits = strings.Find(InheritsKey))
    scheme.Inherits = strings.Expand(*inherits, inheritsLine);
  return scheme;
}

namespace {

// The text of an INF file: lines ended by CR LF.
class TInfText {
public:
  void Line(const std::string& Text) { FText += Text + "\r\n"; }
  // The scheme's folder, %10%\Cursors\NAME (DIRID 10: the Windows folder).
  void Folder() {
    Line("[DestinationDirs]");
    Line("Scheme.Cur = 10,\"%CUR_DIR%\"");
    Line("");
  }
  void Files(const TScheme& Scheme) {
    Line("[Scheme.Cur]");
    for (const std::string& file : Scheme.Files)
      if (!file.empty()) Line("\"" + file + "\"");
    Line("");
  }
  void NameStrings(const std::string& SafeName) {
    Line("[Strings]");
    Line("CUR_DIR     = \"Cursors\\" + SafeName + "\"");
    Line("SCHEME_NAME = \"" + SafeName + "\"");
  }
  // 8-bit text, or UTF-16LE with its mark when any character is not ASCII
  // (Windows reads an INF without a mark in the system's code page).
  std::vector<uint8_t> Bytes() const {
    const bool ascii = std::all_of(FText.begin(), FText.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    if (!ascii) return EncodeUtf16Le(FText);
    return std::vector<uint8_t>(FText.begin(), FText.end());
  }

  // Every INF starts so: the signature of a Windows 95-style INF.
  void Version() {
    Line("[Version]");
    Line("signature=\"$CHICAGO$\"");
    Line("");
  }

private:
  std::string FText;
};

}  // namespace

std::vector<uint8_t> WriteInstallInf(const TScheme& Scheme) {
  const std::vector<TRole>& roles = Roles();
  const std::string name = InfSchemeName(Scheme.Name);
  TInfText inf;
  inf.Version();
  inf.Line("[DefaultInstall]");
  inf.Line("CopyFiles = Scheme.Cur");
  inf.Line("AddReg    = Scheme.Reg");
  inf.Line("");
  inf.Folder();
  std::string value;
  for (size_t i = 0; i < roles.size(); ++i) {
    if (i != 0) value += ",";
    if (i < Scheme.Files.size() && !Scheme.Files[i].empty()) value += "%10%\\%CUR_DIR%\\%" + roles[i].InfKey + "%";
  }
  inf.Line("[Scheme.Reg]");
  inf.Line("HKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,\"" + value + "\"");
  inf.Line("");
  inf.Files(Scheme);
  inf.NameStrings(name);
  for (size_t i = 0; i < roles.size() && i < Scheme.Files.size(); ++i)
    if (!Scheme.Files[i].empty()) inf.Line(roles[i].InfKey + " = \"" + Scheme.Files[i] + "\"");
  // Not Windows's: the X themes the scheme's X theme inherits from, so that
  // a theme converted to Windows and back keeps them.
  const std::string inherits = InheritedThemes(Scheme.Inherits);
  if (!inherits.empty()) inf.Line(std::string(InheritsKey) + " = \"" + inherits + "\"");
  return inf.Bytes();
}

std::vector<uint8_t> WriteUninstallInf(const TScheme& Scheme) {
  const std::string name = InfSchemeName(Scheme.Name);
  TInfText inf;
  inf.Version();
  // "Install" on this file runs DefaultInstall: it deletes what install.inf
  // copied and the scheme's value it added.
  inf.Line("[DefaultInstall]");
  inf.Line("DelFiles = Scheme.Cur");
  inf.Line("DelReg   = Scheme.Reg");
  inf.Line("");
  inf.Folder();
  inf.Line("[Scheme.Reg]");
  inf.Line("HKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\"");
  inf.Line("");
  // DelFiles takes the names themselves: no %key% stands for a file there
  // (learn.microsoft.com "INF DelFiles Directive").
  inf.Files(Scheme);
  inf.NameStrings(name);
  return inf.Bytes();
}

}  // namespace tandor
