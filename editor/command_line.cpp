/*
 * Turns the program's arguments into a TEditorOptions and supplies the texts for --help and
 * --version. ParseEditorArguments makes one pass over the arguments, collecting file names and
 * noting which shape options were given, and only then checks that the combination makes sense, so
 * options may come in any order. Faults it finds are thrown as EUsageError with a message for the
 * user. File names are judged by their text alone; whether a file exists is left to the caller.
 */
#include "editor/command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "document/animation_document.h"
#include "document/operations/entry_sizes.h"
#include "document/reading.h"

#include "project_version.h"

namespace tandor {
namespace {

// A whole decimal number from Low to High, or EUsageError naming Option.
int32_t NumberIn(const std::string& Option, const std::string& Text, int32_t Low, int32_t High) {
  const std::string fault = Option + " needs a whole number from " + std::to_string(Low) + " to " +
                            std::to_string(High) + ", not \"" + Text + "\"";
  // Checking for digits first matters because strtoull would accept leading spaces and signs, and
  // would wrap "-1" round to a huge value. Leading zeros are fine: "032" is 32, as the base is
  // fixed at 10.
  if (Text.empty() || Text.find_first_not_of("0123456789") != std::string::npos) throw EUsageError(fault);
  // strtoull sets errno on overflow but does not clear it on success, so an older ERANGE would
  // otherwise be taken for a fault in this number.
  errno = 0;
  const unsigned long long value = std::strtoull(Text.c_str(), nullptr, 10);
  // Low and High must not be negative, as the comparison is unsigned. High fits int32_t, so the
  // cast after this check loses nothing.
  if (errno == ERANGE || value < static_cast<unsigned long long>(Low) || value > static_cast<unsigned long long>(High))
    throw EUsageError(fault);
  return static_cast<int32_t>(value);
}

// A lone "-" and an empty argument are not options; they go into the list of files.
bool IsOption(const std::string& Arg) { return Arg.size() > 1 && Arg[0] == '-'; }

}  // namespace

// A name needs something before the extension: "a.ANI" passes, while ".ani" alone does not.
bool IsAniName(const std::string& FileName) {
  constexpr size_t ExtensionLength = 4;
  if (FileName.size() <= ExtensionLength) return false;
  std::string extension = FileName.substr(FileName.size() - ExtensionLength);
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char may hold in non-ASCII names.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".ani";
}

TEditorOptions ParseEditorArguments(const std::vector<std::string>& Args) {
  TEditorOptions options;
  bool sizeGiven = false;
  bool bitsGiven = false;
  bool framesGiven = false;
  bool optionsEnded = false;
  std::vector<std::string> files;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    if (optionsEnded || !IsOption(arg)) {
      files.push_back(arg);
      continue;
    }
    // The value of an option that takes one.
    auto value = [&]() -> const std::string& {
      // Takes the next argument whatever it looks like, so "--new --size" makes "--size" the file
      // name. It moves i on, so the loop does not read the value again; arg stays bound to the
      // option itself, and later messages still name it.
      if (i + 1 >= Args.size()) throw EUsageError(arg + " needs a value");
      return Args[++i];
    };
    if (arg == "--") {
      // From here on each argument is a file name, so "-- -x.cur" opens a file whose name starts
      // with a dash.
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      // Help and version end the parsing at once: arguments after them are not looked at, and the
      // checks after the loop are skipped.
      options.Action = TEditorOptions::TAction::Help;
      return options;
    } else if (arg == "--version") {
      options.Action = TEditorOptions::TAction::Version;
      return options;
    } else if (arg == "--new") {
      options.Action = TEditorOptions::TAction::New;
      // The name joins the same list as plain arguments, so a second --new or a stray file name is
      // caught by the count after the loop.
      files.push_back(value());
    } else if (arg == "--size") {
      // One side, or a list of them: the cursor gets an entry of each.
      const std::string& sides = value();
      if (sides.find(',') == std::string::npos) {
        options.Sides = {NumberIn(arg, sides, 1, MaxEntrySide)};
      } else {
        try {
          options.Sides = ParseSideList(sides);
        } catch (const EInputRefused& Error) {
          // Rethrown as EUsageError, so that a bad list reaches the caller as the same kind of
          // fault as a bad single number.
          throw EUsageError("--size: " + std::string(Error.what()));
        }
      }
      // Keeps Size equal to the first of Sides, as TEditorOptions promises.
      options.Size = options.Sides.front();
      sizeGiven = true;
    } else if (arg == "--frames") {
      options.Frames = static_cast<size_t>(NumberIn(arg, value(), 1, static_cast<int32_t>(MaxNewAnimationFrames)));
      framesGiven = true;
    } else if (arg == "--bits") {
      const int32_t bits = NumberIn(arg, value(), 1, 32);
      // The range check before lets other numbers through: 16 passes it and is refused here.
      if (bits != 1 && bits != 4 && bits != 8 && bits != 32)
        throw EUsageError("--bits needs 1, 4, 8 or 32, not \"" + std::to_string(bits) + "\"");
      options.BitCount = static_cast<uint16_t>(bits);
      bitsGiven = true;
    } else {
      throw EUsageError("unknown option " + arg + " (see --help)");
    }
  }
  // The flags are needed because an explicit "--size 32" leaves the same values as the default.
  // Testing after the loop lets --size stand before --new.
  if (options.Action != TEditorOptions::TAction::New && (sizeGiven || bitsGiven || framesGiven))
    throw EUsageError("--size, --bits and --frames go with --new");
  // A file to open is the first argument, the others are ignored as they
  // always were; a new cursor takes exactly one name.
  if (options.Action == TEditorOptions::TAction::New && files.size() > 1)
    throw EUsageError("--new makes one file, not " + std::to_string(files.size()));
  if (options.Action == TEditorOptions::TAction::New) {
    // The list cannot be empty here, since --new put its value into it; only an empty name is left
    // to refuse.
    if (files.front().empty()) throw EUsageError("--new needs a file name");
  } else if (files.empty() || files.front().empty()) {
    return options;  // an empty name is no file, as no argument
  } else {
    options.Action = TEditorOptions::TAction::Open;
  }
  options.FileName = files.front();
  if (options.Action == TEditorOptions::TAction::New) {
    // The extension alone decides between cursor and animation. It can be judged only now, as
    // --frames or --size may have come before the name.
    options.Animation = IsAniName(options.FileName);
    if (framesGiven && !options.Animation) throw EUsageError("--frames goes with --new FILE.ani");
    if (options.Animation && (sizeGiven || bitsGiven))
      throw EUsageError("--size and --bits go with a new .cur; a new .ani's frames are 32 x 32, 32-bit");
  }
  return options;
}

