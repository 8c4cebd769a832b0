#include "xcursor/cli.h"

#include <optional>

#include "base/file_io.h"
#include "base/printable.h"
#include "project_version.h"
#include "xcursor/convert.h"
#include "xcursor/install.h"
#include "xcursor/output.h"
#include "xcursor/report.h"
#include "xcursor/text.h"
#include "xcursor/theme.h"

namespace tandor::xcur {

namespace {

struct TOptions {
  bool Verbose = false;
  bool Replace = false;
  bool Theme = false;
  bool Install = false;
  std::string InstallFolder;  // with Install: the icons folder DEST goes into
  std::optional<std::string> Output;
  std::vector<int32_t> Sizes;
  std::vector<std::string> Operands;
  bool Help = false;
  bool Version = false;
};

std::vector<int32_t> ParseSizes(const std::string& List) {
  std::vector<int32_t> sizes;
  size_t pos = 0;
  while (pos <= List.size()) {
    size_t comma = List.find(',', pos);
    if (comma == std::string::npos) comma = List.size();
    const std::string item = Trim(List.substr(pos, comma - pos));
    // At most three digits: sizes run from 1 to 256.
    if (item.empty() || item.size() > 3 || item.find_first_not_of("0123456789") != std::string::npos)
      throw EUsageError("-s wants sizes from 1 to 256 separated by commas, not \"" + List + "\"");
    const int32_t size = std::stoi(item);
    if (size < 1 || size > MaxEntrySide) throw EUsageError("-s: size " + item + " is not between 1 and 256");
    sizes.push_back(size);
    pos = comma + 1;
  }
  return sizes;
}

// --install: DEST is a theme name, not a path, and only a Windows folder
// becomes a theme there. The icons folder it goes into.
std::string InstallFolder(const TOptions& Options) {
  if (!Options.Theme) throw EUsageError("--install goes with --theme SOURCE NAME");
  CheckThemeName(Options.Operands[1]);
  if (IsXcursorTheme(Options.Operands[0]))
    throw EUsageError("--install installs Windows cursors as an X theme; " + Options.Operands[0] +
                      " is already an Xcursor theme (convert it to a folder without --install)");
  return UserIconsFolder();
}

TOptions ParseOptions(const std::vector<std::string>& Args) {
  TOptions options;
  bool operandsOnly = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    const auto value = [&](const char* Option) {
      if (i + 1 >= Args.size()) throw EUsageError(std::string(Option) + " needs a value");
      return Args[++i];
    };
    if (operandsOnly || arg.empty() || arg[0] != '-' || arg == "-") {
      options.Operands.push_back(arg);
    } else if (arg == "--") {
      operandsOnly = true;
    } else if (arg == "-h" || arg == "--help") {
      options.Help = true;
    } else if (arg == "-V" || arg == "--version") {
      options.Version = true;
    } else if (arg == "-v" || arg == "--verbose") {
      options.Verbose = true;
    } else if (arg == "-f" || arg == "--force") {
      options.Replace = true;
    } else if (arg == "--theme") {
      options.Theme = true;
    } else if (arg == "--install") {
      options.Install = true;
    } else if (arg == "-o" || arg == "--output") {
      if (options.Output) throw EUsageError("-o given twice");
      options.Output = value("-o");
    } else if (arg == "-s" || arg == "--sizes") {
      const std::vector<int32_t> sizes = ParseSizes(value("-s"));
      options.Sizes.insert(options.Sizes.end(), sizes.begin(), sizes.end());
    } else {
      throw EUsageError("unknown option " + arg);
    }
  }
  if (options.Help || options.Version) return options;
  if (options.Theme) {
    if (options.Operands.size() != 2) throw EUsageError("--theme wants a source folder and a destination folder");
    if (options.Output) throw EUsageError("--theme takes no -o: the destination is its second folder");
  } else {
    if (options.Operands.empty()) throw EUsageError("no file given");
    if (options.Output && options.Operands.size() > 1 && !IsFolder(*options.Output))
      throw EUsageError("-o " + *options.Output + " is not a folder, so it takes one input only");
  }
  if (options.Install) options.InstallFolder = InstallFolder(options);
  return options;
}

// With --install, the theme goes into the user's icons folder and the ways
// to select it are printed.
void RunTheme(const TOptions& Options, std::ostream& Out, TReport& Report) {
  const std::string& name = Options.Operands[1];
  const std::string dest = Options.Install ? Options.InstallFolder + "/" + name : name;
  const bool written = ConvertTheme(Options.Operands[0], dest, TThemeOptions{Options.Replace, Options.Sizes}, Report);
  if (Options.Install && written) Out << SelectionAdvice(name, Options.InstallFolder) << std::flush;
}

void ConvertOne(const std::string& Input, const TOptions& Options, TOutputBatch& Outputs, TReport& Report) {
  try {
    TNotes notes;
    TConversion conversion = ConvertFile(Input, Options.Sizes, notes);
    Report.Notes(Input, notes);
    std::string output;
    if (Options.Output && !IsFolder(*Options.Output))
      output = *Options.Output;
    else if (Options.Output)
      output = *Options.Output + "/" + DefaultOutputName(Input, conversion);
    else if (Input.find('/') == std::string::npos)
      output = DefaultOutputName(Input, conversion);
    else
      output = DirectoryOf(Input) + "/" + DefaultOutputName(Input, conversion);
    Outputs.AddFile(output, conversion.Bytes, Input);
    Report.Progress(Input + " -> " + output + " (" + std::to_string(conversion.Sizes) + " sizes, " +
                    std::to_string(conversion.Frames) + (conversion.Frames == 1 ? " frame)" : " frames)"));
  } catch (const EInputRefused& e) {
    Report.Refused(Input, e.what());
  }
}

}  // namespace

