/*
 * Turns xcurconv's argument list into one run and its exit status. ParseOptions fills a TOptions
 * and refuses wrong combinations before any conversion starts; RunXcurconv then picks the one mode
 * that passed. For plain files ConvertAll has workers make a TInputResult per input, through
 * InputResult, BuildOrConvert and one of ExportOne, BuildOne or ConvertOne. UseResult takes these
 * in input order on the main thread, reports them and adds their bytes to a TOutputBatch, which is
 * committed after the last input. The workers share the options as constants and leave report and
 * batch alone.
 */
#include "xcursor/cli.h"

#include <functional>
#include <new>
#include <optional>

#include "base/file_io.h"
#include "base/ordered_work.h"
#include "base/printable.h"
#include "document/formats/records.h"
#include "project_version.h"
#include "document/cursor_sizes.h"
#include "document/formats/clickgen_build.h"
#include "xcursor/build.h"
#include "xcursor/check.h"
#include "xcursor/convert.h"
#include "xcursor/input.h"
#include "xcursor/install.h"
#include "xcursor/listing.h"
#include "xcursor/output.h"
#include "xcursor/preview.h"
#include "xcursor/report.h"
#include "xcursor/svg_input.h"
#include "xcursor/targets.h"
#include "base/path_names.h"
#include "base/text.h"
#include "xcursor/theme.h"