// The limits and defaults in this text are written out by hand, while the parser takes its own
// from MaxEntrySide, MaxNewAnimationFrames and TEditorOptions. A change to one of those, or to a
// menu key, has to be repeated here.
std::string EditorUsage() {
  return "Usage: tandor [FILE.cur|FILE.ico|FILE.ani]\n"
         "       tandor --new FILE.cur [--size N[,N...]] [--bits B]\n"
         "       tandor --new FILE.ani [--frames N]\n"
         "Edit a Windows cursor (or icon) file or an animated cursor in a window.\n"
         "Without FILE the Open dialog asks for one (cancelled: the program ends,\n"
         "status 0).\n"
         "\n"
         "  --new FILE   start a blank cursor (or animated cursor, FILE.ani),\n"
         "               written to FILE on the first save; FILE must not exist yet\n"
         "  --size N     its width and height, 1 to 256 pixels (default 32); a list\n"
         "               such as 24,32,48,64,96 makes one entry of each size\n"
         "  --bits B     its bits per pixel: 1, 4, 8 or 32 (default 4)\n"
         "  --frames N   the new animation's frames, 1 to 1024 (default 1), each\n"
         "               32 x 32, 32-bit, shown for 100 ms\n"
         "  --help       show this help and exit\n"
         "  --version    show the version and exit\n"
         "\n"
         "Menus and keys:\n"
         "  File   New... Ctrl+N (size, bits and frames: more than one frame makes\n"
         "         an animated cursor), Open... Ctrl+O, Save Ctrl+S, Save As...\n"
         "         Ctrl+Shift+S (.cur or .ico by the name or the filter, or .ani: a\n"
         "         cursor becomes an animated cursor of one frame; an animated cursor\n"
         "         stays .ani), Import PNG... Ctrl+I, Export PNG... Ctrl+E, Close\n"
         "         Ctrl+W (then Open...), Quit Ctrl+Q\n"
         "  Edit   Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo\n"
         "  Image  Previous / next entry Page Up / Page Down; Add size... Insert (a\n"
         "         standard or other side, scaled from the nearest larger entry or\n"
         "         blank), Remove entry Ctrl+Delete, Move entry earlier / later\n"
         "         Ctrl+Page Up / Ctrl+Page Down, Convert entry... Ctrl+K (32-bit\n"
         "         with alpha, PNG, palette of 1, 4 or 8 bits). Animated cursors:\n"
         "         Previous / next frame , / ., Add frame (a copy) Ctrl+Shift+Insert,\n"
         "         Remove frame Ctrl+Shift+Delete, Move frame earlier / later\n"
         "         Ctrl+Shift+Page Up / Page Down, Step time... Ctrl+T, Title and\n"
         "         artist... Ctrl+Shift+T, Play Space (again: stop)\n"
         "  Edit   Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo; Cut Ctrl+X, Copy Ctrl+C,\n"
         "         Paste Ctrl+V (image/png on the X clipboard), Delete, Select All\n"
         "         Ctrl+A, Select None Escape\n"
         "  Image  Previous / next entry Page Up / Page Down; Flip horizontally,\n"
         "         Flip vertically, Rotate 90 degrees left / right, Shift by one\n"
         "         pixel Ctrl+Left / Right / Up / Down\n"
         "  Tools  Pencil B, Eraser E, Eyedropper I, Fill F, Line L, Rectangle R,\n"
         "         Ellipse O (Shift: filled), Select M; Colour... C (#RRGGBBAA)\n"
         "  View   Zoom in + (or =), Zoom out -, Show grid G; olive, light, dark or\n"
         "         checkerboard background; the status line shows the pixel under\n"
         "         the pointer, its #RRGGBBAA colour, the hotspot, size and bits\n"
         "  Help   Keys F1, About\n"
         "Over the magnified view the wheel scrolls (Shift+wheel sideways) and\n"
         "Ctrl+wheel zooms around the pointer. Dialogs: Enter accepts, Escape\n"
         "cancels. The window may be resized: the magnified view follows.\n"
         "An animated cursor shows a strip of its frames under the view (a click\n"
         "picks one) with each step's frame and time in ms; each frame is edited\n"
         "as a cursor. Saving rewrites only the chunks that changed. Holding a\n"
         "button on the actual-size picture shows the frames as the pointer.\n";
}

// Starting from a std::string makes + a concatenation; no newline is added, unlike in the usage
// text.
std::string EditorVersion() { return std::string("tandor ") + ProjectVersion; }

}  // namespace tandor
