/*
 * Ties each --to name to the format kinds and functions that carry it out. Callers find a row by
 * its name, by the input's kind or by the theme's kind and then work through its members. A null
 * member means the target does not offer that step, so it has to be tested before use. The
 * defaults come from the first row that fits, which makes the order of the table part of the
 * behaviour. The remaining functions recognise configuration files and export a cursor as PNG
 * files with their configuration.
 */
#include "xcursor/targets.h"

#include <algorithm>

#include "base/errors.h"
#include "base/streams.h"
#include "document/formats/hypr_theme.h"
#include "document/formats/hyprcursor_format.h"
#include "document/formats/windows_theme.h"
#include "document/formats/x_theme.h"
#include "document/formats/xcursor_format.h"
#include "xcursor/input.h"
#include "base/path_names.h"
#include "base/text.h"

namespace tandor::xcur {

namespace {

// Windows to X drops a .cur, .ani or .ico extension (any case): "arrow.cur"
// gives "arrow". An input without one would give its own name back.
std::string WithoutWindowsExtension(const std::string& Name, bool) {
  // The fixed cut of 4 relies on each listed extension being a point and three letters. A bare
  // ".cur" is refused, since no name would remain.
  for (const char* extension : {".cur", ".ani", ".ico", HyprShapeExtension}) {
    if (EndsWithIgnoringCase(Name, extension) && Name.size() > 4) return Name.substr(0, Name.size() - 4);
  }
  throw EInputRefused("has no .cur, .ani or .ico extension to drop for the output's name; name the output with -o");
}

// X to Windows adds ".cur", or ".ani" when animated: "left_ptr" gives
// "left_ptr.cur"; a shape's ".hlc" is replaced.
std::string WithWindowsExtension(const std::string& Name, bool Animated) {
  // "arrow.hlc" gives "arrow.ani" when animated. Other names are only added to, so a point in an X
  // name survives: "a.b" gives "a.b.cur".
  const size_t shape = std::string(HyprShapeExtension).size();
  if (EndsWithIgnoringCase(Name, HyprShapeExtension) && Name.size() > shape)
    return Name.substr(0, Name.size() - shape) + WindowsExtension(Animated);
  return Name + WindowsExtension(Animated);
}

const char* NoExtension(bool) { return ""; }

// To hyprcursor, a shape: "arrow.cur" and "left_ptr" give "arrow.hlc" and "left_ptr.hlc".
std::string WithShapeExtension(const std::string& Name, bool) {
  // The first match returns at once; a name with none of these extensions is kept whole and gets
  // the shape extension added.
  for (const char* extension : {".cur", ".ani", ".ico"})
    if (EndsWithIgnoringCase(Name, extension) && Name.size() > 4) return Name.substr(0, Name.size() - 4) + HyprShapeExtension;
  return Name + HyprShapeExtension;
}

const char* ShapeExtension(bool) { return HyprShapeExtension; }

// --to x builds a configuration as xcursorgen does: its images in its order.
TBuiltConfig BuildAsXcursorgen(const TTarget&, const std::string& Path, const std::vector<uint8_t>& Text,
                               const std::vector<int32_t>& Sizes, TNotes& Notes) {
  // The images go to the writer without passing through a TCursor, so nothing is fitted or
  // resized, and -s can only earn a note.
  std::vector<TXcursorImage> images = ReadConfigImages(Path, Text);
  TBuiltConfig built;
  built.Images = images.size();
  if (!Sizes.empty())
    Notes.push_back("-s makes no size for an Xcursor file built from a configuration (written as xcursorgen does)");
  built.Bytes = WriteXcursor(std::move(images));
  return built;
}

// --to windows builds the cursor of the configuration's images, fitted to
// what the target holds, as of any Xcursor file's.
TBuiltConfig BuildThroughTheModel(const TTarget& Self, const std::string& Path, const std::vector<uint8_t>& Text,
                                  const std::vector<int32_t>& Sizes, TNotes& Notes) {
  std::vector<TXcursorImage> images = ReadConfigImages(Path, Text);
  TBuiltConfig built;
  // Counted now because the images are released below, before the sizes are made.
  built.Images = images.size();
  TCursor cursor = CursorFromXcursorImages(images, Self.Holds(), Notes);
  // Swapping with an empty temporary frees the images and the vector's own storage at once, so
  // they do not take up memory while sizes are added and the file is written. The cursor must have
  // been made from them by this point.
  std::vector<TXcursorImage>().swap(images);
  if (!Sizes.empty()) CompleteSizes(cursor, Sizes);
  // Read before Write takes the cursor; the output's extension depends on it.
  built.Animated = cursor.Animated();
  built.Bytes = Self.Write(std::move(cursor), Notes);
  return built;
}

// The images --to png writes: an Xcursor file's own, in its order, else
// those the input's conversion to X gives.
std::vector<TXcursorImage> ImagesToExport(TStream& In, const std::string& Path, TNotes& Notes) {
  if (DetectKind(In) != TFileKind::Xcursor)
    return XcursorImagesOf(ReadCursor(In, Path, FormatOf(TFileKind::Xcursor)->Holds, Notes), Notes);
  std::vector<TXcursorImage> images = ReadXcursor(In, MaxConfigSide);
  // An image above the limit comes back with its width and height but no pixels. One such image
  // refuses the whole export; the message counts images from 1.
  for (size_t i = 0; i < images.size(); ++i)
    if (images[i].Pixels.empty())
      throw EInputRefused("image " + std::to_string(i + 1) + " is " + std::to_string(images[i].Width) + " x " +
                          std::to_string(images[i].Height) + " pixels; a configuration's frames hold at most " +
                          std::to_string(MaxConfigSide));
  return images;
}

// Windows takes Xcursor files and hyprcursor shapes.
bool TakesXcursorOrShape(TFileKind Kind) { return Kind == TFileKind::Xcursor || Kind == TFileKind::Hyprcursor; }

// X takes Windows cursors and hyprcursor shapes.
bool TakesWindowsOrShape(TFileKind Kind) { return IsWindowsKind(Kind) || Kind == TFileKind::Hyprcursor; }

}  // namespace

// For the windows row these are the limits of the animated format, even if the cursor turns out to
// be still. In the other rows both kinds are the same.
const TFormatHolds& TTarget::Holds() const { return FormatOf(AnimatedKind)->Holds; }

std::vector<uint8_t> TTarget::Write(TCursor Cursor, TNotes& Notes) const {
  // The kind is settled before the cursor is moved into the writer. A row's kinds need an entry in
  // the format table for this to work.
  const TFormat* format = FormatOf(Cursor.Animated() ? AnimatedKind : StillKind);
  return format->Write(std::move(Cursor), Notes);
}

const std::vector<TTarget>& TargetTable() {
  // Built once, on the first call, and kept until the program ends, so pointers and references to
  // rows may be stored. The values are matched to TTarget's fields by position: a field added
  // there needs its value at the same place in each row.
  static const std::vector<TTarget> table = {
      {"x", "an Xcursor file", TFileKind::Xcursor, TFileKind::Xcursor, TakesWindowsOrShape, WithoutWindowsExtension,
       NoExtension, BuildAsXcursorgen, nullptr, true, "windows hyprcursor", WriteXTheme},
      {"windows", "a Windows cursor", TFileKind::CursorOrIcon, TFileKind::Ani, TakesXcursorOrShape, WithWindowsExtension,
       WindowsExtension, BuildThroughTheModel, nullptr, true, "x", WriteWindowsTheme},
      {"png", "PNG files", TFileKind::Config, TFileKind::Config, IsCursorFileKind, nullptr, nullptr, nullptr,
       [](const std::string& Path, TNotes& Notes) { return ExportConfig(Path, ExportName(Path), Notes); }, false,
       nullptr, nullptr},
      {"hyprcursor", "a hyprcursor shape", TFileKind::Hyprcursor, TFileKind::Hyprcursor, IsCursorFileKind,
       WithShapeExtension, ShapeExtension, BuildThroughTheModel, nullptr, true, nullptr, WriteHyprTheme},
  };
  return table;
}

const TTarget& TargetNamed(const std::string& Name) {
  std::string names;
  const std::vector<TTarget>& table = TargetTable();
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].Name == Name) return table[i];
    // The list grows while the search runs and is complete only when no row matched, which is when
    // the message needs it: "x, windows, png or hyprcursor".
    names += (i == 0 ? "" : i + 1 == table.size() ? " or " : ", ") + std::string(table[i].Name);
  }
  throw EUsageError("--to wants " + names + ", not \"" + Name + "\"");
}

