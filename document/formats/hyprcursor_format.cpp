#include "document/formats/hyprcursor_format.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <toml++/toml.h>

#include "base/printable.h"
#include "base/text.h"
#include "document/cursor_recipe.h"
#include "document/cursor_sizes.h"
#include "document/formats/png_codec.h"
#include "document/formats/svg_format.h"
#include "document/stream_window.h"

namespace tandor {

namespace {

// Longest file name (NAME_MAX).
constexpr size_t MaxHyprNameBytes = 255;
// A define_size value: SIZE, FILE[, DELAY_MS].
constexpr size_t SizeFieldsWithoutDelay = 2;
constexpr size_t SizeFieldsWithDelay = 3;
// The TOML form joins several define_* values with ';' in one key.
constexpr char TomlValueSeparator = ';';
// Most decimal digits a hotspot fraction is tried with; a double holds 17.
constexpr int MaxFractionDigits = 17;
// The Unix mode of every entry written: a regular file, rw-r--r--, in the
// high 16 bits of the entry's external attributes (as Info-ZIP stores it).
constexpr zip_uint32_t EntryMode = 0100644;
constexpr int ExternalModeShift = 16;
// zlib's best compression: the PNGs are small, the metas and SVGs text.
constexpr zip_uint32_t DeflateLevel = 9;

const char* const ResizeNames[] = {"bilinear", "nearest", "none"};

const char* ResizeName(TResizeAlgorithm Resize) { return ResizeNames[static_cast<int>(Resize)]; }

// "meta.hl line 3: ...": a refusal naming the file and line.
[[noreturn]] void RefuseLine(const char* File, size_t Line, const std::string& What) {
  throw EInputRefused(std::string(File) + " line " + std::to_string(Line) + ": " + What);
}

// A key and its value as read, with the line it stands on (0 for TOML).
struct TKeyValue {
  std::string Key;
  std::string Value;
  size_t Line = 0;
};

// hyprlang's lines: '#' starts a comment to the end of the line, "##" is
// a '#' of the value (hyprlang's escape); blanks around keys and values
// are not theirs.
std::vector<TKeyValue> HyprlangPairs(const std::string& Text, const char* File) {
  std::vector<TKeyValue> pairs;
  const std::vector<std::string> lines = SplitLines(Text);
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string line;
    const std::string& raw = lines[n];
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '#') {
        line += raw[i];
      } else if (i + 1 < raw.size() && raw[i + 1] == '#') {
        line += '#';
        ++i;
      } else {
        break;
      }
    }
    line = Trim(line);
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) RefuseLine(File, n + 1, "no '=' (key = value)");
    TKeyValue pair{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), n + 1};
    if (pair.Key.empty()) RefuseLine(File, n + 1, "no key before '='");
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

// The shortest decimal that reads back as Value.
std::string ShortestText(double Value) {
  std::string text;
  for (int digits = 1; digits <= MaxFractionDigits; ++digits) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(digits);
    out << Value;
    text = out.str();
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double back = 0;
    in >> back;
    if (back == Value) break;
  }
  return text;
}

// A value of a TOML key as text: a string as it is, a number as written.
std::string TomlText(const toml::node& Node, const char* File, const std::string& Key) {
  if (const auto* text = Node.as_string()) return text->get();
  if (const auto* real = Node.as_floating_point()) return ShortestText(real->get());
  if (const auto* whole = Node.as_integer()) return std::to_string(whole->get());
  throw EInputRefused(std::string(File) + ": " + Key + " is neither a string nor a number");
}

// The keys of the TOML form's [General] table; a define_* key's values
// joined with ';' (or given as an array) one pair each.
std::vector<TKeyValue> TomlPairs(const std::string& Text, const char* File) {
  toml::table document;
  try {
    document = toml::parse(Text);
  } catch (const toml::parse_error& e) {
    RefuseLine(File, e.source().begin.line, std::string(e.description()));
  }
  const toml::table* general = document["General"].as_table();
  if (general == nullptr) throw EInputRefused(std::string(File) + ": no [General] table");
  std::vector<TKeyValue> pairs;
  for (const auto& [key, node] : *general) {
    const std::string name(key.str());
    std::vector<std::string> values;
    if (const auto* list = node.as_array()) {
      for (const toml::node& item : *list) values.push_back(TomlText(item, File, name));
    } else {
      values.push_back(TomlText(node, File, name));
    }
    const bool joined = name.rfind("define_", 0) == 0;
    for (const std::string& value : values) {
      if (!joined) {
        pairs.push_back(TKeyValue{name, Trim(value), 0});
        continue;
      }
      size_t start = 0;
      while (start <= value.size()) {
        size_t end = value.find(TomlValueSeparator, start);
        if (end == std::string::npos) end = value.size();
        const std::string part = Trim(value.substr(start, end - start));
        if (!part.empty()) pairs.push_back(TKeyValue{name, part, 0});
        start = end + 1;
      }
    }
  }
  return pairs;
}

std::vector<TKeyValue> PairsOf(const std::string& Text, THyprSyntax Syntax, const char* File) {
  return Syntax == THyprSyntax::Toml ? TomlPairs(Text, File) : HyprlangPairs(Text, File);
}