std::string HelpText() {
  return R"(Usage: xcurconv [OPTION]... FILE...
  or:  xcurconv [OPTION]... --theme SOURCE DEST
  or:  xcurconv [OPTION]... --theme SOURCE NAME --install
Convert Windows cursors (.cur, .ico, animated .ani) to X cursors (Xcursor
files) and back. The direction comes from each file's content, not its name.

  -o PATH        an existing folder receives the outputs; any other PATH is
                 the output file (one input only)
  -s SIZES       also produce these nominal sizes (e.g. 24,32,48,64,96), each
                 scaled from the nearest larger image, or the largest
  -f             replace outputs that exist (never replaced otherwise)
  --theme SOURCE DEST
                 a folder of Windows cursors becomes an Xcursor theme folder
                 (DEST/index.theme, DEST/cursors/NAME, aliases as links); an
                 Xcursor theme (SOURCE/cursors exists) becomes a folder of
                 .cur/.ani files with an install.inf
  --install      with --theme and a Windows folder SOURCE: NAME is a theme
                 name (no '/', no "..", not starting with '.'), and the theme
                 goes to $XDG_DATA_HOME/icons/NAME (~/.local/share/icons/NAME
                 when XDG_DATA_HOME is unset, empty or relative); then prints
                 how to select it (XCURSOR_THEME, gsettings, ~/.icons/default)
                 without changing any setting. With an Xcursor theme SOURCE
                 (X to Windows) it is a usage error
  -v             report each output written
  -h, --help     show this help
  -V, --version  show the version

Output names, next to the input unless -o names a folder:
  Windows to X:  the input's name without its .cur, .ani or .ico extension
                 (arrow.cur -> arrow); an input without one is refused
                 (name its output with -o)
  X to Windows:  the input's name plus .cur, or .ani when animated
                 (left_ptr -> left_ptr.cur)

Windows to X: every entry becomes an image of its nominal size (its larger
side) with its own hotspot; every .ani step an image with its delay in ms
(jiffies are 1/60 s). When the frames of an .ani differ in sizes, each frame
keeps its own images: each nominal size plays the frames that hold it, a
frame without it adding its time to the image before, and nothing is scaled
unless -s asks. XOR pixels, which X cannot show, become their colour
inverted (255-R, 255-G, 255-B), opaque, as the editor's live pointer shows
them. X to Windows: each nominal size becomes a 32-bit entry with alpha and a
mask made from the alpha; animations become .ani with 'rate' and 'seq '. A
Windows entry has no nominal size (its pixel size stands for it): a note says
when a nominal size differs from its image's size.

Delays: each step ends at its exact end time rounded to the other unit, so
the rounding is spread over the steps (e.g. 2, 3, 2, 3 jiffies) and the
cycle keeps its length to within one jiffy. An .ani step lasts at least one
jiffy: steps that fall within a jiffy are left out of the sequence (their
frames stay in the file), with a note.

Themes: the role of each Windows file comes from the folder's install.inf,
else from well-known names (arrow, help, working, busy, cross, ibeam, pen,
unavailable, vert, horz, dgn1, dgn2, move, alternate, link/hand, pin,
person, and the registry names Arrow, AppStarting, SizeNS, ...). Roles with
no file are listed on standard error, never invented. An X theme's role is
the first name of its list that the theme holds (Move: fleur, size_all,
all-scroll before move); X cursors that fill no role, and entries that are
not regular files, are listed. The scheme name in install.inf keeps only
what an INF string and a Windows folder name may hold. A theme conversion
that converts nothing writes nothing and is refused.

Titles and artists: an .ani's title and artist (INFO INAM, IART) become
Xcursor comments of kind OTHER, "Title: ..." and "Artist: ...", and come
back from them into an .ani; a .cur has no place for them (a note says so).
Other comments are left out with a note; a comment longer than 1 MiB
(libXcursor's limit) is cut there.

Damaged files are repaired where one reading is sensible (each repair is
reported as a note on standard error) and refused otherwise. Only the parts
a file's tables name are read, never the whole file. Outputs are
written to a temporary file and renamed, never left half-written.

Exit status: 0 all converted, 1 some input refused (one line each on
standard error; the others are converted), 2 wrong usage.
)";
}

std::string VersionText() { return std::string("xcurconv ") + ProjectVersion + "\n"; }

int RunXcurconv(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
  TOptions options;
  try {
    options = ParseOptions(Args);
  } catch (const EUsageError& e) {
    Err << "xcurconv: " << Printable(e.what()) << "\nTry 'xcurconv --help'.\n" << std::flush;
    return UsageStatus;
  }
  if (options.Help) {
    Out << HelpText() << std::flush;
    return SuccessStatus;
  }
  if (options.Version) {
    Out << VersionText() << std::flush;
    return SuccessStatus;
  }
  TReport report(Out, Err, options.Verbose);
  if (options.Theme) {
    RunTheme(options, Out, report);
  } else {
    TOutputBatch outputs(options.Replace);
    for (const std::string& input : options.Operands) ConvertOne(input, options, outputs, report);
    outputs.Commit(report);
  }
  return report.RefusedCount() == 0 ? SuccessStatus : RefusedStatus;
}

}  // namespace tandor::xcur