namespace tandor::xcur {

namespace {

// The whole command line after parsing. ParseOptions fills it in two steps: the loop over the
// arguments sets what was given, and the checks after it derive Target, ThemeTargets,
// InstallFolder and DataFolder. Afterwards it is passed on as const, which lets the worker threads
// read it without a lock.
struct TOptions {
  bool Verbose = false;
  bool Replace = false;
  bool Theme = false;
  bool Install = false;
  std::string InstallFolder;  // with Install: the icons folder DEST goes into
  std::string DataFolder;     // with Install: the XDG icons folder that gets a link to it, or ""
  std::string Inherits;       // --inherits, or ""
  std::string To;             // --to as given, or ""
  // --to's row, or null: each input's own target.
  const TTarget* Target = nullptr;
  // --to's rows for --theme and --build (a list); empty without --to.
  std::vector<const TTarget*> ThemeTargets;
  // Created by --build or by an option that belongs to it, whichever comes first, so a value here
  // does not prove that --build was given. A non-empty BuildFile does.
  std::optional<TBuildRun> Build;  // --build and its options
  bool BuildOptionGiven = false;   // -d, -n, -c, --colors, --colors-from, --scales
  size_t Threads = WorkerThreadCount();  // -j
  bool List = false;
  bool Preview = false;
  std::string Background;  // --background as given, or ""
  bool Check = false;  // --check THEME
  std::optional<std::string> Output;
  // In the order given, with duplicates kept; several -s add up. Empty means no -s, and each mode
  // then has its own choice of sizes.
  std::vector<int32_t> Sizes;
  TSvgOptions Svg;  // --hotspot, --canvas
  std::vector<std::string> Operands;
  bool Help = false;
  bool Version = false;
};

// Splits the list and checks each item by itself, so one bad item refuses the whole option and no
// partial list comes back. "24,32" gives 24 and 32; "24,,32" fails if the split leaves an empty
// item; "0024" fails for its four digits, while "024" passes as 24.
std::vector<int32_t> ParseSizes(const std::string& List) {
  std::vector<int32_t> sizes;
  for (const std::string& item : CommaList(List)) {
    // At most three digits: sizes run from 1 to 256.
    if (item.empty() || item.size() > 3 || item.find_first_not_of("0123456789") != std::string::npos)
      throw EUsageError("-s wants sizes from 1 to 256 separated by commas, not \"" + List + "\"");
    // Cannot throw: the test above left one to three digits, which fit an int32_t.
    const int32_t size = std::stoi(item);
    // The digit test lets 0 and 257 to 999 through; this is where they stop.
    if (size < 1 || size > MaxEntrySide) throw EUsageError("-s: size " + item + " is not between 1 and 256");
    sizes.push_back(size);
  }
  return sizes;
}

// The most worker threads -j takes: far above any machine's cores, far
// below what a system gives one process.
constexpr size_t MaxThreads = 256;

// Reads -j's value. The tests stand in this order on purpose: || stops at the first that holds, so
// std::stoul sees nothing but one to three digits. By itself it would throw on "abc", and accept "
// 4", "+4" or "4x". "0" and "257" pass the digit tests and fail the range test.
size_t ParseThreads(const std::string& Text) {
  // At most three digits: MaxThreads has three.
  if (Text.empty() || Text.size() > 3 || Text.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(Text) < 1 || std::stoul(Text) > MaxThreads)
    throw EUsageError("-j wants a number of threads from 1 to " + std::to_string(MaxThreads) + ", not \"" + Text + "\"");
  return std::stoul(Text);
}

// --scales "1,1.25,1.5,2": each a number with at most three decimals, from
// 0.001 to MaxScale, in thousandths (document/cursor_sizes.h).
std::vector<int32_t> ParseScales(const std::string& List) {
  // The arithmetic is in integers throughout, so a scale such as 1.1 is held exactly (1100
  // thousandths) and no binary fraction can shift a later rounding. This limit must agree with
  // ScaleUnit, because the decimals are padded to this many digits and added as units of it.
  constexpr size_t MaxDecimals = 3;
  constexpr size_t MaxWholeDigits = 1;  // MaxScale is 8
  std::vector<int32_t> scales;
  for (const std::string& item : CommaList(List)) {
    // The first dot splits the item. Without one, substr(0, npos) takes the whole item as the
    // whole part. With two, as in "1.2.3", the second stays in the decimals and fails the digit
    // test.
    const size_t dot = item.find('.');
    const std::string whole = item.substr(0, dot);
    std::string decimals = dot == std::string::npos ? "" : item.substr(dot + 1);
    const bool digits = whole.find_first_not_of("0123456789") == std::string::npos &&
                        decimals.find_first_not_of("0123456789") == std::string::npos;
    // The whole part may not be missing, so ".5" is refused and "0.5" is the way to write it. A
    // dot must have digits after it, so "1." is refused too. The length limits also keep both
    // std::stoi calls below within range.
    if (!digits || whole.empty() || whole.size() > MaxWholeDigits || decimals.size() > MaxDecimals ||
        (dot != std::string::npos && decimals.empty()))
      throw EUsageError("--scales wants scales such as 1,1.25,1.5,2 (up to 3 decimals), not \"" + List + "\"");
    // Padding goes on the right, since a decimal's place counts from the dot: "1.25" has "25",
    // which becomes "250" and gives 1 * 1000 + 250 = 1250. Unpadded, "1.5" would come out as 1005
    // instead of 1500. An item without a dot gets "000".
    decimals.resize(MaxDecimals, '0');
    const int32_t scale = std::stoi(whole) * ScaleUnit + std::stoi(decimals);
    // One whole digit still allows 9, and 0 or 0.000 gives 0, so the range has to be tested on the
    // finished number. 8 passes and 8.001 does not.
    if (scale < 1 || scale > MaxScale)
      throw EUsageError("--scales: " + item + " is not between 0.001 and " + std::to_string(MaxScale / ScaleUnit));
    scales.push_back(scale);
  }
  return scales;
}

TBuildRun& BuildOf(TOptions& Options) {
  Options.BuildOptionGiven = true;
  if (!Options.Build) Options.Build.emplace();
  return *Options.Build;
}

// --install: DEST is a theme name, not a path, and only a Windows folder
// becomes a theme there. The icons folder it goes into.
std::string InstallFolder(const TOptions& Options) {
  // Has to come first: it is --theme's own check in ParseOptions that proves there are two
  // operands. Without --theme there may be one, and Operands[1] below would read past the end.
  if (!Options.Theme) throw EUsageError("--install goes with --theme SOURCE NAME");
  CheckThemeName(Options.Operands[1]);
  if (IsXcursorTheme(Options.Operands[0]))
    throw EUsageError("--install installs Windows cursors as an X theme; " + Options.Operands[0] +
                      " is already an Xcursor theme (convert it to a folder without --install)");
  return UserIconsFolder();
}

// --list and --to go with plain files only; --list writes nothing.
void CheckSourceOptions(const TOptions& Options) {
  // Called for plain files, --theme and --build alike, once --to has been looked up. Help,
  // version, preview and check runs return before it.
  if (Options.List && (!Options.To.empty() || Options.Output || Options.Theme || !Options.Sizes.empty()))
    throw EUsageError("--list takes files only (no --to, -o, -s or --theme)");
  if (Options.Install && !Options.To.empty())
    throw EUsageError("--install writes an X theme; it takes no --to");
  // A hotspot has a flag of its own, while a canvas of 0 means that none was given, as a canvas
  // side starts at 1.
  if ((Options.Svg.HasHotspot || Options.Svg.Canvas != 0) && (Options.List || Options.Theme))
    throw EUsageError("--hotspot and --canvas go with SVG files, not --list or --theme");
  // Target is set for plain files alone, so -s with --theme or --build is not judged here: their
  // rows are in ThemeTargets.
  if (Options.Target != nullptr && !Options.Target->TakesSizes && !Options.Sizes.empty())
    throw EUsageError("--to " + Options.To + " takes no -s: it writes the images there are");
}

// --build FILE -o OUTDIR and the options that go with it, checked; the
// run's options filled from the common ones.
void CheckBuildOptions(TOptions& Options) {
  // Runs after the whole command line is read, because -s, -o, -f, -j, --inherits and --to may
  // follow --build and are copied into the run here. ThemeTargets must have been resolved by then.
  // The caller has made sure that Build holds a value; nothing here tests it.
  TBuildRun& build = *Options.Build;
  // Reached with an empty BuildFile when something like -d or --scales was given without --build,
  // hence the wording.
  if (build.BuildFile.empty()) throw EUsageError("-d, -n, -c, --colors, --colors-from and --scales go with --build");
  if (Options.Theme || Options.List || Options.Install)
    throw EUsageError("--build does not go with --theme, --list or --install");
  if (!Options.Operands.empty()) throw EUsageError("--build takes no other file: " + Options.Operands.front());
  if (!Options.Output) throw EUsageError("--build wants -o OUTDIR, the folder the themes go into");
  // Empty without --to, which leaves the choice of targets to the build itself.
  build.Targets = Options.ThemeTargets;
  build.Sizes = Options.Sizes;
  build.OutputFolder = *Options.Output;
  build.Theme.Replace = Options.Replace;
  build.Theme.Inherits = Options.Inherits;
  build.Theme.Threads = Options.Threads;
}

// --preview THEME -o FILE.png: one theme, at most one size, no other kind
// of run.
TOptions CheckPreviewOptions(TOptions Options) {
  // Testing Build refuses --build and also the options that create a run, such as -d or --scales.
  // Both To and Inherits count as given when they are not empty.
  if (Options.Theme || Options.List || Options.Check || Options.Install || !Options.To.empty() ||
      !Options.Inherits.empty() || Options.Build)
    throw EUsageError("--preview takes a theme folder, -o, -s, --background, -j and -f only");
  // The checks from here on are what RunXcurconv relies on when it reads Operands[0] and *Output,
  // and when it takes the first of Sizes as the only one.
  if (Options.Operands.size() != 1) throw EUsageError("--preview wants one theme folder");
  if (!Options.Output) throw EUsageError("--preview needs -o FILE.png");
  if (Options.Sizes.size() > 1) throw EUsageError("--preview shows one size (-s SIZE)");
  return Options;
}

// Reads the arguments left to right, then judges them together, so the order of options does not
// matter except where values add up or the last one wins. Wrong usage leaves as EUsageError, and
// the first problem found is the one told. Some of the later checks look at the disk, such as
// whether -o is a folder or which kind of theme SOURCE is, so the answer can depend on more than
// the arguments.
TOptions ParseOptions(const std::vector<std::string>& Args) {
  TOptions options;
  bool operandsOnly = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    // Takes the next argument as the option's value and moves i onto it, so the loop does not see
    // it again. It is taken whatever it looks like: "-o -f" names an output "-f" and does not
    // force anything.
    const auto value = [&](const char* Option) {
      if (i + 1 >= Args.size()) throw EUsageError(std::string(Option) + " needs a value");
      return Args[++i];
    };
    // An empty argument is tested before arg[0] is looked at, and counts as an operand, as does a
    // lone "-". Options match as whole words: a joined value such as "-s24" or "--to=png" ends in
    // the unknown option branch.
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
    } else if (arg == "--to") {
      if (!options.To.empty()) throw EUsageError("--to given twice");
      options.To = value("--to");
    } else if (arg == "--build") {
      // Build may already exist because of an earlier -d or --colors, so it is the file name that
      // tells whether --build itself came before.
      if (options.Build && !options.Build->BuildFile.empty()) throw EUsageError("--build given twice");
      if (!options.Build) options.Build.emplace();
      options.Build->BuildFile = value("--build");
    } else if (arg == "-d" || arg == "--sources") {
      BuildOf(options).Read.SourcesFolder = value("-d");
    } else if (arg == "-n" || arg == "--name") {
      // Checked at once, and shown through Printable, since a refused name may hold control
      // characters.
      const std::string name = value("-n");
      const std::string problem = ThemeNameProblem(name);
      if (!problem.empty()) throw EUsageError("-n: the theme name \"" + Printable(name) + "\" " + problem);
      BuildOf(options).Read.Name = name;
    } else if (arg == "-c" || arg == "--comment") {
      BuildOf(options).Read.Comment = value("-c");
    } else if (arg == "--colors") {
      const std::string list = value("--colors");
      // ParseColorSwaps refuses with EInputRefused, but RunXcurconv catches nothing but
      // EUsageError around the parsing. The exception is therefore translated here, which also
      // makes a bad list a matter of usage (status 2) and not of input (status 1).
      try {
        const std::vector<TColorSwap> colors = ParseColorSwaps(list);
        TBuildRun& build = BuildOf(options);
        // Several --colors add up, in the order given, unlike --colors-from and --scales, where
        // the last one replaces those before.
        build.Read.Colors.insert(build.Read.Colors.end(), colors.begin(), colors.end());
      } catch (const EInputRefused& e) {
        throw EUsageError(std::string("--colors ") + e.what());
      }
    } else if (arg == "--colors-from") {
      const std::string from = value("--colors-from");
      // The last colon is the one tested, so a path may hold colons of its own: "a:b.json:dark"
      // passes. It may be neither the first character (no file) nor the last (no key).
      if (from.rfind(':') == std::string::npos || from.rfind(':') == 0 || from.back() == ':')
        throw EUsageError("--colors-from wants render.json:KEY, not \"" + from + "\"");
      BuildOf(options).ColorsFrom = from;
    } else if (arg == "--scales") {
      BuildOf(options).Scales = ParseScales(value("--scales"));
    } else if (arg == "-j" || arg == "--jobs") {
      options.Threads = ParseThreads(value("-j"));
    } else if (arg == "--inherits") {
      if (!options.Inherits.empty()) throw EUsageError("--inherits given twice");
      options.Inherits = value("--inherits");
      CheckInheritedName(options.Inherits);
    } else if (arg == "--hotspot") {
      ParseHotspot(value("--hotspot"), options.Svg);
    } else if (arg == "--canvas") {
      ParseCanvas(value("--canvas"), options.Svg);
    } else if (arg == "--list") {
      options.List = true;
    } else if (arg == "--preview") {
      options.Preview = true;
    } else if (arg == "--background") {
      if (!options.Background.empty()) throw EUsageError("--background given twice");
      options.Background = value("--background");
      // The value is not kept. The call stands here to have the name judged while the options are
      // read; RunXcurconv asks for the backdrop again when it needs it.
      PreviewBackgroundNamed(options.Background);
    } else if (arg == "--check") {
      options.Check = true;
    } else if (arg == "-s" || arg == "--sizes") {
      // The list is parsed completely before it is added, and a second -s extends the first: "-s
      // 24 -s 32,48" asks for the same sizes as "-s 24,32,48".
      const std::vector<int32_t> sizes = ParseSizes(value("-s"));
      options.Sizes.insert(options.Sizes.end(), sizes.begin(), sizes.end());
    } else {
      throw EUsageError("unknown option " + arg);
    }
  }
  // Ahead of all the checks on combinations, so --help works in an otherwise incomplete command.
  // An unknown option or a missing value still wins, as the loop above has to finish first.
  if (options.Help || options.Version) return options;
  // Stands before the preview and check branches because both return, and --check would otherwise
  // accept a background.
  if (!options.Background.empty() && !options.Preview) throw EUsageError("--background goes with --preview");
  if (options.Preview) return CheckPreviewOptions(options);
  // --check returns here with exactly one operand, which RunXcurconv passes to CheckTheme without
  // a further test. Testing Build also catches options such as -d that create a run without
  // --build.
  if (options.Check) {
    if (options.Operands.size() != 1 || options.Theme || options.List || options.Output || !options.To.empty() ||
        !options.Sizes.empty() || !options.Inherits.empty() || options.Install || options.Replace ||
        options.Build)
      throw EUsageError("--check takes one theme folder and no other option");
    return options;
  }
  // Left until after the loop because --theme or --build may follow --to, and they decide how its
  // value is read: as a list of targets for them, as a single name for plain files. So "--to
  // x,hyprcursor" means something with --theme, while without it the whole text is looked up as
  // one target's name.
  if (!options.To.empty()) {
    if (options.Theme || options.Build)
      options.ThemeTargets = ThemeTargets(options.To, options.Build ? "--build" : "--theme");
    else
      options.Target = &TargetNamed(options.To);
  }
  // Needs Target from the lines above for its test of -s.
  CheckSourceOptions(options);
  // A build returns before the operand checks below, since it takes no operands and would fail
  // with "no file given".
  if (options.Build) {
    CheckBuildOptions(options);
    return options;
  }
  if (options.Theme) {
    if (options.Operands.size() != 2) throw EUsageError("--theme wants a source folder and a destination folder");
    if (options.Output) throw EUsageError("--theme takes no -o: the destination is its second folder");
    // Asked after the operand count is known, because it reads Operands[0]. The loop below does
    // nothing without --to. With it, one target of the source's own kind refuses the whole run: an
    // X theme with --to x,windows is not converted to the windows part alone.
    const std::string kind = ThemeKindOf(options.Operands[0], options.ThemeTargets);
    for (const TTarget* target : options.ThemeTargets)
      if (kind == target->Name)
        throw EUsageError(options.Operands[0] + " is already a theme of --to " + target->Name +
                          "; a theme is converted to the other kinds");
  } else {
    if (options.Operands.empty()) throw EUsageError("no file given");
    // One file name cannot serve several inputs. A target with ExportFiles is let through because
    // it treats -o as a folder, which RunXcurconv makes when it is missing. So "-o out a.cur
    // b.cur" needs out to exist, and the same with --to png does not.
    if (options.Output && options.Operands.size() > 1 && !IsFolder(*options.Output) &&
        (options.Target == nullptr || options.Target->ExportFiles == nullptr))
      throw EUsageError("-o " + *options.Output + " is not a folder, so it takes one input only");
  }
  if (options.BuildOptionGiven) throw EUsageError("-d, -n, -c, --colors, --colors-from and --scales go with --build");
  if (!options.Inherits.empty() && !options.Theme) throw EUsageError("--inherits goes with --theme or --build");
  // Last, when the operands are known to be two. The folders are worked out here and not in
  // RunTheme, so that a refused --install ends as wrong usage before anything is written.
  if (options.Install) {
    options.InstallFolder = InstallFolder(options);
    options.DataFolder = DataIconsFolder();
  }
  return options;
}

