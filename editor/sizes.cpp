// The Image menu's sizes: a new size of the cursor (scaled from the nearest
// larger entry, or blank), removing and moving entries, and converting an
// entry to another kind of image; each one undoable step.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "document/operations/entry_convert.h"
#include "document/operations/entry_sizes.h"
#include "editor/form1.h"
#include "platform/keys.h"

namespace tandor {

namespace {

// The cursor holds an entry of the side asked for already.
class ESizeExists : public Exception {
public:
  explicit ESizeExists(int32_t Side)
      : Exception("The cursor has a " + std::to_string(Side) + " x " + std::to_string(Side) + " entry already") {}
};

// A cursor keeps at least one entry: the window always shows one.
class ELastEntry : public Exception {
public:
  ELastEntry() : Exception("A cursor keeps at least one entry") {}
};

// The choices of Convert entry…, in the order of TEntryFormat.
struct TFormatChoice {
  const char* Caption;
  TEntryFormat Format;
};
constexpr TFormatChoice FormatChoices[] = {{"32-bit with alpha", TEntryFormat::Bmp32},
                                           {"PNG", TEntryFormat::Png},
                                           {"Palette of 1 bit (black and white)", TEntryFormat::Palette1},
                                           {"Palette of 4 bits (16 colours)", TEntryFormat::Palette4},
                                           {"Palette of 8 bits (256 colours)", TEntryFormat::Palette8}};

// The Add size… dialog's fields, in order.
enum TAddSizeField { SizeField, OtherSideField, SourceField };
constexpr const char* OtherSideChoice = "Other (the side below)";
constexpr TNewSizeFill FillChoices[] = {TNewSizeFill::Scaled, TNewSizeFill::Blank};

bool HasSide(const TCursorData& Document, int32_t Side) {
  for (int32_t i = 0; i < Document.Count(); ++i)
    if (Document.GetEntry(i).Width() == Side && Document.GetEntry(i).Height() == Side) return true;
  return false;
}

}  // namespace

void TForm1::CreateSizesMenu(TMenuItem& Image) {
  const auto act = [this](auto Action) {
    return [this, Action](TObject*) {
      if (FDocument.HasEntries()) Action();
    };
  };
  Image.Items().back()->SeparatorAfter = true;
  Image.Add("Add size…", {VK_INSERT, 0}, act([this] { AddSizeFromDialog(); }));
  Image.Add("Remove entry", {VK_DELETE, ssCtrl}, act([this] { RemoveEntry(); }));
  Image.Add("Move entry earlier", {VK_PRIOR, ssCtrl}, act([this] { MoveEntry(false); }));
  Image.Add("Move entry later", {VK_NEXT, ssCtrl}, act([this] { MoveEntry(true); }));
  Image.Add("Convert entry…", {'K', ssCtrl}, act([this] { ConvertEntryFromDialog(); }))->SeparatorAfter = true;
}

void TForm1::AddSizeFromDialog() {
  EndStroke();
  TCursorData& document = *FDocument.Cursors();
  // The first standard side the cursor lacks is proposed.
  std::vector<std::string> sides;
  int proposed = -1;
  for (size_t i = 0; i < std::size(StandardEntrySides); ++i) {
    const int32_t side = StandardEntrySides[i];
    sides.push_back(std::to_string(side) + " x " + std::to_string(side));
    if (proposed < 0 && !HasSide(document, side)) proposed = static_cast<int>(i);
  }
  sides.push_back(OtherSideChoice);
  const int otherChoice = static_cast<int>(sides.size()) - 1;
  if (proposed < 0) proposed = otherChoice;
  std::vector<TDialogField> fields = {
      TDialogField::Choice("Size", sides, proposed),
      TDialogField::Integer("Other side", CurrentEntry().Width(), 1, MaxEntrySide),
      TDialogField::Choice("Source", {"Scaled from the nearest larger entry", "Blank"}, 0)};
  if (!Application().FormDialog("Add size", fields)) return;
  const int32_t side = fields[SizeField].Value == otherChoice ? fields[OtherSideField].Value
                                                              : StandardEntrySides[fields[SizeField].Value];
  if (HasSide(document, side)) throw ESizeExists(side);
  const int32_t source = SourceForSide(document, side);
  auto command = AddSizeCommand(document, document.GetEntry(source).Id(), side, FillChoices[fields[SourceField].Value]);
  TInsertEntry& insert = *command;
  FDocument.Execute(std::move(command));
  FDocument.StepShown(document.IndexOf(insert.Entry()));
}

void TForm1::RemoveEntry() {
  EndStroke();
  const TCursorData& document = *FDocument.Cursors();
  if (document.Count() <= 1) throw ELastEntry();
  const int32_t index = FDocument.Index();
  FDocument.Execute(std::make_unique<TRemoveEntry>(CurrentEntry().Id()));
  FDocument.StepShown(std::min(index, document.Count() - 1));
}

void TForm1::MoveEntry(bool Later) {
  EndStroke();
  // Placed after the entry two before it (earlier) or after the next one
  // (later); at either end there is nowhere to go and no step is made.
  const TCursorData& document = *FDocument.Cursors();
  const int32_t index = FDocument.Index();
  if (Later ? index + 1 >= document.Count() : index == 0) return;
  const int32_t after = Later ? index + 1 : index - 2;
  const TEntryId afterId = after >= 0 ? document.GetEntry(after).Id() : 0;
  const TEntryId moved = CurrentEntry().Id();
  FDocument.Execute(std::make_unique<TMoveEntry>(moved, afterId));
  FDocument.StepShown(document.IndexOf(moved));
}

void TForm1::ConvertEntryFromDialog() {
  EndStroke();
  std::vector<std::string> formats;
  int current = 0;
  for (size_t i = 0; i < std::size(FormatChoices); ++i) {
    formats.push_back(FormatChoices[i].Caption);
    if (IsInFormat(CurrentEntry(), FormatChoices[i].Format)) current = static_cast<int>(i);
  }
  std::vector<TDialogField> fields = {TDialogField::Choice("Convert to", formats, current)};
  if (!Application().FormDialog("Convert entry", fields)) return;
  auto command = ConvertEntryCommand(*FDocument.Cursors(), CurrentEntry().Id(), FormatChoices[fields[0].Value].Format);
  if (!command) return;
  FDocument.Execute(std::move(command));
  FDocument.StepShown(FDocument.Index());
  // A smaller palette may not hold the colour selected.
  if (SelectedColor() >= CurrentEntry().Colors()) SelectColor(0);
}

}  // namespace tandor
