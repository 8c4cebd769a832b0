// Tools' presses ended as undo steps, undo and redo, and what the window shows of them.
#include <algorithm>

#include "editor/animation_view.h"
#include "editor/form1.h"
#include "editor/tools.h"

namespace tandor {

void TForm1::EndStroke() { FTools->Finish(); }

void TForm1::DocumentChanged() { FModified = !FHistory.AtSavedState() || FAnimationView->ModifiedElsewhere(); }

// In an animation the shown frame's steps are undone first, then the
// animation's own (frames, times, texts).
void TForm1::Undo() {
  EndStroke();
  if (!FHistory.CanUndo() && FAnimationView->Undo()) return;
  ShowChangedEntry(FHistory.Undo(*FCursors));
}

void TForm1::Redo() {
  EndStroke();
  if (!FHistory.CanRedo() && FAnimationView->Redo()) return;
  ShowChangedEntry(FHistory.Redo(*FCursors));
}

// The entry changed is shown as navigation shows it; when it is the entry
// shown already, the colour selected is kept.
void TForm1::ShowChangedEntry(int32_t Index) {
  DocumentChanged();
  if (Index < 0) return;
  // Entries came or went: the navigation's range and the layout follow.
  if (EntryUpDown->Max != std::min<int32_t>(FCursors->Count() - 1, INT16_MAX)) {
    EntryUpDown->Max = static_cast<int16_t>(std::min<int32_t>(FCursors->Count() - 1, INT16_MAX));
    ArrangeForDocument();
    FZoom = 0;  // the entry shown chooses its zoom
    Index = std::min(Index, FCursors->Count() - 1);
    EntryUpDown->Position = static_cast<int16_t>(std::min<int32_t>(Index, INT16_MAX));
    ShowEntry(Index);
    return;
  }
  if (Index != FIndex) {
    EntryUpDown->Position = static_cast<int16_t>(std::min<int32_t>(Index, INT16_MAX));
    ShowEntry(Index);
    return;
  }
  const int32_t color = SelectedColor();
  ShowEntry(FIndex);
  SelectColor(color);
}

}  // namespace tandor
