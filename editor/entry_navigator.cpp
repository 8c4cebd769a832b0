// The entry navigation (entry_navigator.h).
#include "editor/entry_navigator.h"

#include <algorithm>
#include <string>

namespace tandor {

TEntryNavigator::TEntryNavigator(TUpDown& UpDown, TLabel& Counter, TEditorDocument& Document)
    : FUpDown(UpDown), FCounter(Counter), FDocument(Document) {
  FUpDown.OnClick = [this](TObject*, TUDBtnType) { FDocument.ShowEntry(FUpDown.Position); };
  FDocument.Subscribe(*this);
}

// Ends the subscription made in the constructor, so the document makes no calls into a destroyed
// navigator.
TEntryNavigator::~TEntryNavigator() { FDocument.Unsubscribe(*this); }

void TEntryNavigator::ShowEntries() {
  // Positions count from zero: three entries give Max 2. The cap precedes the narrowing cast,
  // which would otherwise garble larger values.
  FUpDown.Max = static_cast<int16_t>(std::min<int32_t>(FDocument.Cursors()->Count() - 1, INT16_MAX));
  ShowPlace();
}

void TEntryNavigator::ShowPlace() {
  FUpDown.Position = static_cast<int16_t>(std::min<int32_t>(FDocument.Index(), INT16_MAX));
  // Uses the uncapped index, so the counter stays right beyond position 32767.
  FCounter.SetCaption(std::to_string(FDocument.Index() + 1) + "/" + std::to_string(FDocument.Cursors()->Count()));
}

}  // namespace tandor
