// The --to table: each target xcurconv writes, the formats of
// document/formats' table that write it, the inputs it takes, how its
// outputs are named and how a configuration is built as it. The target of
// an input without --to is the first row that takes the input's kind (a
// configuration: the first that builds configurations; a theme: the first
// that writes themes read from its kind of folder). A new target is one
// row here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/cursor.h"
#include "document/formats/config_format.h"
#include "document/formats/format_table.h"
#include "document/theme.h"
#include "xcursor/errors.h"

namespace tandor::xcur {

// A configuration built as a target.
struct TBuiltConfig {
  std::vector<uint8_t> Bytes;
  bool Animated = false;
  size_t Images = 0;  // the configuration's
};

struct TTarget {
  const char* Name;    // as --to names it: "x"
  const char* Phrase;  // "an Xcursor file": what an input already of it is
  // The rows of document/formats' table that write a still and an animated
  // cursor (the same for a format that holds both); with ExportFiles, the
  // format whose files it writes.
  TFileKind StillKind;
  TFileKind AnimatedKind;
  // True when an input of Kind is converted to this target.
  bool (*Takes)(TFileKind Kind);
  // The output's name for an input named Name (without its folder);
  // EInputRefused when it gives none.
  std::string (*OutputName)(const std::string& Name, bool Animated);
  // The extension a configuration's output name gets instead of its own.
  const char* (*ConfigExtension)(bool Animated);
  // The configuration Path with its Text built as this target (Self), Sizes
  // the nominal sizes -s asks for; null when configurations are not built so.
  TBuiltConfig (*BuildConfig)(const TTarget& Self, const std::string& Path, const std::vector<uint8_t>& Text,
                              const std::vector<int32_t>& Sizes, TNotes& Notes);
  // Several files for each input (all of them or none), instead of one
  // converted file; null for one file.
  std::vector<TNamedBytes> (*ExportFiles)(const std::string& Path, TNotes& Notes);
  bool TakesSizes;  // -s
  // --theme without --to: the kinds of theme folder ("x", "windows",
  // "hyprcursor", separated by blanks) whose themes are written as this
  // target, null for none. The theme writer (document/formats'
  // windows_theme.h, x_theme.h, hypr_theme.h), which writes a theme of any
  // other kind (--to); null when themes are not written so.
  const char* ThemeFrom;
  TThemeWriter WriteTheme;
  // What reading an input fits the cursor to: what the target's formats hold.
  const TFormatHolds& Holds() const;
  // Writes Cursor (used up) by the row of its kind, still or animated.
  std::vector<uint8_t> Write(TCursor Cursor, TNotes& Notes) const;
};

const std::vector<TTarget>& TargetTable();
// The row --to Name names; EUsageError naming the targets otherwise.
const TTarget& TargetNamed(const std::string& Name);
// The rows a --to list ("x,windows") names for a theme (Option: "--theme"
// or "--build", for the message), in its order, each once; EUsageError
// naming the targets that write themes when an item is none of them.
std::vector<const TTarget*> ThemeTargets(const std::string& List, const std::string& Option);
// The target of an input of Kind without --to; null when no row takes it.
const TTarget* DefaultTarget(TFileKind Kind);
// The target of a configuration without --to.
const TTarget& DefaultConfigTarget();
// The target a theme read from a folder of ThemeKind ("x", "windows",
// "hyprcursor") is written as without --to; null when no row writes one.
const TTarget* DefaultThemeTarget(const std::string& ThemeKind);

// True for the two Windows kinds of document/formats' table (a cursor or
// icon, an animated cursor).
bool IsWindowsKind(TFileKind Kind);
// True for the kinds xcurconv reads: the Windows kinds and Xcursor.
bool IsCursorFileKind(TFileKind Kind);

// File name extensions of the Windows kinds.
const char* WindowsExtension(bool Animated);

// The whole configuration file Path when its content is one (not a cursor
// file, at most MaxConfigBytes, LooksLikeConfig); empty otherwise.
// EInputRefused when it cannot be read.
std::vector<uint8_t> ConfigTextOf(const std::string& Path);

// Longest NAME taken from an input's name, so that "NAME-SIZE-FRAME.png"
// stays far below the 255 bytes a file name may have.
constexpr size_t MaxExportNameBytes = 200;

// NAME for the input Path: its file name without a .cur, .ani or .ico
// extension (any case), every '/', '\', blank and control character
// (C0 and DEL) made '_', a leading '.' made '_', cut to MaxExportNameBytes;
// "cursor" when nothing is left.
std::string ExportName(const std::string& Path);

// The images of the .cur, .ico, .ani or Xcursor file Path as PNG files
// and the configuration naming them (ConfigFilesOf) in the order of the
// Xcursor file: an Xcursor file's own, a Windows cursor's those its
// conversion to X gives. EInputRefused when Path cannot be read or holds an
// image above MaxConfigSide.
std::vector<TNamedBytes> ExportConfig(const std::string& Path, const std::string& Name, TNotes& Notes);

}  // namespace tandor::xcur