// A value written on one line: in hyprlang '#' doubled (its escape),
// line breaks and other control characters made blanks, since a value is
// one line; blanks at its ends are not kept by any reader.
std::string OneLineValue(const std::string& Value, THyprSyntax Syntax) {
  std::string written;
  for (const char c : Value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '#' && Syntax == THyprSyntax::Hyprlang) written += "##";
    else written += byte < 0x20 || byte == 0x7F ? ' ' : c;
  }
  return Trim(written);
}


bool ParseFraction(const std::string& Text, double& Value) {
  // strtod would follow the locale; a fraction is written with '.'.
  std::istringstream in(Text);
  in.imbue(std::locale::classic());
  in >> Value;
  return !in.fail() && in.eof() && std::isfinite(Value);
}

// Writes the pairs in either syntax, leaving out those whose value is
// blank; in TOML, the values of one define_* key joined with ';' and every
// value a string but the hotspot's numbers.
std::string WritePairs(const std::vector<TKeyValue>& Pairs, THyprSyntax Syntax,
                       const std::set<std::string>& NumberKeys = {}) {
  if (Syntax == THyprSyntax::Hyprlang) {
    std::string text;
    for (const TKeyValue& pair : Pairs) {
      const std::string value = OneLineValue(pair.Value, Syntax);
      if (!value.empty()) text += pair.Key + " = " + value + "\n";
    }
    return text;
  }
  // toml++ writes a table's keys in its own order; the keys are kept in
  // the order given by writing one table per key, each a [General] line.
  std::vector<std::pair<std::string, std::string>> joined;
  for (const TKeyValue& pair : Pairs) {
    // A ';' in a value splits it when read, as hyprcursor splits it.
    const std::string value = OneLineValue(pair.Value, Syntax);
    if (value.empty()) continue;
    if (!joined.empty() && joined.back().first == pair.Key && pair.Key.rfind("define_", 0) == 0)
      joined.back().second += TomlValueSeparator + value;
    else
      joined.emplace_back(pair.Key, value);
  }
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << "[General]\n";
  for (const auto& [key, value] : joined) {
    toml::table line;
    double number = 0;
    if (NumberKeys.count(key) != 0 && ParseFraction(value, number)) line.insert(key, number);
    else line.insert(key, value);
    out << toml::toml_formatter(line, toml::format_flags::none) << "\n";
  }
  return out.str();
}

// A number in full, without sign or blanks; false otherwise.
template <typename TNumber>
bool ParseNumber(const std::string& Text, TNumber& Value) {
  if (Text.empty()) return false;
  const char* end = Text.data() + Text.size();
  const auto [at, error] = std::from_chars(Text.data(), end, Value);
  return error == std::errc() && at == end;
}


THyprSize ParseSize(const TKeyValue& Pair, const char* File) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = Pair.Value.find(',', start);
    fields.push_back(Trim(Pair.Value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  const auto refuse = [&](const std::string& What) {
    if (Pair.Line == 0) throw EInputRefused(std::string(File) + ": define_size " + Pair.Value + ": " + What);
    RefuseLine(File, Pair.Line, What);
  };
  if (fields.size() != SizeFieldsWithoutDelay && fields.size() != SizeFieldsWithDelay)
    refuse("define_size wants SIZE, FILE[, DELAY_MS]");
  THyprSize size;
  if (!ParseNumber(fields[0], size.Size) || size.Size < 0 || size.Size > MaxHyprSide)
    refuse("the size \"" + fields[0] + "\" is not a number from 0 to " + std::to_string(MaxHyprSide));
  size.File = fields[1];
  const std::string problem = HyprNameProblem(size.File);
  if (!problem.empty()) refuse("the file name " + problem);
  if (fields.size() == SizeFieldsWithDelay && !ParseNumber(fields[2], size.DelayMs))
    refuse("the delay \"" + fields[2] + "\" is not a number of milliseconds");
  return size;
}

// The fixed time of every entry written: 2000-01-01 12:00 in local time,
// since libzip stores an entry's time as MS-DOS local date and time
// (localtime), which this gives back the same in every time zone.
time_t FixedEntryTime() {
  std::tm fixed{};
  fixed.tm_year = 100;
  fixed.tm_mon = 0;
  fixed.tm_mday = 1;
  fixed.tm_hour = 12;
  fixed.tm_isdst = -1;
  return std::mktime(&fixed);
}

struct TZipCloser {
  void operator()(zip_t* Archive) const { zip_discard(Archive); }
};
struct TZipFileCloser {
  void operator()(zip_file_t* File) const { zip_fclose(File); }
};
struct TZipSourceFree {
  void operator()(zip_source_t* Source) const { zip_source_free(Source); }
};
struct TZipErrorHolder {
  zip_error_t Error;
  TZipErrorHolder() { zip_error_init(&Error); }
  ~TZipErrorHolder() { zip_error_fini(&Error); }
  std::string Text() { return zip_error_strerror(&Error); }
};

std::string ArchiveError(zip_t* Archive) { return zip_error_strerror(zip_get_error(Archive)); }

// What a sized image is declared at in a shape: its longer side.
int32_t SideOf(const TPicture& Picture) { return std::max(Picture.Width, Picture.Height); }

// Picture on a square of its longer side, its pixels at the top left.
TPicture MadeSquare(TPicture Picture) {
  const int32_t side = SideOf(Picture);
  if (Picture.Width == side && Picture.Height == side) return Picture;
  TPicture square(side, side);
  for (int32_t y = 0; y < Picture.Height; ++y)
    for (int32_t x = 0; x < Picture.Width; ++x) square.At(x, y) = Picture.At(x, y);
  return square;
}

// The pixel a fraction gives at Side, as libhyprcursor rounds it, moved inside.
int32_t PixelOfFraction(double Fraction, int32_t Side) {
  return InsidePicture(static_cast<int32_t>(std::llround(Side * Fraction)), Side);
}

// Frames and delays of the define_size lines of one size, in order.
struct TSizeFrames {
  int32_t Size = 0;
  std::vector<const THyprSize*> Lines;
};

}  // namespace