// With --install, the theme goes into the user's icons folder, a link to it
// into the XDG one, and the ways to select it are printed.
void RunTheme(const TOptions& Options, std::ostream& Out, TReport& Report) {
  // The second operand is a path, or with --install a bare theme name that CheckThemeName has
  // looked at, which is why it can be joined to the icons folder below.
  const std::string& name = Options.Operands[1];
  const std::string dest = Options.Install ? Options.InstallFolder + "/" + name : name;
  const bool written = ConvertTheme(
      Options.Operands[0], dest,
      TThemeOptions{Options.Replace, Options.Sizes, Options.Inherits, Options.ThemeTargets, Options.Threads}, Report);
  // When ConvertTheme reports that nothing was written, there is no theme to link to or to advise
  // on. The reason has gone to Report, and from there into the exit status.
  if (!Options.Install || !written) return;
  LinkIntoDataFolder(name, Options.InstallFolder, Options.DataFolder, Options.Replace, Report);
  Out << SelectionAdvice(name, Options.InstallFolder) << std::flush;
}

// Where the output of Input goes: -o's file, or Name() in -o's folder, or
// Name() beside Input. Name is asked only when needed: it refuses an input
// whose name gives none.
std::string OutputPath(const std::string& Input, const TOptions& Options, const std::function<std::string()>& Name) {
  // For the input "in/arrow.cur" with a Name of "arrow": -o new gives "new", -o with the existing
  // folder out gives "out/arrow", and no -o gives "in/arrow". The first case must not call Name,
  // since an input without an extension can be converted just because -o names its output.
  if (Options.Output && !IsFolder(*Options.Output)) return *Options.Output;
  if (Options.Output) return *Options.Output + "/" + Name();
  // Keeps a bare file name bare, so that "arrow.cur" is reported as giving "arrow" with no folder
  // in front.
  if (Input.find('/') == std::string::npos) return Name();
  return DirectoryOf(Input) + "/" + Name();
}

