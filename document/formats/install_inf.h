// The install.inf of a Windows cursor scheme (INF AddReg directive,
// learn.microsoft.com "INF AddReg Directive"): which file plays which role.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandor {

// Longest field of an install.inf line, as read and once its %key%
// strings are expanded: far above any real scheme, far below what strings
// that repeat each other would make of a 1 MiB file.
constexpr size_t MaxInfFieldBytes = 65536;

struct TScheme {
  std::string Name;  // the scheme's name; may be empty
  // One file name (no folder) per role of Roles(), empty when unset.
  std::vector<std::string> Files;
  // The Inherits= list of the X theme the scheme came from or goes to
  // ([Strings] key XCURSOR_INHERITS, which Windows ignores), as read.
  std::string Inherits;
};

// Reads an install.inf: UTF-16LE when it starts with its byte-order mark,
// else 8-bit text (a UTF-8 mark is skipped). [Strings] keys are matched in
// any case, quotes stripped, and %key% expanded (repeatedly; %10% and
// unknown keys stay). The roles come from a value under "Control
// Panel\Cursors\Schemes" (comma-separated paths in scheme order), else from
// lines under "Control Panel\Cursors" whose value name is a role. A scheme
// with no role set has every Files entry empty. EInputRefused naming the
// line when a field passes MaxInfFieldBytes, as read or while expanded (the
// expansion stops there), or when the file's expansions together pass a
// few megabytes.
TScheme ReadInstallInf(const std::vector<uint8_t>& Bytes);

// Name as an INF string and a Windows folder name may hold it: valid UTF-8
// (a broken sequence becomes U+FFFD), without quotes, '%', ';', ',', path
// separators, '<>:|?*' or control characters, no "..", no leading blank or
// trailing dot or blank, at most 64 characters, no device name (a '_'
// follows one: "PRN.x" gives "PRN_.x"); "Cursors" when nothing is left.
// Reading the install.inf back gives it, and cleaning it again too.
std::string InfSchemeName(const std::string& Name);

// Name is a name Windows takes for a device whatever the folder: CON, PRN,
// AUX, NUL, COM0-9, LPT0-9 (and COM or LPT with a superscript 1, 2 or 3), in
// any case, alone or before an extension or blanks ("nul.txt", "Com1 .x").
bool IsWindowsDeviceName(const std::string& Name);

// The install.inf of Scheme: copies the files into %10%\Cursors\NAME and
// registers the scheme under InfSchemeName(Scheme.Name), with the
// conventional [Strings] keys, and XCURSOR_INHERITS for the names of
// Scheme.Inherits that may stand there (InheritedThemes). 8-bit text with
// CR LF line ends; UTF-16LE with its mark when any name is not ASCII.
std::vector<uint8_t> WriteInstallInf(const TScheme& Scheme);

// The uninstall.inf beside Scheme's install.inf: its DefaultInstall (what
// "Install" on the file runs) deletes the files install.inf copied
// (DelFiles) and the scheme's value under Control Panel\Cursors\Schemes
// (DelReg). The same name, text form and encoding as WriteInstallInf.
std::vector<uint8_t> WriteUninstallInf(const TScheme& Scheme);

}  // namespace tandor