std::string HyprNameProblem(const std::string& Name) {
  if (Name.empty()) return "is empty";
  if (Name == "." || Name == "..") return "\"" + Name + "\" is not a file name";
  if (Name.size() > MaxHyprNameBytes) return "is longer than " + std::to_string(MaxHyprNameBytes) + " bytes";
  for (const char c : Name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') return "holds '" + std::string(1, c) + "', which would leave its folder";
    if (byte < 0x20 || byte == 0x7F) return "holds a control character";
  }
  return "";
}

std::string WriteHyprManifest(const THyprManifest& Manifest, THyprSyntax Syntax) {
  std::vector<TKeyValue> pairs;
  const auto add = [&](const char* Key, const std::string& Value) {
    if (!Value.empty()) pairs.push_back(TKeyValue{Key, Value, 0});
  };
  add("name", Manifest.Name);
  add("description", Manifest.Description);
  add("version", Manifest.Version);
  add("author", Manifest.Author);
  add("cursors_directory", Manifest.CursorsDirectory);
  return WritePairs(pairs, Syntax);
}

THyprManifest ReadHyprManifest(const std::string& Text, THyprSyntax Syntax) {
  const char* file = Syntax == THyprSyntax::Toml ? HyprManifestTomlFile : HyprManifestFile;
  THyprManifest manifest;
  const std::map<std::string, std::string THyprManifest::*> fields = {
      {"name", &THyprManifest::Name},
      {"description", &THyprManifest::Description},
      {"version", &THyprManifest::Version},
      {"author", &THyprManifest::Author},
      {"cursors_directory", &THyprManifest::CursorsDirectory}};
  for (const TKeyValue& pair : PairsOf(Text, Syntax, file)) {
    const auto field = fields.find(pair.Key);
    if (field != fields.end()) manifest.*(field->second) = pair.Value;
  }
  return manifest;
}

std::string WriteHyprMeta(const THyprMeta& Meta, THyprSyntax Syntax) {
  std::vector<TKeyValue> pairs;
  pairs.push_back(TKeyValue{"resize_algorithm", ResizeName(Meta.Resize), 0});
  pairs.push_back(TKeyValue{"hotspot_x", ShortestText(Meta.HotX), 0});
  pairs.push_back(TKeyValue{"hotspot_y", ShortestText(Meta.HotY), 0});
  for (const std::string& name : Meta.Overrides) pairs.push_back(TKeyValue{"define_override", name, 0});
  for (const THyprSize& size : Meta.Sizes) {
    std::string value = std::to_string(size.Size) + ", " + size.File;
    if (size.DelayMs != 0) value += ", " + std::to_string(size.DelayMs);
    pairs.push_back(TKeyValue{"define_size", value, 0});
  }
  return WritePairs(pairs, Syntax, {"hotspot_x", "hotspot_y"});
}

THyprMeta ReadHyprMeta(const std::string& Text, THyprSyntax Syntax) {
  const char* file = Syntax == THyprSyntax::Toml ? HyprMetaTomlFile : HyprMetaFile;
  THyprMeta meta;
  for (const TKeyValue& pair : PairsOf(Text, Syntax, file)) {
    const auto refuse = [&](const std::string& What) {
      if (pair.Line == 0) throw EInputRefused(std::string(file) + ": " + pair.Key + ": " + What);
      RefuseLine(file, pair.Line, What);
    };
    if (pair.Key == "resize_algorithm") {
      const auto* found = std::find(std::begin(ResizeNames), std::end(ResizeNames), pair.Value);
      if (found == std::end(ResizeNames))
        refuse("resize_algorithm \"" + pair.Value + "\" is not bilinear, nearest or none");
      meta.Resize = static_cast<TResizeAlgorithm>(found - std::begin(ResizeNames));
    } else if (pair.Key == "hotspot_x" || pair.Key == "hotspot_y") {
      double value = 0;
      if (!ParseFraction(pair.Value, value) || value < 0 || value > 1)
        refuse(pair.Key + " \"" + pair.Value + "\" is not a number from 0 to 1");
      (pair.Key == "hotspot_x" ? meta.HotX : meta.HotY) = value;
    } else if (pair.Key == "define_override") {
      if (pair.Value.empty()) refuse("define_override names no cursor");
      // A cursor's name becomes a file's (a link of an X theme): never a path.
      const std::string problem = HyprNameProblem(pair.Value);
      if (!problem.empty()) refuse("define_override " + problem);
      meta.Overrides.push_back(pair.Value);
    } else if (pair.Key == "define_size") {
      meta.Sizes.push_back(ParseSize(pair, file));
    }
  }
  return meta;
}