// What one input of a batch gives, made by a worker without touching the
// batch or the report; the main thread then prints and adds it in the
// order of the inputs (UseResult), so that a batch prints and writes what
// it would one input after the other.
struct TInputResult {
  // Either Refusal is set and Outputs is empty, or Outputs holds the complete set for the input.
  // UseResult prints Notes in both cases.
  TNotes Notes;                        // printed first
  std::optional<std::string> Refusal;  // after the notes, instead of outputs
  std::vector<TNamedBytes> Outputs;    // Name: the output's path; all or none
  std::string Progress;                // -v's line once the outputs are added
};

// For refusals, so that Outputs and Progress stay empty whatever the caller had already put
// together. Callers pass the notes made so far when these should be shown before the reason, or {}
// when they should not.
TInputResult RefusedResult(TNotes Notes, const std::string& Reason) {
  TInputResult result;
  result.Notes = std::move(Notes);
  result.Refusal = Reason;
  return result;
}

// Converts one cursor or SVG in memory. There are two levels of refusal: when the conversion
// itself fails, the outer catch returns the reason without notes; when the conversion worked and
// the target or the output's name is at fault, the inner catch keeps the notes it made.
TInputResult ConvertOne(const std::string& Input, const TOptions& Options) {
  TNotes notes;
  try {
    // An input the target does not take (one of its own format) is still
    // converted its own way, so that its notes come before the refusal.
    // An SVG is drawn as a cursor of the target asked.
    const bool svg = IsSvgInput(Input);
    TConversion conversion = svg ? ConvertSvgFile(Input, Options.Svg, Options.Sizes, Options.Target, notes)
                                 : ConvertFile(Input, Options.Sizes, notes, Options.Target);
    TInputResult result;
    // Moved out before the inner try, whose catch takes the notes from result. The local notes
    // must not be used after this.
    result.Notes = std::move(notes);
    try {
      // Target may be null, when each input goes its own way. An SVG is left out of the test
      // because the target has already been given to ConvertSvgFile, so it is drawn for that
      // target and has no format to clash with it.
      if (!svg && Options.Target != nullptr && !Options.Target->Takes(conversion.From))
        throw EInputRefused(std::string("is already ") + Options.Target->Phrase + " (--to " + Options.To + ")");
      const std::string output = OutputPath(Input, Options, [&] {
        return svg ? SvgOutputName(BaseName(Input), conversion) : DefaultOutputName(Input, conversion);
      });
      result.Progress = Input + " -> " + output + " (" + std::to_string(conversion.Sizes) + " sizes, " +
                        std::to_string(conversion.Frames) + (conversion.Frames == 1 ? " frame)" : " frames)");
      result.Outputs.push_back(TNamedBytes{output, std::move(conversion.Bytes)});
    } catch (const EInputRefused& e) {
      return RefusedResult(std::move(result.Notes), e.what());
    }
    return result;
  } catch (const EInputRefused& e) {
    return RefusedResult({}, e.what());
  }
}

