// The window's caption (caption_view.h).
#include "editor/caption_view.h"

#include <string>

namespace tandor {

TCaptionView::TCaptionView(TForm& Window, TEditorDocument& Document) : FWindow(Window), FDocument(Document) {
  FDocument.Subscribe(*this);
}

TCaptionView::~TCaptionView() { FDocument.Unsubscribe(*this); }

void TCaptionView::SavedStateChanged() {
  const std::string caption = FDocument.Untitled() ? UntitledCaption : FDocument.FileName();
  // The form draws its frame anew only for another caption.
  if (caption != FWindow.Caption()) FWindow.SetCaption(caption);
}

}  // namespace tandor
