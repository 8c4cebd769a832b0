// Whole themes: a folder of Windows cursors (with or without install.inf)
// to an Xcursor theme folder (index.theme, cursors/NAME, aliases as
// relative links), and back. The theme is read into the document's theme
// model (document/theme.h) by the reader of the source's kind and written
// by the writer of the target's (document/formats/windows_theme.h,
// x_theme.h); xcurconv converts each cursor and puts the outputs in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ordered_work.h"
#include "document/theme.h"
#include "xcursor/report.h"

namespace tandor::xcur {

struct TTarget;

struct TThemeOptions {
  bool Replace = false;
  std::vector<int32_t> Sizes;
  // The themes the written theme inherits from (--inherits); "" keeps the
  // source's (index.theme's Inherits=, install.inf's XCURSOR_INHERITS), or
  // for a Windows folder without one, DefaultInheritedTheme.
  std::string Inherits;
  // --to's targets, in the order given; empty: the source kind's default
  // target (DefaultThemeTarget).
  std::vector<const TTarget*> Targets;
  size_t Threads = WorkerThreadCount();  // -j: the cursors converted at once
};

// What a Windows theme's folder is called beside the others of a theme
// written to several targets: DEST-Windows.
constexpr const char* WindowsFolderSuffix = "-Windows";

// A target of a theme and the folder it writes the theme into.
struct TThemeDestination {
  const TTarget* Target;
  std::string Folder;
};

// The family a target's theme writer writes its cursors in.
TCursorFamily FamilyOf(const TTarget& Target);

// An Xcursor theme folder: one with a cursors/ folder.
bool IsXcursorTheme(const std::string& Source);

// The theme of the folder Source, read by the reader of its kind (the
// kinds --theme tells apart). EInputRefused when Source is not a folder or
// cannot be read as one.
TTheme ReadTheme(const std::string& Source, IThemeReport& Report);

// The folders Targets write a theme into: Dest, but Windows's own folder
// WindowsDest for the windows target.
std::vector<TThemeDestination> ThemeDestinations(const std::vector<const TTarget*>& Targets, const std::string& Dest,
                                                 const std::string& WindowsDest);

// Theme, read from a folder of SourceKind ("x", "windows"; "" for none:
// a build file), written by each destination's target into its folder.
// Each folder is one batch put in place whole (TOutputBatch::
// WriteAsOneFolder), created when missing. A target that writes nothing is
// refused under the theme's folder. True when every target wrote the theme
// and every output took its name.
bool WriteThemeTo(const TTheme& Theme, const std::string& SourceKind, const std::vector<TThemeDestination>& Destinations,
                  const TThemeOptions& Options, TReport& Report);

// Source has a cursors/ folder: an Xcursor theme, written to Dest as .cur
// and .ani files named after the roles (Arrow.cur, Wait.ani, ...) with an
// install.inf and an uninstall.inf. Otherwise a Windows folder, written to
// Dest as an Xcursor theme. With Options.Targets, the theme is written by
// each of them instead: into Dest, but the windows target into
// Dest-Windows when there are others; a target of the source's own kind is
// refused (EUsageError), as converting a theme to its own kind would only
// copy it. Dest is created when missing. Roles without a file are listed
// in Report, never invented; each refused file too. True when the theme
// was written: something converted and every output took its name.
bool ConvertTheme(const std::string& Source, const std::string& Dest, const TThemeOptions& Options, TReport& Report);

// The kind of theme folder Folder is ("x", "hyprcursor", "windows"): the
// first of the sources that recognises it, but a kind Targets write when
// another is there too (an X and a hyprcursor theme side by side).
std::string ThemeKindOf(const std::string& Folder, const std::vector<const TTarget*>& Targets = {});

}  // namespace tandor::xcur