// A target of several files (--to png: the PNG files and configuration of
// Input): they go into -o's folder (made before the run) or beside Input,
// all of them or none.
TInputResult ExportOne(const std::string& Input, const TOptions& Options) {
  // Requires Target and its ExportFiles to be set, which BuildOrConvert tests before calling.
  TInputResult result;
  try {
    std::vector<TNamedBytes> files = Options.Target->ExportFiles(Input, result.Notes);
    const std::string folder = Options.Output ? *Options.Output : DirectoryOf(Input);
    // Relies on ExportFiles returning at least one file and putting the configuration last: that
    // name is shown and left out of the count. Four PNG files and arrow.cfg make five entries and
    // read "arrow.cfg (4 PNG files)".
    result.Progress =
        Input + " -> " + folder + "/" + files.back().Name + " (" + std::to_string(files.size() - 1) + " PNG files)";
    for (TNamedBytes& file : files)
      result.Outputs.push_back(TNamedBytes{folder + "/" + file.Name, std::move(file.Bytes)});
  } catch (const EInputRefused& e) {
    return RefusedResult({}, e.what());
  }
  return result;
}

// --list: the images of each file, under a "FILE:" line when there are
// several files.
void ListAll(const TOptions& Options, std::ostream& Out, TReport& Report) {
  // Cleared after a heading could have been printed, not after each input. If the first file is
  // refused, the next one still counts as first and the listing does not open with a blank line.
  bool first = true;
  for (const std::string& input : Options.Operands) {
    try {
      TNotes notes;
      // The images are read completely before anything of this file is printed, so a file refused
      // here leaves neither a heading nor half a list on Out.
      const std::vector<TListedImage> images = ListImages(input, notes);
      Report.Notes(input, notes);
      if (Options.Operands.size() > 1) Out << (first ? "" : "\n") << Printable(input) << ":\n";
      first = false;
      for (const TListedImage& image : images) Out << ListingLine(image) << '\n';
      // Flushed after each file, so that the listing and the messages of the next file appear in
      // their true order when both go to the same terminal.
      Out << std::flush;
    } catch (const EInputRefused& e) {
      Report.Refused(input, e.what());
    }
  }
}

// A configuration's output name: its own without the extension, plus .cur
// or .ani for Windows.
std::string ConfigOutputName(const std::string& Input, const char* Extension) {
  // Works on the last dot: "arrow.cfg" gives "arrow" and "a.b.cfg" gives "a.b", each followed by
  // Extension. A name without a dot is refused because, with an empty Extension, the output would
  // be the configuration itself. One whose only dot comes first, such as ".cfg", would leave
  // nothing.
  std::string name = BaseName(Input);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0)
    throw EInputRefused("has no extension to drop for the output's name; name the output with -o");
  return name.substr(0, dot) + Extension;
}

// Builds the cursor a configuration describes as the target builds it (as
// xcursorgen writes it, or a .cur/.ani).
TInputResult BuildOne(const std::string& Input, const std::vector<uint8_t>& Text, const TOptions& Options) {
  // Exceptions of BuildConfig are not caught here: BuildOrConvert turns them into a refusal
  // without notes. Once the cursor is built, a refusal can come from naming the output, and the
  // try below then keeps the notes.
  TNotes notes;
  // Without --to a configuration has no format that could decide the direction, so a default
  // target stands in, unlike in ConvertOne, where Target may stay null.
  const TTarget& target = Options.Target != nullptr ? *Options.Target : DefaultConfigTarget();
  if (target.BuildConfig == nullptr)
    throw EInputRefused("is a configuration, which --to " + Options.To + " does not build");
  TBuiltConfig built = target.BuildConfig(target, Input, Text, Options.Sizes, notes);
  const size_t count = built.Images;
  TInputResult result;
  result.Notes = std::move(notes);
  try {
    const std::string output =
        OutputPath(Input, Options, [&] { return ConfigOutputName(Input, target.ConfigExtension(built.Animated)); });
    result.Progress = Input + " -> " + output + " (" + std::to_string(count) + (count == 1 ? " image)" : " images)");
    result.Outputs.push_back(TNamedBytes{output, std::move(built.Bytes)});
  } catch (const Exception& e) {
    return RefusedResult(std::move(result.Notes), CommandLineText(e));
  }
  return result;
}

// One input of a run without --theme or --list: a configuration is built,
// anything else converted. Runs on a worker.
TInputResult BuildOrConvert(const std::string& Input, const TOptions& Options) {
  // Comes before the look for a configuration, so with such a target every input goes to
  // ExportFiles, configurations included, and that function decides what to do with them.
  if (Options.Target != nullptr && Options.Target->ExportFiles != nullptr) return ExportOne(Input, Options);
  try {
    // An empty text means that Input is no configuration, and ConvertOne then opens the file
    // afresh. The try covers BuildOne as well, whose build errors become this input's refusal;
    // ConvertOne stays outside as it catches its own.
    const std::vector<uint8_t> text = ConfigTextOf(Input);
    if (!text.empty()) return BuildOne(Input, text, Options);
  } catch (const Exception& e) {
    return RefusedResult({}, CommandLineText(e));
  }
  return ConvertOne(Input, Options);
}

// The worker's edge: running out of memory anywhere in an input's work
// refuses that input, as Refusing words it.
TInputResult InputResult(const std::string& Input, const TOptions& Options) {
  // The catch inside ConvertOne and those of its siblings do not cover an allocation that fails.
  // Refusing turns that into EInputRefused, and the catch here makes it a normal result, so one
  // input too large for memory does not end the batch for the others.
  try {
    return Refusing([&] { return BuildOrConvert(Input, Options); });
  } catch (const EInputRefused& e) {
    return RefusedResult({}, e.what());
  }
}

