// The converter's messages. Refusals go to standard output, one line each.
#pragma once

namespace bmpico {

constexpr const char* ExpectedBitmapOrIconMessage = "Expected a 32x32 Bitmap or an Icon";
constexpr const char* NotWindowsBitmapMessage = "not a Windows bitmap file";
constexpr const char* NotBitmap32x32x16Message = "not a 32x32x16 colors Windows bitmap";
constexpr const char* NotIcon32x32x16Message = "not a 32x32x16 colors icon";
constexpr const char* UsageMessage = "usage: bmpico FILE";

// --help and --version answer on standard output. A file named like one of
// them is reached as ./--help.
constexpr const char* HelpOption = "--help";
constexpr const char* VersionOption = "--version";
constexpr const char* HelpText =
    "usage: bmpico FILE\n"
    "Converts a 630-byte 32x32 16-colour Windows bitmap into a 766-byte icon,\n"
    "or such an icon into a bitmap; the file's size alone chooses. The output\n"
    "goes next to FILE, its extension replaced by .ico or .bmp.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "A file named like an option is reached as ./--help.\n"
    "Exit status: 0 converted, 1 refused (the reason on standard output),\n"
    "2 wrong usage, 217 a file operation failed (the error on standard error).";

}  // namespace bmpico
