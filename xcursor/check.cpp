#include "xcursor/check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/file_io.h"
#include "base/path_names.h"
#include "base/printable.h"
#include "base/text.h"
#include "document/cursor_names.h"
#include "document/formats/hypr_theme.h"
#include "document/formats/hyprcursor_format.h"
#include "document/formats/index_theme.h"
#include "document/formats/windows_theme.h"
#include "document/formats/x_theme.h"
#include "document/reading.h"
#include "xcursor/cli.h"
#include "xcursor/input.h"
#include "xcursor/listing.h"
#include "xcursor/output.h"

namespace tandor::xcur {

namespace {

const char* const IndexThemeFile = "index.theme";
// The cursor KDE's cursor settings take the sizes they offer from.
const char* const KdeSizesCursor = "left_ptr";

// What a line of the check is, the word it starts with.
enum class TCheckLevel { Ok, Note, Warning, Fault };

struct TFinding {
  TCheckLevel Level;
  std::string Subject;
  std::string Text;
};

const char* LevelWord(TCheckLevel Level) {
  switch (Level) {
    case TCheckLevel::Ok:
      return "ok";
    case TCheckLevel::Note:
      return "note";
    case TCheckLevel::Warning:
      return "warning";
    case TCheckLevel::Fault:
      return "fault";
  }
  return "fault";
}

std::string Joined(const std::vector<std::string>& Items, const char* Separator = ", ") {
  std::string text;
  for (const std::string& item : Items) text += (text.empty() ? "" : Separator) + item;
  return text;
}

std::string Joined(const std::set<uint32_t>& Sizes) {
  std::vector<std::string> items;
  for (const uint32_t size : Sizes) items.push_back(std::to_string(size));
  return Joined(items);
}

std::string Counted(size_t Count, const char* One, const char* Many) {
  return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

// The first few of Names, for a line that stays readable.
std::string Some(const std::vector<std::string>& Names) {
  constexpr size_t MaxNamed = 3;
  std::vector<std::string> named(Names.begin(), Names.begin() + static_cast<long>(std::min(Names.size(), MaxNamed)));
  return Joined(named) + (Names.size() > MaxNamed ? ", ..." : "");
}

// One cursor file of the theme: how a line names it, its images as the
// listing reads them (or why it does not read) and the repairs the reading
// made.
struct TCheckedFile {
  std::string Shown;
  std::vector<TListedImage> Images;
  std::string Refusal;  // "" when it reads
  TNotes Notes;
};

TCheckedFile ReadCursorFile(const std::string& Path, const std::string& Shown) {
  TCheckedFile file{Shown, {}, "", {}};
  try {
    file.Images = ListImages(Path, file.Notes);
  } catch (const EInputRefused& e) {
    file.Refusal = e.what();
    file.Notes.clear();
  }
  return file;
}

std::set<uint32_t> NominalSizes(const TCheckedFile& File) {
  std::set<uint32_t> sizes;
  for (const TListedImage& image : File.Images) sizes.insert(image.Nominal);
  return sizes;
}

// How the cursor files of a kind of theme are checked: the kinds of image
// (the listing's) its readers take, and what a line says of a file that
// holds another, holds several, or declares a size its pixels are not.
struct TFileRules {
  bool CheckImages;
  std::vector<std::string> Kinds;
  const char* OtherKind;
  const char* MixedKinds;
  const char* SizeWord;
  const char* SizeApart;
};

const TFileRules XFileRules = {
    true, {"Xcursor"},    "is not an Xcursor file (libXcursor reads nothing else)",
    "",   "nominal size", "GTK 4 shows such cursors giant (make the nominal size the image's size)"};
// hyprcursor scales an image as if it were the size its define_size gives.
const TFileRules HyprFileRules = {true,
                                  {"PNG", "SVG"},
                                  "names an image that is neither PNG nor SVG",
                                  "mixes PNG and SVG images, which hyprcursor never does in one shape",
                                  "define_size",
                                  "hyprcursor scales them as if they were that size (make each image its size)"};
// A Windows cursor has no nominal size; its file's reading tells the rest.
const TFileRules WindowsFileRules = {false, {}, "", "", "", ""};

// The findings of one kind of theme in a folder, in the order they are
// printed.
class TChecker {
public:
  explicit TChecker(const std::string& Theme) : FTheme(Theme) {}

  // What kind of theme it is, for its "theme:" line.
  std::string Kind;
  std::vector<TFinding> Findings;

  void Add(TCheckLevel Level, const std::string& Subject, const std::string& Text) {
    Findings.push_back(TFinding{Level, Subject, Text});
  }

  // The name a line gives Path: relative to the theme.
  std::string Shown(const std::string& Path) const {
    const std::string prefix = FTheme + "/";
    return Path.compare(0, prefix.size(), prefix) == 0 ? Path.substr(prefix.size()) : Path;
  }

  // Per client, the shapes the names of Names resolve, those that fall back
  // and those that fail. A shape that fails is a fault, but a warning when
  // the theme inherits from others (Inherited, "" for none), where
  // libXcursor looks next, or when cursor-shape-v1 adds it in version 2,
  // which compositors of version 1 never ask for. Where: a name's place in
  // a line (Where + name); Advice says how to add a name to the theme.
  // Compositor: the theme is read by the compositor alone, through its own
  // library ("hyprcursor"), named after cursor-shape-v1 in each line; ""
  // for a theme every client reads.
  void CheckLookups(const std::set<std::string>& Names, const std::string& Inherited, const std::string& Where,
                    const std::function<std::string(const std::string&)>& Advice, const std::string& Compositor = "") {
    const std::map<std::string, int> versions = [] {
      std::map<std::string, int> map;
      for (const TCursorShape& shape : CursorShapes()) map[shape.Name] = shape.Version;
      return map;
    }();
    const auto found = [&](const std::vector<std::string>& Asked) -> const std::string* {
      for (const std::string& name : Asked)
        if (Names.count(name) != 0) return &name;
      return nullptr;
    };
    const std::vector<TToolkitLookup>& lookups = ToolkitLookups();
    for (const TToolkitLookup& toolkit : lookups) {
      const bool compositor = &toolkit == &lookups.front();
      if (!Compositor.empty() && !compositor) continue;
      const std::string subject = toolkit.Toolkit + (Compositor.empty() ? "" : " (" + Compositor + ")");
      std::vector<std::string> resolved;
      std::vector<TFinding> others;
      for (const TShapeLookup& lookup : toolkit.Shapes) {
        if (const std::string* name = found(lookup.Names)) {
          resolved.push_back(*name == lookup.Shape ? lookup.Shape : lookup.Shape + " (as " + *name + ")");
        } else if (const std::string* stand = found(lookup.FallBackNames)) {
          others.push_back(TFinding{TCheckLevel::Warning, subject,
                                    lookup.Shape + " falls back to " + lookup.FallBack + " (" + Where + *stand +
                                        "): the theme has none of " + Joined(lookup.Names) + "; " +
                                        Advice(lookup.Names.front())});
        } else {
          std::vector<std::string> asked = lookup.Names;
          asked.insert(asked.end(), lookup.FallBackNames.begin(), lookup.FallBackNames.end());
          const bool later = compositor && versions.at(lookup.Shape) > 1;
          const std::string elsewhere =
              Inherited.empty() ? "" : "; its cursor comes from the inherited " + Inherited + " if it has one";
          others.push_back(TFinding{later || !Inherited.empty() ? TCheckLevel::Warning : TCheckLevel::Fault, subject,
                                    lookup.Shape + " fails: the theme has none of " + Joined(asked) + elsewhere + "; " +
                                        Advice(lookup.Names.front()) +
                                        (later ? " (a shape of version 2, which compositors of version 1 never "
                                                 "ask for)"
                                               : "")});
        }
      }
      if (!resolved.empty())
        Add(TCheckLevel::Ok, subject,
            std::to_string(resolved.size()) + " of " + std::to_string(toolkit.Shapes.size()) +
                " shapes resolve (it asks " + toolkit.Order + "): " + Joined(resolved));
      Findings.insert(Findings.end(), others.begin(), others.end());
    }
  }

  // What a file tells: that it does not read, the reading's repairs, and
  // by Rules, that it is of a format its theme does not read, animations
  // with frames of 0 ms and declared sizes apart from their pixels.
  void CheckFile(const TCheckedFile& File, const TFileRules& Rules) {
    if (!File.Refusal.empty()) return Add(TCheckLevel::Fault, File.Shown, File.Refusal);
    for (const std::string& note : File.Notes) Add(TCheckLevel::Warning, File.Shown, note + " (repaired on reading)");
    if (File.Images.empty() || !Rules.CheckImages) return;
    std::set<std::string> kinds;
    for (const TListedImage& image : File.Images) kinds.insert(image.Kind);
    for (const std::string& kind : kinds)
      if (std::find(Rules.Kinds.begin(), Rules.Kinds.end(), kind) == Rules.Kinds.end())
        return Add(TCheckLevel::Fault, File.Shown, Rules.OtherKind);
    if (kinds.size() > 1) return Add(TCheckLevel::Fault, File.Shown, Rules.MixedKinds);
    std::map<uint32_t, std::vector<const TListedImage*>> bySize;
    for (const TListedImage& image : File.Images) bySize[image.Nominal].push_back(&image);
    for (const auto& [declared, images] : bySize) {
      std::vector<std::string> still;
      std::set<std::string> pixelSizes;
      for (size_t i = 0; i < images.size(); ++i) {
        if (images.size() > 1 && images[i]->DelayMs == 0) still.push_back(std::to_string(i + 1));
        // An image without a pixel size (an SVG) renders at any.
        const bool sized = images[i]->Width != 0;
        if (sized && (images[i]->Width != declared || images[i]->Height != declared))
          pixelSizes.insert(std::to_string(images[i]->Width) + "x" + std::to_string(images[i]->Height));
      }
      CheckFrames(File.Shown, declared == 0 ? "the frames" : "size " + std::to_string(declared), still, images.size());
      if (!pixelSizes.empty())
        Add(TCheckLevel::Warning, File.Shown,
            Rules.SizeWord + std::string(" ") + std::to_string(declared) + " holds " +
                Joined(std::vector<std::string>(pixelSizes.begin(), pixelSizes.end())) + " images; " + Rules.SizeApart);
    }
  }

  // Still: the frames (counted from 1) of an animation of Frames that last
  // 0 ms. Animators loop on the delays; all-zero ones crash some
  // (Smithay#1653) and keep others from ever showing the next frame.
  void CheckFrames(const std::string& Shown, const std::string& Size, const std::vector<std::string>& Still,
                   size_t Frames) {
    if (Still.empty()) return;
    Add(TCheckLevel::Fault, Shown,
        Size + ": " + (Still.size() == 1 ? "frame " : "frames ") + Joined(Still) + " of " + std::to_string(Frames) +
            (Still.size() == 1 ? " lasts" : " last") + " 0 ms; give every frame of an animation a delay");
  }

  // The sizes other cursors have and Sizes (the arrow's) lacks: KDE's
  // cursor settings offer only the arrow's.
  void CheckArrowSizes(const std::string& Arrow, const std::set<uint32_t>& Sizes,
                       const std::vector<TCheckedFile>& Others) {
    std::set<uint32_t> missing;
    std::vector<std::string> holders;
    for (const TCheckedFile& file : Others) {
      bool holds = false;
      for (const uint32_t size : NominalSizes(file))
        if (Sizes.count(size) == 0) {
          missing.insert(size);
          holds = true;
        }
      if (holds) holders.push_back(file.Shown);
    }
    if (missing.empty()) return;
    Add(TCheckLevel::Warning, Arrow,
        "lacks " + std::string(missing.size() == 1 ? "size " : "sizes ") + Joined(missing) + " that " + Some(holders) +
            (holders.size() == 1 ? " has" : " have") + "; KDE's cursor settings offer only the sizes of " +
            KdeSizesCursor + " (the arrow)");
  }

private:
  std::string FTheme;
};

// A name that looks like a libXcursor hash but is none no client asks for;
// the known hash it is one digit off, when there is one.
std::string NearHash(const std::string& Name) {
  const std::string lower = LowerCase(Name);
  const auto oneDeleted = [](const std::string& Long, const std::string& Short) {
    if (Long.size() != Short.size() + 1) return false;
    size_t i = 0;
    while (i < Short.size() && Long[i] == Short[i]) ++i;
    return Long.compare(i + 1, std::string::npos, Short, i, std::string::npos) == 0;
  };
  for (const std::string& hash : KnownBitmapHashes())
    if (hash == lower || oneDeleted(hash, lower) || oneDeleted(lower, hash)) return hash;
  return "";
}

// Told: how the line names Name after its file Shown ("" when Shown is
// Name's own file, "its name NAME " for another of its names).
void CheckHashName(TChecker& Checker, const std::string& Shown, const std::string& Name, const std::string& Told = "") {
  const std::vector<std::string>& known = KnownBitmapHashes();
  if (IsBitmapHash(Name)) {
    if (!std::binary_search(known.begin(), known.end(), Name))
      Checker.Add(TCheckLevel::Note, Shown, Told + "is a libXcursor hash that none of the clients checked asks for");
    return;
  }
  if (!LooksLikeBitmapHash(Name)) return;
  const std::string near = NearHash(Name);
  const std::string digits = std::to_string(Name.size()) + " hexadecimal digits";
  const std::string why =
      Name.size() == 32 ? "has upper-case digits; libXcursor's hashes are lower-case" : "has " + digits + ", not 32";
  Checker.Add(TCheckLevel::Fault, Shown,
              Told + "looks like a libXcursor hash but " + why + ", so no client asks for it" +
                  (near.empty() ? "" : "; the hash it is one digit off is " + near));
}

// index.theme: missing, unreadable, or inheriting from no theme. The
// themes it inherits from, joined by ',' ("" for none).
std::string CheckIndexTheme(TChecker& Checker, const std::string& Theme) {
  const std::string path = Theme + "/" + IndexThemeFile;
  const std::string advice = std::string("; a shape the theme lacks then comes from no other theme (add e.g. ") +
                             "Inherits=" + DefaultInheritedTheme + ")";
  if (!FileIdentityOf(path).Exists) {
    Checker.Add(TCheckLevel::Warning, IndexThemeFile, "is missing" + advice);
    return "";
  }
  TIndexTheme index;
  try {
    const std::vector<uint8_t> text = ReadTextFile(path);
    index = ReadIndexTheme(std::string(text.begin(), text.end()));
  } catch (const EInputRefused& e) {
    Checker.Add(TCheckLevel::Fault, IndexThemeFile, e.what());
    return "";
  }
  std::vector<std::string> dropped;
  const std::string kept = InheritedThemes(index.Inherits, &dropped);
  for (const std::string& name : dropped)
    Checker.Add(TCheckLevel::Warning, IndexThemeFile,
                "inherits from \"" + name + "\", which is no theme name (" + InheritedNameProblem(name) + ")");
  if (kept.empty())
    Checker.Add(
        TCheckLevel::Warning, IndexThemeFile,
        std::string(index.Inherits.empty() ? "has no Inherits= or an empty one" : "inherits from no theme") + advice);
  return kept;
}

// An X theme: index.theme, its names (files and links in cursors/) and
// what the clients find among them, each entry of cursors/ by name, and
// the arrow's sizes.
void CheckXTheme(const std::string& Theme, TChecker& Checker) {
  Checker.Kind = "an X cursor theme";
  const std::string folder = std::string(XCursorsFolder) + "/";
  const std::string cursors = Theme + "/" + XCursorsFolder;
  std::vector<TFolderFile> files;
  std::vector<std::string> skipped;
  if (!RegularFilesIn(cursors, files, skipped)) {
    return Checker.Add(TCheckLevel::Fault, folder, std::string("cannot be read as a folder: ") + std::strerror(errno));
  }
  std::set<std::string> names;
  for (const TFolderFile& file : files) names.insert(file.Name);
  const std::string inherited = CheckIndexTheme(Checker, Theme);
  Checker.CheckLookups(names, inherited, folder, [&](const std::string& Name) { return "add " + folder + Name; });
  // Each file once, under its own name (not a link's) when it has one.
  std::map<std::pair<dev_t, ino_t>, std::string> fileName;
  for (const TFolderFile& file : files) {
    const auto key = std::make_pair(file.Id.Device, file.Id.Inode);
    auto there = fileName.find(key);
    if (there == fileName.end() ||
        (!LinkTarget(cursors + "/" + there->second).empty() && LinkTarget(cursors + "/" + file.Name).empty()))
      fileName[key] = file.Name;
  }
  constexpr size_t NoFile = static_cast<size_t>(-1);
  std::map<std::string, size_t> entries;  // name -> its index in files, or NoFile
  for (size_t i = 0; i < files.size(); ++i) entries[files[i].Name] = i;
  for (const std::string& name : skipped) entries[name] = NoFile;
  std::vector<TCheckedFile> read;
  std::set<uint32_t> arrowSizes;
  bool arrowRead = false;
  for (const auto& entry : entries) {
    const std::string& name = entry.first;
    const bool isFile = entry.second != NoFile;
    const std::string path = cursors + "/" + name;
    const std::string shown = folder + name;
    CheckHashName(Checker, shown, name);
    if (!isFile) {
      struct stat st;
      const std::string target = LinkTarget(path);
      const bool leadsNowhere = ::stat(path.c_str(), &st) != 0;
      const int error = errno;
      if (leadsNowhere && !target.empty())
        Checker.Add(TCheckLevel::Fault, shown,
                    "is a link to " + target + ", which leads nowhere (" + std::strerror(error) + ")");
      else
        Checker.Add(TCheckLevel::Fault, shown,
                    "is not a regular file (a FIFO or a device), which a client opening it may wait on or misread");
      continue;
    }
    const TFolderFile* it = &files[entry.second];
    if (fileName[std::make_pair(it->Id.Device, it->Id.Inode)] != name) continue;
    TCheckedFile checked = ReadCursorFile(path, shown);
    Checker.CheckFile(checked, XFileRules);
    std::vector<std::string> namesOfFile;
    for (const TFolderFile& f : files)
      if (f.Id.Device == it->Id.Device && f.Id.Inode == it->Id.Inode) namesOfFile.push_back(f.Name);
    if (std::find(namesOfFile.begin(), namesOfFile.end(), KdeSizesCursor) != namesOfFile.end()) {
      arrowSizes = NominalSizes(checked);
      arrowRead = checked.Refusal.empty();
    } else if (checked.Refusal.empty()) {
      read.push_back(std::move(checked));
    }
  }
  if (names.count(KdeSizesCursor) == 0)
    Checker.Add(TCheckLevel::Warning, folder + KdeSizesCursor,
                "is missing; KDE's cursor settings offer the sizes found in it");
  else if (arrowRead)
    Checker.CheckArrowSizes(folder + KdeSizesCursor, arrowSizes, read);
  Checker.Kind += " (" + Counted(fileName.size(), "cursor file", "cursor files") + " under " +
                  Counted(names.size(), "name", "names") + " in " + folder + ")";
}

// The theme reader's notes and refusals as findings.
class TCheckReport : public IThemeReport {
public:
  explicit TCheckReport(TChecker& Checker) : FChecker(Checker) {}
  void Note(const std::string& File, const std::string& Text) override {
    FChecker.Add(TCheckLevel::Warning, FChecker.Shown(File), Text);
  }
  void Refused(const std::string& File, const std::string& Reason) override {
    FChecker.Add(TCheckLevel::Fault, FChecker.Shown(File), Reason);
  }
  void Progress(const std::string&) override {}

private:
  TChecker& FChecker;
};

// A folder of Windows cursors: no client looks up its names, so each role
// is checked (its file, or none), and the shapes the X theme made from it
// (xcurconv --theme) would give a cursor.
void CheckWindowsTheme(const std::string& Theme, TChecker& Checker) {
  Checker.Kind =
      "a folder of Windows cursors; clients look up X names, which it has none of, so its roles are checked, and "
      "the shapes the X theme made of it (xcurconv --theme) would serve";
  TCheckReport report(Checker);
  TTheme theme;
  try {
    theme = ReadWindowsTheme(Theme, report);
  } catch (const EInputRefused& e) {
    return Checker.Add(TCheckLevel::Fault, ".", e.what());
  }
  const std::vector<TRole>& roles = Roles();
  std::vector<const TThemeCursor*> roleCursor(roles.size(), nullptr);
  for (const TThemeCursor& cursor : theme.Cursors)
    if (cursor.Role >= 0) roleCursor[static_cast<size_t>(cursor.Role)] = &cursor;
  std::set<std::string> servedRoles;
  std::vector<TCheckedFile> read;
  std::set<uint32_t> arrowSizes;
  bool arrowRead = false;
  std::string arrowShown;
  for (size_t role = 0; role < roles.size(); ++role) {
    std::vector<std::string> shapes;
    for (const TCursorShape& shape : CursorShapes())
      if (shape.Role == roles[role].RegistryName) shapes.push_back(shape.Name);
    const std::string lost =
        shapes.empty() ? "" : "; once converted, " + Joined(shapes) + " come from the inherited theme";
    if (roleCursor[role] == nullptr) {
      Checker.Add(TCheckLevel::Warning, RoleText(roles[role]), "no file" + lost);
      continue;
    }
    TCheckedFile checked = ReadCursorFile(roleCursor[role]->Source, Checker.Shown(roleCursor[role]->Source));
    if (!checked.Refusal.empty()) {
      Checker.Add(TCheckLevel::Fault, RoleText(roles[role]), checked.Shown + ": " + checked.Refusal + lost);
      continue;
    }
    Checker.Add(TCheckLevel::Ok, RoleText(roles[role]), checked.Shown);
    Checker.CheckFile(checked, WindowsFileRules);
    servedRoles.insert(roles[role].RegistryName);
    if (role == 0) {
      arrowSizes = NominalSizes(checked);
      arrowRead = true;
      arrowShown = checked.Shown;
    } else {
      read.push_back(std::move(checked));
    }
  }
  for (const TThemeCursor& cursor : theme.Cursors)
    if (cursor.Role < 0) Checker.Add(TCheckLevel::Note, Checker.Shown(cursor.Source), "plays no role; not converted");
  std::vector<std::string> served;
  std::vector<std::string> roleless;
  for (const TCursorShape& shape : CursorShapes()) {
    if (shape.Role.empty()) roleless.push_back(shape.Name);
    if (servedRoles.count(shape.Role) != 0) served.push_back(shape.Name);
  }
  Checker.Add(served.empty() ? TCheckLevel::Fault : TCheckLevel::Ok, "once converted",
              std::to_string(served.size()) + " of " + std::to_string(CursorShapes().size()) +
                  " cursor-shape-v1 shapes have a cursor" + (served.empty() ? "" : ": " + Joined(served)));
  Checker.Add(TCheckLevel::Note, "once converted",
              "no Windows role draws " + Joined(roleless) + "; they come from the inherited theme");
  if (arrowRead) Checker.CheckArrowSizes(arrowShown, arrowSizes, read);
}

// A hyprcursor theme: the compositor alone reads it, for the shapes of
// cursor-shape-v1 (clients that draw their own cursor read the X theme
// beside it); its shapes by name, each with the names it answers to.
void CheckHyprTheme(const std::string& Theme, TChecker& Checker) {
  Checker.Kind = "a hyprcursor theme; the compositor alone reads it, so only the look-up of cursor-shape-v1 applies";
  TCheckReport report(Checker);
  TTheme theme;
  try {
    theme = ReadHyprTheme(Theme, report);
  } catch (const EInputRefused& e) {
    return Checker.Add(TCheckLevel::Fault, "manifest", e.what());
  }
  std::set<std::string> names;
  std::map<std::string, const TThemeCursor*> bySource;
  for (const TThemeCursor& cursor : theme.Cursors) {
    names.insert(cursor.Names.begin(), cursor.Names.end());
    bySource[cursor.Source] = &cursor;
  }
  // hyprcursor themes inherit from none.
  Checker.CheckLookups(
      names, "", "",
      [](const std::string& Name) {
        return "add a shape " + Name + HyprShapeExtension + " or define_override = " + Name;
      },
      "hyprcursor");
  for (const auto& [source, cursor] : bySource) {
    const std::string shown = Checker.Shown(source);
    for (const std::string& name : cursor->Names) CheckHashName(Checker, shown, name, "its name " + name + " ");
    Checker.CheckFile(ReadCursorFile(source, shown), HyprFileRules);
  }
  Checker.Kind +=
      " (" + Counted(bySource.size(), "shape", "shapes") + " under " + Counted(names.size(), "name", "names") + ")";
}

// The kinds of theme a folder may hold, each checked when it does; a
// folder that holds none of the others is one of Windows cursors.
struct TCheckedKind {
  bool (*Holds)(const std::string& Folder);
  void (*Check)(const std::string& Theme, TChecker& Checker);
};

const TCheckedKind CheckedKinds[] = {
    {IsXThemeFolder, CheckXTheme},
    {IsHyprThemeFolder, CheckHyprTheme},
};
const TCheckedKind WindowsKind = {nullptr, CheckWindowsTheme};

// Each kind's "theme:" line and findings, then the summary; the status.
int Print(const std::string& Theme, const std::vector<TChecker>& Checked, std::ostream& Out) {
  size_t faults = 0;
  size_t warnings = 0;
  for (const TChecker& checker : Checked) {
    Out << "theme: " << Printable(Theme) << ": " << Printable(checker.Kind) << '\n';
    for (const TFinding& finding : checker.Findings) {
      faults += finding.Level == TCheckLevel::Fault ? 1 : 0;
      warnings += finding.Level == TCheckLevel::Warning ? 1 : 0;
      Out << LevelWord(finding.Level) << ": " << Printable(finding.Subject) << ": " << Printable(finding.Text) << '\n';
    }
  }
  Out << "summary: " << Counted(faults, "fault", "faults") << ", " << Counted(warnings, "warning", "warnings") << '\n'
      << std::flush;
  return faults == 0 ? SuccessStatus : RefusedStatus;
}

}  // namespace

int CheckTheme(const std::string& Theme, std::ostream& Out, TReport& Report) {
  if (!IsFolder(Theme)) {
    Report.Refused(Theme, "is not a folder");
    return RefusedStatus;
  }
  std::vector<TChecker> checked;
  for (const TCheckedKind& kind : CheckedKinds) {
    if (!kind.Holds(Theme)) continue;
    checked.emplace_back(Theme);
    kind.Check(Theme, checked.back());
  }
  if (checked.empty()) {
    checked.emplace_back(Theme);
    WindowsKind.Check(Theme, checked.back());
  }
  return Print(Theme, checked, Out);
}

}  // namespace tandor::xcur
