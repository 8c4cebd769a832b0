// The entry navigation beside the actual-size picture: the up-down that
// picks the entry shown and the counter "2/3" under it.
#pragma once

#include <cstdint>

#include "editor/editor_document.h"
#include "platform/controls.h"

namespace tandor {

// The navigation's view of the document (TEditorDocument): the up-down's
// range follows the entries (another document, entries that came or went,
// another frame), its place and the counter follow the entry shown; a
// press on the up-down shows its entry.
class TEntryNavigator final : private IDocumentObserver {
public:
  TEntryNavigator(TUpDown& UpDown, TLabel& Counter, TEditorDocument& Document);
  ~TEntryNavigator();
  TEntryNavigator(const TEntryNavigator&) = delete;
  TEntryNavigator& operator=(const TEntryNavigator&) = delete;

private:
  void DocumentReplaced() override { ShowEntries(); }
  void EntryShown() override { ShowPlace(); }
  void EntriesChanged() override { ShowEntries(); }
  void FrameShown() override { ShowEntries(); }
  // The range, then the place and the counter.
  void ShowEntries();
  // The place and the counter (the up-down holds 16-bit signed values).
  void ShowPlace();

  TUpDown& FUpDown;
  TLabel& FCounter;
  TEditorDocument& FDocument;
};

}  // namespace tandor
