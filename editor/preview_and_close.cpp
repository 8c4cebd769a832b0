// The live cursor preview on the actual-size image, saving and the close
// query.
#include "document/errors.h"
#include "base/printable.h"
#include "editor/animation_view.h"
#include "editor/form1.h"
#include "editor/live_pointer.h"
#include "editor/new_cursor.h"
#include "editor/preview_file.h"

namespace tandor {

void TForm1::ActualSizeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A second button pressed while a preview is shown (the pointer is then
  // the preview cursor, or none when it could not be loaded) ends that
  // preview first, so that the pointer from before it is not lost.
  if (FPreviewCursor != nullptr || Application().Cursors().Current() == nullptr) {
    ActualSizeMouseUp(Sender, Button, Shift, X, Y);
  }
  // An animation shows its frames in turn as the pointer.
  if (FAnimationView->Active()) {
    FAnimationView->BeginLivePointer();
    return;
  }

  // The entry goes through a private temporary file, deleted at once.
  HCURSOR preview = nullptr;
  {
    TPreviewFile file;
    FDocument.Cursors()->SaveToFile(FDocument.Index(), file.Name());
    preview = LoadCursorFromFile(Application().Cursors(), file.Name());
  }
  FPreviewCursor = preview;
  FOldCursor = Application().Cursors().SetCursor(FPreviewCursor);
  // The press itself gave ActualSize the mouse capture: the release comes here
  // wherever the pointer is.
}

void TForm1::ActualSizeMouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int /*X*/,
                               int /*Y*/) {
  FAnimationView->EndLivePointer();
  // Only a pointer remembered by a preview is restored: after a first press
  // that failed there is none, and the pointer stays as it is.
  if (FOldCursor != nullptr) Application().Cursors().SetCursor(FOldCursor);
  if (FPreviewCursor != nullptr) {
    Application().Cursors().DestroyCursor(FPreviewCursor);
    FPreviewCursor = nullptr;
  }
  // The release itself ends the capture.
}

bool TForm1::SaveDocument() {
  EndStroke();
  if (FDocument.Untitled()) return SaveAsFromDialog();
  // A new cursor never replaces a file that appeared since the start.
  if (FDocument.NewFile()) {
    RefuseExistingName(FDocument.FileName());
  } else if (!ConfirmOverwrite()) {
    return false;
  }
  FDocument.Save(FDocument.FileName());
  return true;
}

void TForm1::FormCloseQuery(TObject* /*Sender*/, bool& CanClose) {
  if (!FDocument.Modified() || FDocument.CloseAnswered()) return;
  const std::string text = "Save change in " + Printable(Caption()) + " ?";
  switch (Application().MessageBox(text, "Confirmation", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      // A failing save raises out of here with the window still open.
      CanClose = false;
      CanClose = SaveDocument();
      break;
    case IDNO:
      CanClose = true;
      break;
    default:
      CanClose = false;
      break;
  }
}

}  // namespace tandor
