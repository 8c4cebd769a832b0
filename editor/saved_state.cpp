// The window and its file on disk: the copies an unfinished save left,
// offered back at the start, what opening a damaged file dropped, and the
// question before a save overwrites a file that changed since it was
// loaded or saved.
#include <exception>

#include "base/file_io.h"
#include "base/printable.h"
#include "editor/form1.h"

namespace tandor {

void TForm1::OfferSaveCopies(const std::string& FileName) {
  // Newest first; once one is restored, that save removes the older ones.
  for (const TSaveCopy& copy : UnfinishedSaveCopies(FileName)) {
    const std::string text = "A save of " + Printable(FileName) + " did not finish. Its earlier contents are kept in " +
                             Printable(copy.Path) + ".\nRestore them? (No opens the file as it is.)";
    if (Application().MessageBox(text, "Confirmation", MB_YESNO | MB_ICONQUESTION) != IDYES) continue;
    try {
      RestoreSaveCopy(copy, FileName);
    } catch (const std::exception& Error) {
      // The file is then as it was, or its old bytes are in a copy the
      // error names: it opens as it is.
      Application().ShowException(Error);
    }
    return;
  }
}

void TForm1::ReportRepairs(const std::string& FileName, const TNotes& Repairs) {
  if (Repairs.empty()) return;
  FDocument.MarkUnsaved();
  std::string text = Printable(FileName) + " is damaged; it is opened without what could not be read:";
  for (const std::string& repair : Repairs) text += "\n" + Printable(repair);
  Application().MessageBox(text, "Tandor", MB_OK);
}

void TForm1::ReportNotes(const std::string& FileName, const TNotes& Notes) {
  if (Notes.empty()) return;
  std::string text = Printable(FileName) + ":";
  for (const std::string& note : Notes) text += "\n" + Printable(note);
  Application().MessageBox(text, "Tandor", MB_OK);
}

bool TForm1::ConfirmOverwrite() {
  if (FileIdentityOf(FDocument.FileName()) == FDocument.OnDisk()) return true;
  const std::string text = Printable(FDocument.FileName()) + " has changed on disk since it was opened. Overwrite it?";
  return Application().MessageBox(text, "Confirmation", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace tandor