std::vector<uint8_t> WriteHyprShape(const THyprShape& Shape) {
  const std::string metaText = WriteHyprMeta(Shape.Meta, Shape.MetaSyntax);
  const std::string metaName = Shape.MetaSyntax == THyprSyntax::Toml ? HyprMetaTomlFile : HyprMetaFile;
  TZipErrorHolder error;
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error.Error);
  if (buffer == nullptr) throw EInputRefused("cannot make a zip: " + error.Text());
  const std::unique_ptr<zip_source_t, TZipSourceFree> bufferHold(buffer);
  // The buffer outlives the archive: its bytes are the result.
  zip_source_keep(buffer);
  std::unique_ptr<zip_t, TZipCloser> archive(zip_open_from_source(buffer, ZIP_TRUNCATE, &error.Error));
  if (!archive) {
    zip_source_free(buffer);
    throw EInputRefused("cannot make a zip: " + error.Text());
  }
  const time_t fixedTime = FixedEntryTime();
  const auto add = [&](const std::string& Name, const void* Data, size_t Size) {
    // The data stays in Shape and metaText until zip_close has read it.
    zip_source_t* source = zip_source_buffer(archive.get(), Data, Size, 0);
    if (source == nullptr) throw EInputRefused("cannot add " + Name + " to a zip: " + ArchiveError(archive.get()));
    const zip_int64_t index = zip_file_add(archive.get(), Name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      throw EInputRefused("cannot add " + Name + " to a zip: " + ArchiveError(archive.get()));
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive.get(), entry, ZIP_CM_DEFLATE, DeflateLevel) != 0 ||
        zip_file_set_mtime(archive.get(), entry, fixedTime, 0) != 0 ||
        zip_file_set_external_attributes(archive.get(), entry, 0, ZIP_OPSYS_UNIX, EntryMode << ExternalModeShift) !=
            0)
      throw EInputRefused("cannot add " + Name + " to a zip: " + ArchiveError(archive.get()));
  };
  add(metaName, metaText.data(), metaText.size());
  for (const TNamedBytes& file : Shape.Files) add(file.Name, file.Bytes.data(), file.Bytes.size());
  if (zip_close(archive.get()) != 0) throw EInputRefused("cannot write a zip: " + ArchiveError(archive.get()));
  archive.release();  // zip_close freed it
  if (zip_source_open(buffer) != 0) throw EInputRefused("cannot read the zip made");
  std::vector<uint8_t> bytes;
  uint8_t chunk[1 << 14];
  zip_int64_t got = 0;
  while ((got = zip_source_read(buffer, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  zip_source_close(buffer);
  if (got < 0) throw EInputRefused("cannot read the zip made");
  return bytes;
}

namespace {

// The shape of a zip; with MetaOnly, its meta alone, the other entries
// checked but not inflated.
THyprShape ReadShape(const uint8_t* Bytes, size_t Size, bool MetaOnly) {
  TZipErrorHolder error;
  zip_source_t* source = zip_source_buffer_create(Bytes, Size, 0, &error.Error);
  if (source == nullptr) throw EInputRefused("is not a zip: " + error.Text());
  std::unique_ptr<zip_t, TZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error.Error));
  if (!archive) {
    zip_source_free(source);
    throw EInputRefused("is not a zip that reads: " + error.Text());
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || count > MaxHyprEntries)
    throw EInputRefused("holds " + std::to_string(count) + " entries; a shape holds at most " +
                        std::to_string(MaxHyprEntries));
  std::map<std::string, std::vector<uint8_t>> entries;
  int64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0)
      throw EInputRefused("entry " + std::to_string(i + 1) + " cannot be read: " + ArchiveError(archive.get()));
    const std::string name = stat.name;
    const std::string entry = "entry " + std::to_string(i + 1) + " (" + Printable(name) + ")";
    const std::string problem = HyprNameProblem(name);
    if (!problem.empty()) throw EInputRefused(entry + ": the name " + problem);
    if (entries.count(name) != 0) throw EInputRefused(entry + " comes twice");
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE)
      throw EInputRefused(entry + " is encrypted");
    // Checked before anything is inflated: the size the zip declares is
    // all that is ever read of the entry.
    if (stat.size > static_cast<zip_uint64_t>(MaxHyprEntryBytes))
      throw EInputRefused(entry + " is " + std::to_string(stat.size) + " bytes; an entry holds at most " +
                          std::to_string(MaxHyprEntryBytes));
    total += static_cast<int64_t>(stat.size);
    if (total > MaxHyprShapeBytes)
      throw EInputRefused(entry + ": the entries hold more than " + std::to_string(MaxHyprShapeBytes) + " bytes");
    if (MetaOnly && name != HyprMetaFile && name != HyprMetaTomlFile) {
      entries.emplace(name, std::vector<uint8_t>());
      continue;
    }
    std::unique_ptr<zip_file_t, TZipFileCloser> file(zip_fopen_index(archive.get(), index, 0));
    if (!file) throw EInputRefused(entry + " cannot be read: " + ArchiveError(archive.get()));
    // Read in chunks: memory follows what the entry inflates to, never
    // more than it declares (a CRC that does not match shows at its end).
    std::vector<uint8_t> bytes;
    uint8_t chunk[1 << 16];
    zip_int64_t got = 0;
    while ((got = zip_fread(file.get(), chunk, sizeof chunk)) > 0) {
      if (bytes.size() + static_cast<size_t>(got) > stat.size)
        throw EInputRefused(entry + " is damaged: it inflates to more than the " + std::to_string(stat.size) +
                            " bytes it declares");
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (got < 0)
      throw EInputRefused(entry + " is damaged: " + std::string(zip_error_strerror(zip_file_get_error(file.get()))));
    if (bytes.size() != stat.size)
      throw EInputRefused(entry + " is damaged: it inflates to " + std::to_string(bytes.size()) + " bytes, not the " +
                          std::to_string(stat.size) + " it declares");
    entries.emplace(name, std::move(bytes));
  }
  THyprShape shape;
  auto meta = entries.find(HyprMetaFile);
  if (meta == entries.end()) {
    meta = entries.find(HyprMetaTomlFile);
    shape.MetaSyntax = THyprSyntax::Toml;
  }
  if (meta == entries.end()) throw EInputRefused("is a zip without meta.hl or meta.toml: not a hyprcursor shape");
  shape.Meta = ReadHyprMeta(std::string(meta->second.begin(), meta->second.end()), shape.MetaSyntax);
  std::set<std::string> taken;
  if (MetaOnly) return shape;
  for (const THyprSize& size : shape.Meta.Sizes) {
    if (size.File == HyprMetaFile || size.File == HyprMetaTomlFile)
      throw EInputRefused("define_size names " + size.File + ", a shape's meta, as an image");
    if (!taken.insert(size.File).second) continue;
    auto found = entries.find(size.File);
    if (found == entries.end())
      throw EInputRefused("define_size names " + Printable(size.File) + ", which the shape does not hold");
    shape.Files.push_back(TNamedBytes{size.File, std::move(found->second)});
  }
  return shape;
}

}  // namespace

