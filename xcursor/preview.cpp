/*
 * Draws one cell per cursor role and writes the sheet as a PNG. WritePreview reads the theme, has
 * PreviewCells read the cursors on worker threads, encodes the sheet and commits the output last.
 * A worker's notes and refusal travel inside its TReadCell and reach the report only in the second
 * callback of ForEachInOrder. An unreadable cursor costs just its own cell, while a theme that
 * cannot be read or shows nothing ends the run before any output is added.
 */
#include "xcursor/preview.h"

#include <optional>
#include <utility>

#include "base/ordered_work.h"
#include "base/path_names.h"
#include "document/cursor.h"
#include "document/cursor_names.h"
#include "document/formats/format_table.h"
#include "document/formats/png_codec.h"
#include "document/formats/records.h"
#include "xcursor/input.h"
#include "xcursor/output.h"
#include "xcursor/theme.h"

namespace tandor::xcur {

namespace {

// The second label line of a cell without a picture.
constexpr const char* MissingLabel = "missing";
constexpr const char* UnreadableLabel = "unreadable";

// What a cursor is read as: everything an Xcursor file holds, images up to
// the largest size -s takes (larger ones are left out with a note), so that
// no file can make the sheet absurdly large.
TFormatHolds PreviewHolds() {
  // Holds is copied here, so the limit set below applies to the preview and leaves the shared
  // format row as it is.
  TFormatHolds holds = FormatOf(TFileKind::Xcursor)->Holds;
  holds.LargestSide = MaxEntrySide;
  return holds;
}

// One role's cell, made by a worker from the cursor's file alone.
struct TReadCell {
  TSheetCell Cell;
  TNotes Notes;
  // Set only when the reading failed; Cell is then the marked one and Notes is empty.
  std::optional<std::string> Refusal;
};

// The image of Cursor's first shown frame (the first step's) chosen at Size.
TSheetCell CellOf(const TCursor& Cursor, int32_t Size, std::vector<std::string> Label, TNotes& Notes) {
  // Without steps, frame 0 is tried. The check below covers both a step that names a frame past
  // the end and a cursor without frames.
  const size_t frame = Cursor.Steps.empty() ? 0 : Cursor.Steps.front().Frame;
  if (frame >= Cursor.Frames.size() || Cursor.Frames[frame].Images.empty())
    throw EInputRefused("has no image to show");
  const std::vector<TSizedImage>& images = Cursor.Frames[frame].Images;
  // The candidates keep the order of images, so the index ChooseBySize returns is also the index
  // of the image. With images of 24 and 48 and Size 32, the 24-pixel one is taken and noted.
  std::vector<TSizeCandidate> candidates;
  for (const TSizedImage& image : images) candidates.push_back(TSizeCandidate{image.Nominal, 0});
  const TSizedImage& chosen = images[ChooseBySize(candidates, Size)];
  if (chosen.Nominal != Size)
    Notes.push_back("has no " + std::to_string(Size) + "-pixel image; its " + std::to_string(chosen.Nominal) +
                    "-pixel one is shown");
  return TSheetCell{std::move(Label), chosen.Picture, chosen.HotX, chosen.HotY};
}

TReadCell ReadCell(const TThemeCursor& Cursor, const TRole& Role, int32_t Size) {
  TReadCell read;
  // The fallback needs a role with at least one X name.
  const std::string name = Cursor.Names.empty() ? Role.XNames.front() : Cursor.Names.front();
  try {
    // Notes go straight into read.Notes during the reading, so some may already be there when a
    // refusal is thrown.
    read.Cell = Refusing([&] {
      const TCursor cursor = ReadCursor(*OpenInput(Cursor.Source), Cursor.Source, PreviewHolds(), read.Notes);
      return CellOf(cursor, Size, {Role.RegistryName, name}, read.Notes);
    });
  } catch (const EInputRefused& e) {
    read.Notes.clear();  // a refused reading shows no notes, as a theme's conversion
    read.Refusal = std::string(e.what()) + "; marked " + UnreadableLabel + " on the sheet";
    read.Cell = TSheetCell{{Role.RegistryName, UnreadableLabel}, std::nullopt, 0, 0};
  }
  return read;
}

}  // namespace

TBackdrop PreviewBackgroundNamed(const std::string& Name) {
  if (Name == "light") return TBackdrop::Light;
  if (Name == "dark") return TBackdrop::Dark;
  if (Name == "checker") return TBackdrop::Checkerboard;
  throw EUsageError("--background is light, dark or checker, not \"" + Name + "\"");
}

std::vector<TSheetCell> PreviewCells(const TTheme& Theme, int32_t Size, TReport& Report, size_t Threads) {
  const std::vector<TRole>& roles = Roles();
  // The first cursor listed for a role gets its cell; a later one does not replace it. The
  // pointers lead into Theme.Cursors, which must stay unchanged until the work below is done.
  std::vector<const TThemeCursor*> cursorOf(roles.size(), nullptr);
  for (const TThemeCursor& cursor : Theme.Cursors) {
    // A role of -1 wraps to a huge index here, so the sign is tested before the index is used.
    const auto role = static_cast<size_t>(cursor.Role);
    if (cursor.Role >= 0 && role < roles.size() && cursorOf[role] == nullptr) cursorOf[role] = &cursor;
  }
  std::vector<TSheetCell> cells(roles.size());
  // The first callback runs on the workers and only reads cursorOf and roles; changes to Report
  // and cells belong in the second, which gets the results in role order.
  ForEachInOrder<TReadCell>(
      roles.size(),
      [&](size_t Role) {
        if (cursorOf[Role] == nullptr)
          return TReadCell{TSheetCell{{roles[Role].RegistryName, MissingLabel}, std::nullopt, 0, 0}, {}, {}};
        return ReadCell(*cursorOf[Role], roles[Role], Size);
      },
      [&](size_t Role, TReadCell Read) {
        if (cursorOf[Role] == nullptr) {
          Report.Note(Theme.Folder, "no cursor for role " + RoleText(roles[Role]) + "; marked " + MissingLabel +
                                        " on the sheet");
        } else {
          Report.Notes(cursorOf[Role]->Source, Read.Notes);
          if (Read.Refusal) Report.Refused(cursorOf[Role]->Source, *Read.Refusal);
        }
        cells[Role] = std::move(Read.Cell);
      },
      Threads);
  for (const TThemeCursor& cursor : Theme.Cursors)
    if (cursor.Role < 0) Report.Note(cursor.Source, "plays no role; not shown");
  return cells;
}

bool WritePreview(const TPreviewOptions& Options, TReport& Report) {
  TOutputBatch outputs(Options.Replace);
  bool added = false;
  try {
    const TTheme theme = ReadTheme(Options.Theme, Report);
    const std::vector<TSheetCell> cells = PreviewCells(theme, Options.Size, Report, Options.Threads);
    size_t shown = 0;
    for (const TSheetCell& cell : cells) shown += cell.Picture ? 1 : 0;
    // Caught at the end of this try and reported against the theme folder. The inner try below
    // exists so that a refusal by AddFile names the output file instead.
    if (shown == 0) throw EInputRefused("holds no cursor that can be shown; nothing written");
    TSheetOptions sheet;
    sheet.Size = Options.Size;
    sheet.Background = Options.Background;
    // A folder of Windows cursors without install.inf has no name but its own.
    sheet.Title = (theme.Name.empty() ? BaseNameOf(Options.Theme) : theme.Name) + ", " + std::to_string(Options.Size) + " px";
    const std::vector<uint8_t> png = Refusing([&] { return EncodePng(ContactSheet(cells, sheet)); });
    try {
      outputs.AddFile(Options.Output, png, "");
    } catch (const EInputRefused& e) {
      Report.Refused(Options.Output, e.what());
      return false;
    }
    added = true;
    Report.Progress(Options.Theme + " -> " + Options.Output + " (" + std::to_string(shown) + " of " +
                    std::to_string(cells.size()) + " roles shown)");
  } catch (const EInputRefused& e) {
    Report.Refused(Options.Theme, e.what());
    return false;
  }
  // Unreadable cursors have been counted by now, so only refusals during Commit make the result
  // false. With two such cursors the count is 2 before and, after a clean commit, still 2: the
  // sheet was written.
  const int refusedBefore = Report.RefusedCount();
  outputs.Commit(Report);
  return added && Report.RefusedCount() == refusedBefore;
}

}  // namespace tandor::xcur