// Prints Result and adds its outputs to the batch (all of them or none), on
// the main thread in the order of the inputs.
void UseResult(const std::string& Input, const TInputResult& Result, TOutputBatch& Outputs, TReport& Report) {
  // Notes go out before the refusal is looked at, so a reader sees what was noticed in a file
  // ahead of why it was turned down.
  Report.Notes(Input, Result.Notes);
  if (Result.Refusal) return Report.Refused(Input, *Result.Refusal);
  // Remembers where this input's outputs begin. If the batch held 5 files and the third of this
  // input's four is refused, two have already been added; DropFrom(5) takes them out again and
  // leaves those of earlier inputs.
  const size_t before = Outputs.Count();
  try {
    for (const TNamedBytes& output : Result.Outputs) Outputs.AddFile(output.Name, output.Bytes, Input);
  } catch (const EInputRefused& e) {
    Outputs.DropFrom(before);
    return Report.Refused(Input, e.what());
  }
  // Printed after all outputs were accepted, so an input that was dropped has no progress line.
  // The files themselves are written later, by Commit.
  Report.Progress(Result.Progress);
}

// The inputs converted by a pool of worker threads, one per core or -j's
// (base/ordered_work.h), their results used in order.
void ConvertAll(const TOptions& Options, TOutputBatch& Outputs, TReport& Report) {
  // The first function runs on the workers and may touch nothing but its own input and the
  // constant options. The second uses Outputs and Report, which have no lock here, and depends on
  // being called for one result at a time. Moving any reporting into the first would break both
  // the order of the messages and this separation.
  const std::vector<std::string>& inputs = Options.Operands;
  ForEachInOrder<TInputResult>(
      inputs.size(), [&](size_t Index) { return InputResult(inputs[Index], Options); },
      [&](size_t Index, TInputResult Result) { UseResult(inputs[Index], Result, Outputs, Report); },
      Options.Threads);
}

}  // namespace