THyprShape ReadHyprShape(const uint8_t* Bytes, size_t Size) { return ReadShape(Bytes, Size, false); }

THyprMeta ReadHyprShapeMeta(const uint8_t* Bytes, size_t Size) { return ReadShape(Bytes, Size, true).Meta; }

bool LooksLikeShape(const uint8_t* Bytes, size_t Size) {
  if (Size < ZipSignatureBytes || Bytes[0] != 'P' || Bytes[1] != 'K' || Bytes[2] != 3 || Bytes[3] != 4) return false;
  // The first entry's name follows its local header (APPNOTE 4.3.7): its
  // length at offset 26, the name at 30. A name seen whole must be a
  // shape's: its meta or an image.
  constexpr size_t NameLengthAt = 26;
  constexpr size_t NameAt = 30;
  if (Size < NameAt) return true;
  const size_t length = Bytes[NameLengthAt] | size_t{Bytes[NameLengthAt + 1]} << 8;
  if (NameAt + length > Size) return true;
  const std::string name(reinterpret_cast<const char*>(Bytes + NameAt), length);
  return name == HyprMetaFile || name == HyprMetaTomlFile || EndsWithIgnoringCase(name, ".png") ||
         EndsWithIgnoringCase(name, ".svg");
}

THotspotFraction HotspotFraction(const std::vector<int32_t>& Sides, const std::vector<int32_t>& Hot) {
  const auto serves = [&](double Value) {
    for (size_t i = 0; i < Sides.size(); ++i)
      if (PixelOfFraction(Value, Sides[i]) != Hot[i]) return false;
    return true;
  };
  // The fractions that round to each pixel: [(h - 0.5) / S, (h + 0.5) / S),
  // open below for the first pixel and above for the last, which take what
  // falls outside the picture; their common part is where to look.
  double low = 0;
  double high = 1;
  size_t largest = 0;
  for (size_t i = 0; i < Sides.size(); ++i) {
    if (Sides[i] <= 0) continue;
    if (Hot[i] > 0) low = std::max(low, (Hot[i] - 0.5) / Sides[i]);
    if (Hot[i] < Sides[i] - 1) high = std::min(high, (Hot[i] + 0.5) / Sides[i]);
    if (Sides[i] > Sides[largest]) largest = i;
  }
  const auto text = [](double Value, int Digits) {
    char written[32];
    std::snprintf(written, sizeof written, "%.*f", Digits, Value);
    // Written as a C locale would: a ',' of the locale becomes '.'.
    std::string result = written;
    std::replace(result.begin(), result.end(), ',', '.');
    while (result.size() > 1 && result.back() == '0' && result.find('.') != std::string::npos) result.pop_back();
    if (result.back() == '.') result.pop_back();
    return result;
  };
  const auto parsed = [](const std::string& Text) {
    double value = 0;
    ParseFraction(Text, value);
    return value;
  };
  for (int digits = 1; digits <= MaxFractionDigits && low <= high; ++digits) {
    const double scale = std::pow(10.0, digits);
    for (const double candidate :
         {std::ceil(low * scale) / scale, std::round((low + high) / 2 * scale) / scale, std::floor(high * scale) / scale}) {
      if (candidate < 0 || candidate > 1) continue;
      const std::string written = text(candidate, digits);
      const double value = parsed(written);
      if (serves(value)) return THotspotFraction{value, written, true};
    }
  }
  // No fraction serves every side: the one the largest side rounds back to.
  if (Sides.size() <= 1) return THotspotFraction{0, "0", false};
  THotspotFraction fallback = HotspotFraction({Sides[largest]}, {Hot[largest]});
  fallback.Exact = false;
  return fallback;
}

