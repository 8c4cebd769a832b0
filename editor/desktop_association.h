// Makes the editor the desktop's application for cursor files: a desktop
// entry in $XDG_DATA_HOME/applications/ (default ~/.local/share/applications/)
// and the default for image/x-win-bitmap in $XDG_CONFIG_HOME/mimeapps.list
// (default ~/.config/), keeping every other line of that file.
#pragma once

#include <string>

#include "editor/mime_apps.h"

namespace tandor {

// The Exec= value running ExePath on one file: the path quoted and escaped
// by the desktop entry rules, then %f.
std::string DesktopExecLine(const std::string& ExePath);

// The text of the desktop entry for ExePath: the installed entry
// (desktop/tandor.desktop) with Exec running ExePath.
std::string DesktopEntryText(const std::string& ExePath);

// Where the two files go; empty when there is no home folder.
std::string DesktopEntryPath();
std::string MimeAppsPath();

// Whether an Exec= line can run ExePath: no control character but those
// the format escapes (newline, tab, carriage return).
bool DesktopEntryCanRun(const std::string& ExePath);

// Writes both files, each replaced whole (see SaveWholeFile). False when either could not be
// written, or ExePath cannot stand in an Exec= line (nothing is written then); never raises.
bool WriteDesktopAssociation(const std::string& ExePath);

}  // namespace tandor
