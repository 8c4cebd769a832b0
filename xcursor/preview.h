// xcurconv --preview: a theme's contact sheet (render/contact_sheet.h) as a
// PNG file, one cell per role of the role table in role order, each
// cursor's image of the size asked (its first frame when animated).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ordered_work.h"
#include "render/contact_sheet.h"
#include "render/display_colors.h"
#include "xcursor/report.h"

namespace tandor::xcur {

// 32 pixels: the size every Windows cursor has and nearly every X theme.
constexpr int32_t DefaultPreviewSize = 32;

struct TPreviewOptions {
  std::string Theme;   // the theme folder
  std::string Output;  // the PNG file written
  int32_t Size = DefaultPreviewSize;
  TBackdrop Background = TBackdrop::Light;
  bool Replace = false;  // -f: an existing Output may be replaced
  size_t Threads = WorkerThreadCount();  // -j: the cursors are read on these
};

// The background --background names: light, dark or checker; EUsageError
// otherwise.
TBackdrop PreviewBackgroundNamed(const std::string& Name);

// The cells of Theme's sheet at Size, one per role: its cursor's image
// whose nominal size is Size, else the one ChooseBySize takes (the largest
// below, else the smallest; a note says which), labelled with the role's
// registry name and the cursor's first X name. A role without a cursor is
// noted and its cell marked "missing"; a cursor that cannot be read is
// refused in Report and its cell marked "unreadable". The cursors are read
// on Threads workers; the cells and the report are the same whatever their
// number.
std::vector<TSheetCell> PreviewCells(const TTheme& Theme, int32_t Size, TReport& Report,
                                     size_t Threads = WorkerThreadCount());

// Reads the theme (an Xcursor theme folder, a hyprcursor theme or a folder
// of Windows cursors, as --theme reads them) and writes its sheet to Options.Output, whole or
// not at all. Refused in Report when the theme cannot be read, when no
// cursor of it can be shown (nothing is written then) or when the file
// cannot be written. True when the sheet was written.
bool WritePreview(const TPreviewOptions& Options, TReport& Report);

}  // namespace tandor::xcur