THyprShape HyprShapeOfCursor(TCursor Cursor, const std::string& Name, const std::vector<std::string>& Overrides,
                             TNotes& Notes) {
  CompleteSizes(Cursor, {});
  THyprShape shape;
  shape.Meta.Resize = TResizeAlgorithm::Bilinear;
  shape.Meta.Overrides = Overrides;
  // Each frame's images by their declared side (the first of a side kept).
  std::vector<std::map<int32_t, const TSizedImage*>> bySide(Cursor.Frames.size());
  std::set<int32_t> sides;
  for (size_t f = 0; f < Cursor.Frames.size(); ++f) {
    for (const TSizedImage& image : Cursor.Frames[f].Images) {
      const int32_t side = SideOf(image.Picture);
      if (side <= 0) continue;
      if (!bySide[f].emplace(side, &image).second) {
        Notes.push_back("two images of frame " + std::to_string(f + 1) + " are " + std::to_string(side) +
                        " pixels wide; the one of nominal size " + std::to_string(image.Nominal) +
                        " is left out (a shape holds one image per size)");
        continue;
      }
      if (image.Nominal != side)
        Notes.push_back("the image of nominal size " + std::to_string(image.Nominal) + " is " +
                        std::to_string(side) + " pixels; written at " + std::to_string(side) +
                        " (hyprcursor shows an image at the size it declares)");
      sides.insert(side);
    }
  }
  // A side some frame lacks (two nominal sizes of one pixel size) is left
  // out: every size of an animation has every frame.
  std::vector<int32_t> kept;
  for (const int32_t side : sides) {
    const bool everywhere =
        std::all_of(bySide.begin(), bySide.end(), [&](const auto& images) { return images.count(side) != 0; });
    if (everywhere) kept.push_back(side);
    else Notes.push_back("size " + std::to_string(side) + " is not in every frame; left out");
  }
  // The hotspot: the fraction that gives back each size's own pixel (of
  // the first frame), where one does.
  std::vector<int32_t> hotX;
  std::vector<int32_t> hotY;
  for (const int32_t side : kept) {
    hotX.push_back(bySide[0].at(side)->HotX);
    hotY.push_back(bySide[0].at(side)->HotY);
  }
  const THotspotFraction fractionX = HotspotFraction(kept, hotX);
  const THotspotFraction fractionY = HotspotFraction(kept, hotY);
  shape.Meta.HotX = fractionX.Value;
  shape.Meta.HotY = fractionY.Value;
  if (!fractionX.Exact || !fractionY.Exact)
    Notes.push_back("the hotspots of the sizes are not one point scaled; every size takes the largest's (" +
                    fractionX.Text + ", " + fractionY.Text + " of the side)");
  const bool animated = Cursor.Animated();
  bool zeroDelay = false;
  for (const int32_t side : kept) {
    std::set<size_t> written;
    for (const TCursorStep& step : Cursor.Steps) {
      const std::string file =
          Name + "_" + std::to_string(side) + "_" + std::to_string(step.Frame + 1) + ".png";
      THyprSize size{side, file, 0};
      if (animated) {
        zeroDelay = zeroDelay || step.DelayMs == 0;
        size.DelayMs = std::max<uint32_t>(step.DelayMs, 1);
      }
      shape.Meta.Sizes.push_back(size);
      if (!written.insert(step.Frame).second) continue;
      shape.Files.push_back(TNamedBytes{file, EncodePng(ResolveXor(MadeSquare(bySide[step.Frame].at(side)->Picture)))});
    }
  }
  if (zeroDelay) Notes.push_back("a frame of 0 ms is written as 1 ms (hyprcursor's delays are above 0)");
  return shape;
}

THyprShape HyprShapeOfSvgFrames(const std::vector<std::string>& Frames, double HotX, double HotY, double Canvas,
                                uint32_t DelayMs, const std::string& Name, const std::vector<std::string>& Overrides) {
  THyprShape shape;
  shape.Meta.Resize = TResizeAlgorithm::NoResize;
  shape.Meta.Overrides = Overrides;
  // The fraction that gives, at every side up to MaxHyprSide, the pixel an
  // X size of the same source gets (ScaledHotspot).
  std::vector<int32_t> sides;
  std::vector<int32_t> hotX;
  std::vector<int32_t> hotY;
  for (int32_t side = 1; side <= MaxHyprSide && Canvas > 0; ++side) {
    sides.push_back(side);
    hotX.push_back(ScaledHotspot(HotX, Canvas, side));
    hotY.push_back(ScaledHotspot(HotY, Canvas, side));
  }
  shape.Meta.HotX = HotspotFraction(sides, hotX).Value;
  shape.Meta.HotY = HotspotFraction(sides, hotY).Value;
  for (size_t i = 0; i < Frames.size(); ++i) {
    const std::string file = Name + "_" + std::to_string(i + 1) + ".svg";
    shape.Meta.Sizes.push_back(THyprSize{0, file, Frames.size() > 1 ? std::max<uint32_t>(DelayMs, 1) : 0});
    shape.Files.push_back(TNamedBytes{file, std::vector<uint8_t>(Frames[i].begin(), Frames[i].end())});
  }
  return shape;
}

