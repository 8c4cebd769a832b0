// The File menu: new (a cursor or an animated cursor), open, save as (.cur,
// .ico or, for a cursor, a one-frame .ani), PNG import and export, close;
// every replacement of the document asks the close question first.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "base/errors.h"
#include "base/file_io.h"
#include "base/streams.h"
#include "base/printable.h"
#include "document/commands.h"
#include "document/picture.h"
#include "document/formats/png_codec.h"
#include "editor/command_line.h"
#include "editor/animation_view.h"
#include "editor/form1.h"
#include "editor/open_file.h"
#include "editor/new_cursor.h"

namespace tandor {

namespace {

// Cursor documents: the filter's position gives the file type of a name
// without its extension.
const std::vector<TFileFilter> DocumentFilters = {{"Cursor files", "*.cur"}, {"Icon files", "*.ico"}};
constexpr int CursorFilter = 0;
constexpr int IconFilter = 1;
// Save As… of a cursor document offers an animated cursor too.
const std::vector<TFileFilter> SaveAsFilters = {DocumentFilters[CursorFilter], DocumentFilters[IconFilter],
                                                AniFileFilter};
constexpr int AniFilter = 2;
// Open… shows every kind tandor opens at once, then each kind alone.
// X cursors have no extension of their own: the last filter shows them.
const std::vector<TFileFilter> OpenFilters = {{"Cursors, icons and animated cursors", "*.{cur,ico,ani}"},
                                              DocumentFilters[CursorFilter],
                                              DocumentFilters[IconFilter],
                                              AniFileFilter,
                                              XcursorFileFilter};
const std::vector<TFileFilter> PngFilters = {{"PNG images", "*.png"}};

// Save As… of a name the document cannot be saved under.
class ESaveAsRefused : public Exception {
public:
  using Exception::Exception;
};

// The bit counts a new document may have, as offered in New….
constexpr uint16_t NewBitCounts[] = {1, 4, 8, 32};

// A PNG file larger than this is refused before it is read: an entry of at
// most 256 x 256 pixels is far smaller, even stored without compression.
constexpr size_t MaxPngFileBytes = size_t{16} << 20;

// The lower-case extension of a file name's last part ("" when none).
std::string ExtensionOf(const std::string& FileName) {
  const std::string base = BaseNameOf(FileName);
  const size_t dot = base.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::string();
  std::string extension = base.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// The file dialog of PNG import and export.
TFileDialog PngDialog(TFileDialog::TKind Kind, const char* Title) {
  TFileDialog dialog;
  dialog.Kind = Kind;
  dialog.Title = Title;
  dialog.Filters = PngFilters;
  return dialog;
}

}  // namespace

bool TForm1::AskOpenFileName(std::string& FileName) {
  TFileDialog dialog;
  dialog.Kind = TFileDialog::TKind::Open;
  dialog.Title = "Open";
  dialog.Filters = OpenFilters;
  if (!Application().FileDialog(dialog)) return false;
  FileName = dialog.FileName;
  return true;
}

bool TForm1::OpenFromDialogUntilLoaded() {
  // A file that cannot be read is reported and the dialog comes again.
  for (;;) {
    std::string name;
    if (!AskOpenFileName(name)) return false;
    try {
      OpenFile(name);
      return true;
    } catch (const std::exception& Error) {
      Application().ShowException(Error);
    }
  }
}

void TForm1::OpenFile(const std::string& FileName) {
  OfferSaveCopies(FileName);
  // Looked at before reading, so that a change while it is read shows too.
  const TFileIdentity onDisk = FileIdentityOf(FileName);
  TOpenedFile opened = ReadDocumentFile(FileName);
  if (opened.Animation)
    ReplaceAnimation(std::move(opened.Animation), FileName, false);
  else
    ReplaceDocument(std::move(opened.Cursor), FileName, false);
  FDocument.SetOnDisk(onDisk);
  ReportRepairs(FileName, opened.Repairs);
  ReportNotes(FileName, opened.Notes);
}

void TForm1::ReplaceDocument(std::unique_ptr<TCursorData> Document, const std::string& FileName, bool IsNew) {
  EndStroke();
  if (FPreviewCursor != nullptr) ActualSizeMouseUp(ActualSize, TMouseButton::mbLeft, 0, 0, 0);
  FDocument.OpenCursor(std::move(Document), FileName, IsNew);
  FDocument.Show();
}

void TForm1::EndPreview() {
  if (FPreviewCursor != nullptr || FAnimationView->LivePointerShown())
    ActualSizeMouseUp(ActualSize, TMouseButton::mbLeft, 0, 0, 0);
}

void TForm1::ReplaceAnimation(std::unique_ptr<TAnimation> Animation, const std::string& FileName, bool IsNew) {
  EndStroke();
  EndPreview();
  FDocument.OpenAnimation(std::move(Animation), FileName, IsNew);
  FDocument.Show();
}

void TForm1::NewFromDialog() {
  EndStroke();
  if (!CloseQuery()) return;
  std::vector<std::string> bits;
  int chosen = 0;
  for (size_t i = 0; i < std::size(NewBitCounts); ++i) {
    bits.push_back(std::to_string(NewBitCounts[i]));
    if (NewBitCounts[i] == TEditorOptions::DefaultBitCount) chosen = static_cast<int>(i);
  }
  std::vector<TDialogField> fields = {TDialogField::Integer("Size", TEditorOptions::DefaultSize, 1, MaxEntrySide),
                                      TDialogField::Choice("Bits per pixel", bits, chosen),
                                      TDialogField::Integer("Frames", 1, 1, static_cast<int>(MaxNewAnimationFrames))};
  if (!Application().FormDialog("New", fields)) return;
  const int32_t side = fields[0].Value;
  const uint16_t bitCount = NewBitCounts[fields[1].Value];
  const size_t frames = static_cast<size_t>(fields[2].Value);
  // One frame is a still cursor; more make an animated cursor.
  if (frames > 1)
    ReplaceAnimation(TAnimation::New(frames, side, bitCount), std::string(), true);
  else
    ReplaceDocument(NewCursorDocument(side, bitCount), std::string(), true);
}

void TForm1::OpenFromDialog() {
  EndStroke();
  if (!CloseQuery()) return;
  std::string name;
  if (!AskOpenFileName(name)) return;
  OpenFile(name);
}

bool TForm1::SaveAsFromDialog() {
  EndStroke();
  if (FDocument.IsAnimation()) return SaveAnimationAsFromDialog();
  TFileDialog dialog;
  dialog.Kind = TFileDialog::TKind::Save;
  dialog.Title = "Save As";
  dialog.Filters = SaveAsFilters;
  TCursorData& document = *FDocument.Cursors();
  dialog.FilterIndex =
      document.Header().ImageType == static_cast<uint16_t>(TImageType::Icon) ? IconFilter : CursorFilter;
  if (!FDocument.Untitled()) dialog.FileName = FDocument.FileName();
  if (!Application().FileDialog(dialog)) return false;
  // The extension gives the type; a name without one takes the filter's.
  std::string name = dialog.FileName;
  const std::string extension = ExtensionOf(name);
  bool animation = dialog.FilterIndex == AniFilter;
  TImageType type = dialog.FilterIndex == IconFilter ? TImageType::Icon : TImageType::Cursor;
  if (extension == ".ico" || extension == ".cur") {
    animation = false;
    type = extension == ".ico" ? TImageType::Icon : TImageType::Cursor;
  } else if (extension == ".ani") {
    animation = true;
  } else {
    name += animation ? ".ani" : type == TImageType::Icon ? ".ico" : ".cur";
  }
  if (animation) {
    SaveAsAnimation(name);
    return true;
  }
  const TCursorFileHeader before = document.Header();
  document.SetImageType(type);
  try {
    FDocument.Save(name);
  } catch (...) {
    document.SetHeader(before);
    throw;
  }
  FDocument.SetFileName(name);
  return true;
}

bool TForm1::SaveAnimationAsFromDialog() {
  TFileDialog dialog;
  dialog.Kind = TFileDialog::TKind::Save;
  dialog.Title = "Save As";
  const bool xcursor = FDocument.Animation()->IsXcursor();
  dialog.Filters = {xcursor ? XcursorFileFilter : AniFileFilter};
  if (!FDocument.Untitled()) dialog.FileName = FDocument.FileName();
  if (!Application().FileDialog(dialog)) return false;
  std::string name = dialog.FileName;
  // An Xcursor file is saved as one, under the name chosen; a Windows
  // extension would name a file that is not of its kind.
  const std::string extension = ExtensionOf(name);
  if (xcursor && (extension == ".ani" || extension == ".cur" || extension == ".ico"))
    throw ESaveAsRefused(Printable(name) +
                         ": an X cursor is saved as an X cursor, under a name without .ani, .cur or .ico");
  if (!xcursor && !IsAniName(name)) name += ".ani";
  FDocument.Save(name);
  FDocument.SetFileName(name);
  return true;
}

void TForm1::SaveAsAnimation(const std::string& FileName) {
  FDocument.SaveAsAnimation(FileName);
  EndPreview();
  FDocument.Show();
}

void TForm1::ImportPng() {
  EndStroke();
  TFileDialog dialog = PngDialog(TFileDialog::TKind::Open, "Import PNG");
  if (!Application().FileDialog(dialog)) return;
  std::string bytes;
  if (!ReadFileLimited(dialog.FileName, MaxPngFileBytes, bytes)) throw EFOpenError(dialog.FileName, errno);
  TCursorData& document = *FDocument.Cursors();
  const int32_t number = document.Count() + 1;
  const TPicture picture =
      DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), MaxEntrySide, static_cast<int>(number));
  const TEntryId last = document.GetEntry(document.Count() - 1).Id();
  auto insert = std::make_unique<TInsertEntry>(
      TCursorEntry::FromPicture(&document, picture, 0, 0, TCursorEntry::TEncoding::Bmp32), last);
  FDocument.Execute(std::move(insert));
  FDocument.StepShown(document.Count() - 1);
}

void TForm1::ExportPng() {
  EndStroke();
  TFileDialog dialog = PngDialog(TFileDialog::TKind::Save, "Export PNG");
  if (!Application().FileDialog(dialog)) return;
  std::string name = dialog.FileName;
  if (ExtensionOf(name).empty()) name += ".png";
  // As the pointer shows it: XOR pixels resolved, straight alpha.
  const std::vector<uint8_t> png = EncodePng(ResolveXor(CurrentEntry().Picture()));
  ReplaceFileAtomically(name, [&png](TStream& Stream) { Stream.WriteBuffer(png.data(), png.size()); });
}

void TForm1::CloseDocument() {
  EndStroke();
  if (!CloseQuery()) return;
  if (OpenFromDialogUntilLoaded()) return;
  // The question was answered: the window closes without asking again.
  FDocument.SetCloseAnswered();
  Close();
}

}  // namespace tandor