// One raw string, printed as it stands. A closing parenthesis followed directly by a double quote
// would end it early, so the text has to avoid that pair. Limits quoted in it, such as 256
// threads, scales up to 8 or three decimals, are typed by hand and have to be changed together
// with MaxThreads, MaxScale and ParseScales.
std::string HelpText() {
  return R"(Usage: xcurconv [OPTION]... FILE...
  or:  xcurconv [OPTION]... --theme SOURCE DEST
  or:  xcurconv [OPTION]... --theme SOURCE NAME --install
  or:  xcurconv --to LIST [OPTION]... --theme SOURCE DEST
  or:  xcurconv [--to x|windows] [OPTION]... CONFIG...
  or:  xcurconv [--to x|windows] --hotspot X,Y [--canvas N] [OPTION]... SVG...
  or:  xcurconv --to png [OPTION]... FILE... [-o FOLDER]
  or:  xcurconv --list FILE...
  or:  xcurconv [OPTION]... --build FILE.build.toml [-d SOURCES] -o OUTDIR
  or:  xcurconv --preview THEME -o SHEET.png [-s SIZE] [--background B]
  or:  xcurconv --check THEME
Convert Windows cursors (.cur, .ico, animated .ani) to X cursors (Xcursor
files) and back, and build either from xcursorgen configurations. The
direction comes from each file's content, not its name.

  -o PATH        an existing folder receives the outputs; any other PATH is
                 the output file (one input only)
  -s SIZES       also produce these nominal sizes (e.g. 24,32,48,64,96), each
                 scaled from the nearest larger image, or the largest
  -f             replace outputs that exist (never replaced otherwise)
  --theme SOURCE DEST
                 a folder of Windows cursors becomes an Xcursor theme folder
                 (DEST/index.theme, DEST/cursors/NAME, aliases as links); an
                 Xcursor theme (SOURCE/cursors exists) becomes a folder of
                 .cur/.ani files with an install.inf and an uninstall.inf;
                 a hyprcursor theme (SOURCE/manifest.hl or manifest.toml)
                 an Xcursor theme
  --install      with --theme and a Windows folder SOURCE: NAME is a theme
                 name (no '/', no "..", not starting with '.'), and the theme
                 goes to ~/.icons/NAME, where every libXcursor looks, with
                 $XDG_DATA_HOME/icons/NAME (~/.local/share/icons/NAME when
                 XDG_DATA_HOME is unset, empty or relative) made a link to it
                 unless something is there already; then prints how to select
                 it (XCURSOR_THEME, the Xcursor.theme resource for xterm,
                 gsettings, ~/.icons/default) without changing any setting;
                 with an Xcursor theme SOURCE (X to Windows) it is a usage
                 error
  --inherits NAME
                 with --theme or --build: the written theme inherits from NAME
                 (a folder name: no '/', blanks, ',', ';', '\', '"', '%' or
                 control characters). Without it a theme keeps its source's
                 Inherits= (kept in install.inf as XCURSOR_INHERITS), and a
                 Windows folder without one gets Inherits=Adwaita
  --to LIST      with --theme or --build: write the theme as each target of
                 the comma list (x, windows, hyprcursor; e.g. --to
                 x,hyprcursor), every one into DEST but windows, beside
                 others, into DEST-Windows; a theme is never converted to
                 its own kind (a usage error)
  --build FILE   read a clickgen build file ([theme], [config], [cursors]
                 tables) and write its theme from the pictures it names (SVG
                 or PNG, in SOURCES) into OUTDIR/NAME (x, hyprcursor) and
                 OUTDIR/NAME-Windows (windows), each folder whole; --to
                 defaults to the file's [config] platforms (x11, windows),
                 else x; a cursor whose own platforms name one of them is
                 written by that one's targets only (x11: x, hyprcursor).
                 With it:
    -d SOURCES   the pictures' folder (default: the file's [config]
                 bitmaps_dir, else the build file's folder)
    -n NAME, -c COMMENT
                 the theme's name and comment instead of the file's
    --colors MATCH=REPLACE,...
                 colours replaced in each SVG's text before it is rendered
                 (e.g. 00FF00=FFFFFF,#0000FF=#000000)
    --colors-from RENDER.JSON:KEY
                 the colours of variant KEY of a cbmp render.json
    -s SIZES     the X sizes instead of the file's x11_sizes (default 16, 20,
                 22, 24, 28, 32, 40, 48, 56, 64, 72, 80, 88, 96); Windows
                 takes the file's win_sizes (default 32, 48, 64, 96, 128)
    --scales LIST
                 also each size times each scale (e.g. 1,1.25,1.5,2; up to 8,
                 three decimals), rounded half up: 24 at 1.5 gives 36; a
                 Windows ART:CANVAS size scales both. Each image's nominal
                 size is its pixel size
  -j N           N worker threads (1 to 256; default: one per core); what is
                 written is the same whatever N
  --to x|windows build each configuration as an Xcursor file (the default
                 for a configuration) or as a .cur (.ani when a size has
                 several images); other inputs must go that way already
  --to png       write each file's images as PNG files and the xcursorgen
                 configuration naming them (see below)
  --to hyprcursor
                 write each file as a hyprcursor shape NAME.hlc; with
                 --theme, DEST/manifest.hl and DEST/hyprcursors/NAME.hlc
                 beside what DEST holds (an X theme there stays; see below)
  --hotspot X,Y  the hotspot of SVG inputs on their canvas (see below)
  --canvas N     the side of the SVG inputs' canvas, 1 to 32767; without it
                 each SVG's own width
  --list         list each file's images (see below); writes nothing
  --preview THEME
                 write a contact sheet of the theme (see below) to -o's PNG
  --background light|dark|checker
                 with --preview: what the sheet's transparency shows
                 (light when not given)
  --check THEME  check an X theme, a hyprcursor theme or a folder of Windows
                 cursors (see below); writes nothing
  -v             report each output written
  -h, --help     show this help
  -V, --version  show the version

Output names, next to the input unless -o names a folder:
  Windows to X:  the input's name without its .cur, .ani or .ico extension
                 (arrow.cur -> arrow); an input without one is refused
                 (name its output with -o)
  X to Windows:  the input's name plus .cur, or .ani when animated
                 (left_ptr -> left_ptr.cur)

Configurations (xcursorgen(1)), recognised by their content: one image a
line, "SIZE XHOT YHOT FILE [MS]", fields separated by blanks, FILE a PNG
image, or an SVG rendered at SIZE, relative to the configuration's folder
(unless absolute), MS the delay
(50 when left out, as xcursorgen writes it). Blank lines and lines starting
with # are skipped (xcursorgen 1.0.7 itself refuses them). Sizes run from 1
to 32767, hotspots up to the image's width and height, delays up to
2147483647; PNG images from 1 to 1024 pixels a side and 256 MB of pixels in
all; a line with more than five fields is refused. --to x writes the images
in the configuration's order as xcursorgen writes them; --to windows makes
the nominal size with the most images set the steps, as for any Xcursor
file (images above 256 pixels are left out, with a note). The output is the
configuration's name without its extension (arrow.cfg -> arrow), plus .cur
or .ani for Windows, beside it unless -o says otherwise; with several
inputs -o must be an existing folder.

SVG images, recognised by their content, are rendered with librsvg at each
size from the vector, as a still cursor: an Xcursor file with one image per
size (nominal size = image size), or --to windows a .cur. The whole canvas
is scaled to fit SIZE x SIZE, centred, as rsvg-convert -w SIZE -h SIZE
renders a square SVG. The hotspot (--hotspot, required) is given on the
canvas and scaled to each size as floor(HOT * SIZE / CANVAS + 0.5), kept
inside the image. Without -s the sizes are 16, 20, 22, 24, 28, 32, 40, 48,
56, 64, 72, 80, 88, 96 for X and 32, 48, 64, 96, 128 for Windows. The output
is the SVG's name without .svg (plus .cur for Windows). No other file is
read: an <image> or <xi:include> of anything but a data: URL draws nothing.
SVG files above 8 MB and documents librsvg refuses are refused with its
message.

--to png: for each .cur, .ico, .ani or Xcursor FILE, NAME-SIZE-FRAME.png
(SIZE its nominal size, FRAME counting from 1 among the images of that
size) and NAME.cfg naming them in the order of the Xcursor file, so that
"xcursorgen NAME.cfg" run in that folder builds the same images (a Windows
cursor: those its conversion to X gives). NAME is the input's name without
.cur, .ani or .ico, with '/', '\', blanks and control characters made '_'
and a leading '.' made '_'. They go into FOLDER (made when missing), or
beside the input; all of an input's files or none are written.

hyprcursor: a shape NAME.hlc is a zip of meta.hl and one PNG per size and
frame (NAME_SIZE_FRAME.png, square, define_size = SIZE, FILE[, DELAY_MS],
the delay only when animated), or of the SVG frames themselves for a
recipe of SVGs (define_size = 0, resize_algorithm = none); its other names
are define_override lines; hotspot_x and hotspot_y are the shortest
fractions of the side whose round(SIZE x H) gives each size's own hotspot
(the largest size's when the sizes do not agree). Shapes read from outside
hold at most 4096 entries of 16 MiB, 64 MiB in all, names without '/';
SVG shapes are read rendered at 16 to 96 pixels.

--list: one line per image, fields separated by one space:
  SIZE WIDTHxHEIGHT XHOT,YHOT DELAY FRAME KIND
e.g. "32 32x32 4,5 50 1 32-bit". SIZE is the nominal size (a Windows entry's
larger side), DELAY in ms (0 for a still cursor), FRAME counts from 1 (the
.ani frame, or the image's place among those of its size), KIND is 1-bit,
4-bit, 8-bit, 16-bit, 24-bit, 32-bit or PNG for Windows entries and Xcursor
for Xcursor images, PNG or SVG for a hyprcursor shape's (one line per
define_size). An .ani lists its steps in order, each with its frame's
entries. With several files, each file's lines follow a line "FILE:", and
a blank line separates them.

--preview THEME -o SHEET.png: THEME is an Xcursor theme folder, a
hyprcursor theme or a folder of Windows cursors, read as --theme reads it
(an X theme first when a folder holds both). The sheet shows every
Windows role in scheme order (Arrow, Help, AppStarting, ...), six to a row,
each cursor at SIZE pixels (-s SIZE, one size; 32 when not given) with the
role and the cursor's first X name under it. The image shown is the one of
nominal size SIZE, else the largest below it, else the smallest (a note
says which); an animated cursor shows its first frame. The hotspot is
marked by a magenta cross whose arms start two pixels from it, so that the
hotspot pixel and its neighbours stay visible. A role without a cursor shows
a crossed box and "missing"; a cursor that cannot be read is refused (status
1), and its cell shows a crossed box and "unreadable". Cursors that play no
role are not shown (a note lists them). A theme of which nothing can be
shown writes nothing.
--check THEME: one line per finding, "LEVEL: SUBJECT: TEXT", LEVEL ok,
note, warning or fault, SUBJECT a client, a file of THEME (cursors/left_ptr)
or a Windows role; first a line "theme: THEME: KIND", last "summary: N
faults, M warnings". In between: index.theme missing or inheriting from no
theme (warning) or unreadable (fault); per client (cursor-shape-v1: the
shape's name, then its legacy names; GTK: the CSS name, then one legacy
name; Qt: legacy names, the CSS name, libXcursor hashes; Chromium: the CSS
name and one legacy name, the legacy one first for resizes and grabs,
left_ptr alone for the arrow, all-scroll's names for move) the shapes that
resolve (ok), each that falls back to another shape's cursor (warning:
context-menu, zoom-in, zoom-out to the arrow, vertical-text to text,
dnd-ask to copy) and each that fails (fault; a warning when the theme
inherits from another, where libXcursor looks next, and for the shapes of
cursor-shape-v1 version 2); each name of cursors/ by name: a name of
hexadecimal digits that is no 32-digit lower-case hash (fault), a link that
leads nowhere or an entry that is no regular file (fault), a file that does
not read or is no Xcursor file (fault), frames of an animation that last
0 ms (fault: animators loop on the delays; all-zero ones crash some), a
nominal size holding images of another size (warning: GTK 4 shows them
giant); then sizes other cursors have and left_ptr lacks (warning: KDE
offers only left_ptr's). A hyprcursor theme (manifest.hl), which the
compositor alone reads, gets cursor-shape-v1's look-up only (a shape that
fails is a fault: it inherits from none), then each shape: unreadable,
frames of 0 ms, images apart from their define_size, PNG and SVG mixed; a
folder holding both kinds gets both, each after its "theme:" line. A folder
of Windows cursors is checked by its roles (file, no file, unreadable) and
the shapes its X theme would serve. Exit status 1 when a fault was found,
else 0.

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
not regular files, are listed. An X theme links each cursor under every
name of its role and of the cursor-shape-v1 shapes it serves (CSS name,
legacy names, hashes), never hand1 nor a name another cursor has; a cursor
of a build file without a role is written under its X names. The
uninstall.inf beside install.inf removes the files and the scheme's
registry value ("Install" on it). The scheme name in install.inf keeps only
what an INF string and a Windows folder name may hold (no ',', and a '_'
after a device name: PRN.x -> PRN_.x). An install.inf field longer than
64 KiB, as read or once its %key% strings are expanded, refuses the file
naming the line. Values written to index.theme hold no control characters.
A theme conversion that converts nothing writes nothing and is refused.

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

// Runs one command and returns its status: UsageStatus when ParseOptions throws, with nothing
// converted, otherwise SuccessStatus or RefusedStatus. ParseOptions lets at most one of check,
// list, build, preview and theme through, so the order of the branches below decides nothing
// between them; no mode at all means plain files.
int RunXcurconv(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
  TOptions options;
  try {
    options = ParseOptions(Args);
  } catch (const EUsageError& e) {
    // The message may quote an argument as it was typed, so it passes through Printable before it
    // reaches the terminal.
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
  // Returned directly instead of through RefusedCount below, because this status also stands for
  // faults found in a theme that was read without trouble.
  if (options.Check) return CheckTheme(options.Operands[0], Out, report);
  if (options.List) {
    ListAll(options, Out, report);
  } else if (options.Build) {
    RunBuild(*options.Build, report);
  } else if (options.Preview) {
    // Operands[0] and *Output are there because CheckPreviewOptions demanded them. It also held
    // Sizes to one at most, so front() is the size asked for and not a choice among several.
    WritePreview(TPreviewOptions{options.Operands[0], *options.Output,
                                 options.Sizes.empty() ? DefaultPreviewSize : options.Sizes.front(),
                                 options.Background.empty() ? TBackdrop::Light
                                                            : PreviewBackgroundNamed(options.Background),
                                 options.Replace, options.Threads},
                 report);
  } else if (options.Theme) {
    RunTheme(options, Out, report);
  } else {
    // Holds the converted bytes until Commit, so existing files are not touched while inputs are
    // still being worked on.
    TOutputBatch outputs(options.Replace);
    // For a target of several files -o may name a folder that is yet to be made. It is made once,
    // before the workers start; if that fails, the run ends with a single refusal naming the
    // folder instead of one for each input. Without -o the files go beside their input, and no
    // folder is needed.
    if (options.Target != nullptr && options.Target->ExportFiles != nullptr && options.Output) {
      try {
        MakeFolders(*options.Output);
      } catch (const EInputRefused& e) {
        report.Refused(*options.Output, e.what());
        return RefusedStatus;
      }
    }
    ConvertAll(options, outputs, report);
    // Gets the report because writing can fail as well. The count of refusals is read after it for
    // that reason.
    outputs.Commit(report);
  }
  // A single refusal is enough for RefusedStatus, even when the other inputs were converted and
  // written.
  return report.RefusedCount() == 0 ? SuccessStatus : RefusedStatus;
}

}  // namespace tandor::xcur