THyprShape HyprShapeOfRecipe(const TCursorRecipe& Recipe, const std::string& Name,
                             const std::vector<std::string>& Overrides, TNotes& Notes) {
  if (Recipe.Frames.empty()) throw EInputRefused("has no frame");
  const bool svg = std::all_of(Recipe.Frames.begin(), Recipe.Frames.end(),
                               [](const std::string& Frame) { return EndsWithIgnoringCase(Frame, ".svg"); });
  // PNG frames, or SVG and PNG mixed (a shape holds one kind): rendered as for X.
  if (!svg) return HyprShapeOfCursor(RenderForX(Recipe), Name, Overrides, Notes);
  std::vector<std::string> texts;
  double canvas = Recipe.Canvas;
  for (const std::string& frame : Recipe.Frames) {
    const std::vector<uint8_t> bytes = ReadFileUpTo(frame, MaxSvgFileBytes, "an SVG frame");
    texts.push_back(SwapColors(std::string(bytes.begin(), bytes.end()), Recipe.Colors));
    try {
      // Parsed here so that an SVG librsvg refuses is refused now, not by the desktop.
      const TSvgImage image(std::vector<uint8_t>(texts.back().begin(), texts.back().end()));
      if (canvas <= 0) canvas = image.NaturalWidth();
    } catch (const EInputRefused& e) {
      throw EInputRefused(frame + ": " + e.what());
    }
  }
  if (!(canvas > 0)) throw EInputRefused(Recipe.Frames.front() + ": has no width to give the hotspot on");
  return HyprShapeOfSvgFrames(texts, Recipe.HotX, Recipe.HotY, canvas, Recipe.Frames.size() > 1 ? Recipe.XDelayMs : 0,
                              Name, Overrides);
}

bool IsSvgShape(const THyprShape& Shape) {
  return std::any_of(Shape.Meta.Sizes.begin(), Shape.Meta.Sizes.end(), [](const THyprSize& Size) {
    return Size.Size == 0 || EndsWithIgnoringCase(Size.File, ".svg");
  });
}

namespace {

// An SVG shape: every define_size a frame (all of size 0), each rendered
// at the default X sizes (those of a theme built from SVG sources) that
// Target holds.
TCursor CursorOfSvgShape(const THyprShape& Shape, const std::map<std::string, const std::vector<uint8_t>*>& Files,
                         const TFormatHolds& Target, TNotes& Notes) {
  std::vector<int32_t> sides;
  for (const int32_t side : DefaultXSizes())
    if (Target.LargestSide <= 0 || side <= Target.LargestSide) sides.push_back(side);
  const std::vector<THyprSize>& lines = Shape.Meta.Sizes;
  size_t frames = Target.Animation ? lines.size() : 1;
  if (frames < lines.size())
    Notes.push_back(std::string(Target.Phrase) + " holds no animation; the first frame is kept");
  int64_t pixels = 0;
  for (const int32_t side : sides) pixels += int64_t{side} * side * static_cast<int64_t>(frames);
  if (pixels > MaxHyprShapePixels)
    throw EInputRefused("the images hold more than " + std::to_string(MaxHyprShapePixels) + " pixels");
  TCursor cursor;
  for (size_t frame = 0; frame < frames; ++frame) {
    const THyprSize& line = lines[frame];
    if (line.Size != 0 || !EndsWithIgnoringCase(line.File, ".svg"))
      throw EInputRefused(Printable(line.File) + ": a shape of SVG images holds no other (define_size 0 for each)");
    const auto file = Files.find(line.File);
    if (file == Files.end()) throw EInputRefused(Printable(line.File) + " is named but not in the shape");
    TCursorFrame images;
    try {
      const TSvgImage svg(*file->second);
      for (const int32_t side : sides)
        images.Images.push_back(TSizedImage{side, svg.Render(side), PixelOfFraction(Shape.Meta.HotX, side),
                                            PixelOfFraction(Shape.Meta.HotY, side)});
    } catch (const EInputRefused& e) {
      throw EInputRefused(Printable(line.File) + ": " + e.what());
    }
    cursor.Frames.push_back(std::move(images));
    cursor.Steps.push_back(TCursorStep{frame, frames > 1 ? line.DelayMs : 0});
  }
  ShareEqualFrames(cursor);
  return cursor;
}

}  // namespace