std::vector<const TTarget*> ThemeTargets(const std::string& List, const std::string& Option) {
  std::vector<const TTarget*> writers;
  // Keeps the rows with a theme writer, which leaves png out; the messages below then offer "x,
  // windows or hyprcursor".
  for (const TTarget& target : TargetTable())
    if (target.WriteTheme != nullptr) writers.push_back(&target);
  std::string names;
  for (size_t i = 0; i < writers.size(); ++i)
    names += (i == 0 ? "" : i + 1 == writers.size() ? " or " : ", ") + std::string(writers[i]->Name);
  std::vector<const TTarget*> chosen;
  for (const std::string& name : CommaList(List)) {
    const auto found = std::find_if(writers.begin(), writers.end(), [&](const TTarget* T) { return name == T->Name; });
    if (found != writers.end()) {
      // Rows are compared by address, so a repeated name is dropped and the order of first mention
      // stays: "windows,x,windows" gives windows, then x.
      if (std::find(chosen.begin(), chosen.end(), *found) == chosen.end()) chosen.push_back(*found);
      continue;
    }
    // Tells a real target that writes no theme, such as png, from an unknown name, so that each
    // gets its own message.
    const std::vector<TTarget>& table = TargetTable();
    if (std::any_of(table.begin(), table.end(), [&](const TTarget& T) { return name == T.Name; }))
      throw EUsageError("--to " + name + " writes no theme (" + Option + " goes with --to " + names + ")");
    throw EUsageError("--to with " + Option + " wants a list of " + names + ", not \"" + List + "\"");
  }
  return chosen;
}

