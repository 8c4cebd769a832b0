// The window's caption: the name of the document's file.
#pragma once

#include "editor/editor_document.h"
#include "platform/form.h"

namespace tandor {

// The caption's view of the document (TEditorDocument): it follows another
// document and the saved state's name.
class TCaptionView final : private IDocumentObserver {
public:
  // The caption of a document made by New… and not yet saved.
  static constexpr const char* UntitledCaption = "Untitled";

  TCaptionView(TForm& Window, TEditorDocument& Document);
  ~TCaptionView();
  TCaptionView(const TCaptionView&) = delete;
  TCaptionView& operator=(const TCaptionView&) = delete;

private:
  void DocumentReplaced() override { SavedStateChanged(); }
  void SavedStateChanged() override;

  TForm& FWindow;
  TEditorDocument& FDocument;
};

}  // namespace tandor