TCursor CursorOfHyprShape(const THyprShape& Shape, const TFormatHolds& Target, TNotes& Notes) {
  if (Shape.Meta.Sizes.empty()) throw EInputRefused("the shape's meta defines no size");
  std::map<std::string, const std::vector<uint8_t>*> files;
  for (const TNamedBytes& file : Shape.Files) files[file.Name] = &file.Bytes;
  if (IsSvgShape(Shape)) return CursorOfSvgShape(Shape, files, Target, Notes);
  std::vector<TSizeFrames> bySize;
  for (const THyprSize& size : Shape.Meta.Sizes) {
    auto found = std::find_if(bySize.begin(), bySize.end(), [&](const TSizeFrames& s) { return s.Size == size.Size; });
    if (found == bySize.end()) found = bySize.insert(bySize.end(), TSizeFrames{size.Size, {}});
    found->Lines.push_back(&size);
  }
  std::sort(bySize.begin(), bySize.end(), [](const TSizeFrames& a, const TSizeFrames& b) { return a.Size < b.Size; });
  const size_t frames = bySize.front().Lines.size();
  for (const TSizeFrames& size : bySize)
    if (size.Lines.size() != frames)
      throw EInputRefused("size " + std::to_string(size.Size) + " has " + std::to_string(size.Lines.size()) +
                          " frames, size " + std::to_string(bySize.front().Size) + " " + std::to_string(frames) +
                          "; every size of an animation has every frame");
  TCursor cursor;
  cursor.Frames.resize(frames);
  int64_t pixels = 0;
  for (const TSizeFrames& size : bySize) {
    if (Target.LargestSide > 0 && size.Size > Target.LargestSide) {
      Notes.push_back("size " + std::to_string(size.Size) + " is above the " + std::to_string(Target.LargestSide) +
                      " pixels " + Target.Phrase + " holds; left out");
      continue;
    }
    for (size_t frame = 0; frame < frames; ++frame) {
      const std::string& name = size.Lines[frame]->File;
      const auto file = files.find(name);
      if (file == files.end()) throw EInputRefused(Printable(name) + " is named but not in the shape");
      // Checked before decoding: the pixels of a shape in all are bounded.
      pixels += int64_t{size.Size} * size.Size;
      if (pixels > MaxHyprShapePixels)
        throw EInputRefused("the images hold more than " + std::to_string(MaxHyprShapePixels) + " pixels");
      TSizedImage image;
      image.Nominal = size.Size;
      try {
        image.Picture = DecodePng(file->second->data(), file->second->size(), MaxHyprSide, 1);
      } catch (const EImageError& e) {
        throw EInputRefused(Printable(name) + ": " + e.Reason());
      }
      if (image.Picture.Width != size.Size || image.Picture.Height != size.Size)
        throw EInputRefused(Printable(name) + " is " + std::to_string(image.Picture.Width) + " x " +
                            std::to_string(image.Picture.Height) + " pixels; its define_size says " +
                            std::to_string(size.Size));
      image.HotX = PixelOfFraction(Shape.Meta.HotX, size.Size);
      image.HotY = PixelOfFraction(Shape.Meta.HotY, size.Size);
      cursor.Frames[frame].Images.push_back(std::move(image));
    }
  }
  if (cursor.Frames.front().Images.empty()) throw EInputRefused("no size of the shape is held by " + std::string(Target.Phrase));
  for (size_t frame = 0; frame < frames; ++frame)
    cursor.Steps.push_back(TCursorStep{frame, frames > 1 ? bySize.front().Lines[frame]->DelayMs : 0});
  if (frames > 1 && !Target.Animation) {
    Notes.push_back(std::string(Target.Phrase) + " holds no animation; the first frame is kept");
    cursor.Frames.resize(1);
    cursor.Steps = {TCursorStep{0, 0}};
  }
  ShareEqualFrames(cursor);
  return cursor;
}

TCursor ReadHyprCursor(TStream& In, const TFormatHolds& Target, TNotes& Notes) {
  if (In.Size() > MaxHyprShapeBytes)
    throw EInputRefused("is " + std::to_string(In.Size()) + " bytes; a shape is read up to " +
                        std::to_string(MaxHyprShapeBytes));
  const std::vector<uint8_t> bytes = BytesAt(In, 0, static_cast<size_t>(In.Size()));
  return CursorOfHyprShape(ReadHyprShape(bytes.data(), bytes.size()), Target, Notes);
}

std::vector<TListedImage> HyprListing(TStream& In, TNotes&) {
  if (In.Size() > MaxHyprShapeBytes)
    throw EInputRefused("is " + std::to_string(In.Size()) + " bytes; a shape is read up to " +
                        std::to_string(MaxHyprShapeBytes));
  const std::vector<uint8_t> bytes = BytesAt(In, 0, static_cast<size_t>(In.Size()));
  const THyprShape shape = ReadHyprShape(bytes.data(), bytes.size());
  std::map<std::string, const std::vector<uint8_t>*> files;
  for (const TNamedBytes& file : shape.Files) files[file.Name] = &file.Bytes;
  std::map<int32_t, size_t> countBySize;
  std::vector<TListedImage> images;
  for (const THyprSize& size : shape.Meta.Sizes) {
    TListedImage image;
    image.Nominal = static_cast<uint32_t>(size.Size);
    const std::vector<uint8_t>& file = *files.at(size.File);
    TPngSides sides;
    const bool png = StartsWithPngSignature(file.data(), file.size()) && PngDeclaredSides(file.data(), file.size(), sides);
    image.Width = png ? sides.Width : 0;
    image.Height = png ? sides.Height : 0;
    image.HotX = static_cast<uint32_t>(PixelOfFraction(shape.Meta.HotX, size.Size));
    image.HotY = static_cast<uint32_t>(PixelOfFraction(shape.Meta.HotY, size.Size));
    image.DelayMs = size.DelayMs;
    image.Frame = ++countBySize[size.Size];
    image.Kind = png ? "PNG" : EndsWithIgnoringCase(size.File, ".svg") ? "SVG" : "unknown";
    images.push_back(std::move(image));
  }
  return images;
}

std::vector<uint8_t> WriteHyprCursor(TCursor Cursor, TNotes& Notes) {
  return WriteHyprShape(HyprShapeOfCursor(std::move(Cursor), "cursor", {}, Notes));
}

}  // namespace tandor
