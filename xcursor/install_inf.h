// The install.inf of a Windows cursor scheme (INF AddReg directive,
// learn.microsoft.com "INF AddReg Directive"): which file plays which role.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandor::xcur {

struct TScheme {
  std::string Name;  // the scheme's name; may be empty
  // One file name (no folder) per role of Roles(), empty when unset.
  std::vector<std::string> Files;
};

// Reads an install.inf: UTF-16LE when it starts with its byte-order mark,
// else 8-bit text (a UTF-8 mark is skipped). [Strings] keys are matched in
// any case, quotes stripped, and %key% expanded (repeatedly; %10% and
// unknown keys stay). The roles come from a value under "Control
// Panel\Cursors\Schemes" (comma-separated paths in scheme order), else from
// lines under "Control Panel\Cursors" whose value name is a role. A scheme
// with no role set has every Files entry empty.
TScheme ReadInstallInf(const std::vector<uint8_t>& Bytes);

// Name as an INF string and a Windows folder name may hold it: valid UTF-8
// (a broken sequence becomes U+FFFD), without quotes, '%', ';', path
// separators, '<>:|?*' or control characters, no "..", no leading blank or
// trailing dot or blank, at most 64 characters, no device name (CON, ...);
// "Cursors" when nothing is left. Reading the install.inf back gives it.
std::string InfSchemeName(const std::string& Name);

// The install.inf of Scheme: copies the files into %10%\Cursors\NAME and
// registers the scheme under InfSchemeName(Scheme.Name), with the conventional [Strings] keys. 8-bit text
// with CR LF line ends; UTF-16LE with its mark when any name is not ASCII.
std::vector<uint8_t> WriteInstallInf(const TScheme& Scheme);

}  // namespace tandor::xcur