const TTarget* DefaultTarget(TFileKind Kind) {
  // Rows that export files are passed over, so png is never a default. Windows cursors and
  // hyprcursor shapes go to x, since its row comes before windows, and Xcursor files go to
  // windows. The hyprcursor row takes only kinds that earlier rows already claim, so it has to be
  // asked for by name.
  for (const TTarget& target : TargetTable())
    if (target.ExportFiles == nullptr && target.Takes(Kind)) return &target;
  return nullptr;
}

const TTarget& DefaultConfigTarget() {
  // With the present order this is the x row.
  for (const TTarget& target : TargetTable())
    if (target.BuildConfig != nullptr) return target;
  throw EUsageError("no target builds configurations");
}

const TTarget* DefaultThemeTarget(const std::string& ThemeKind) {
  // The blanks around both texts make only whole words match. A "windows" or "hyprcursor" theme
  // gives x and an "x" theme gives windows. The null test has to come first, as a std::string
  // cannot be made from a null pointer.
  for (const TTarget& target : TargetTable())
    if (target.WriteTheme != nullptr && target.ThemeFrom != nullptr &&
        (" " + std::string(target.ThemeFrom) + " ").find(" " + ThemeKind + " ") != std::string::npos)
      return &target;
  return nullptr;
}

bool IsWindowsKind(TFileKind Kind) { return Kind == TFileKind::CursorOrIcon || Kind == TFileKind::Ani; }

// Hyprcursor shapes are left out, so the png and hyprcursor rows do not take them as input.
bool IsCursorFileKind(TFileKind Kind) { return IsWindowsKind(Kind) || Kind == TFileKind::Xcursor; }

const char* WindowsExtension(bool Animated) { return Animated ? ".ani" : ".cur"; }

std::vector<uint8_t> ConfigTextOf(const std::string& Path) {
  // Declared outside the try so that it outlives the stream, which is gone before the file is
  // opened again for reading.
  int64_t size = 0;
  try {
    TFileStream file(Path, TFileStream::Mode::OpenRead);
    if (IsCursorFileKind(DetectKind(file))) return {};
    size = file.Size();
  } catch (const EInputRefused&) {
    // Passed on with its own wording; other exceptions are turned into a refusal below.
    throw;
  } catch (const Exception& e) {
    throw EInputRefused(CommandLineText(e));
  }
  // A file that is too large is simply not a configuration. Testing this first keeps it from being
  // read at all.
  if (size > MaxConfigBytes) return {};
  std::vector<uint8_t> text = ReadFileUpTo(Path, MaxConfigBytes, "a configuration");
  if (!LooksLikeConfig(text)) return {};
  return text;
}

std::string ExportName(const std::string& Path) {
  std::string name = BaseName(Path);
  for (const char* extension : {".cur", ".ani", ".ico"})
    if (name.size() > 4 && EndsWithIgnoringCase(name, extension)) name.resize(name.size() - 4);
  if (name.size() > MaxExportNameBytes) name.resize(MaxExportNameBytes);
  for (char& c : name) {
    // As a signed char, a byte of 0x80 or more would be negative and pass for a control character;
    // unsigned, the bytes of UTF-8 letters are kept.
    const auto byte = static_cast<unsigned char>(c);
    // Blanks would split the configuration's fields; the rest could leave
    // the folder or drive a terminal.
    if (c == '/' || c == '\\' || c == ' ' || byte < 0x20 || byte == 0x7f) c = '_';
  }
  // An input named just ".cur" keeps its name above, as the cut needs more than four characters,
  // and ends up as "_cur".
  if (!name.empty() && name[0] == '.') name[0] = '_';
  return name.empty() ? "cursor" : name;
}

std::vector<TNamedBytes> ExportConfig(const std::string& Path, const std::string& Name, TNotes& Notes) {
  // The opened stream lives until the end of the full expression, long enough for the images to be
  // read. Names and bytes are only returned, so a refusal here leaves no files behind.
  return Refusing([&] { return ConfigFilesOf(ImagesToExport(*OpenInput(Path), Path, Notes), Name); });
}

}  // namespace tandor::xcur
