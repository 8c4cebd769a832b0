// Tools' presses ended as undo steps, undo and redo, and what the window shows of them.
#include <algorithm>

#include "editor/animation_view.h"
#include "editor/form1.h"
#include "editor/tools.h"

namespace tandor {

void TForm1::EndStroke() { FTools->Finish(); }

// In an animation the shown frame's steps are undone first, then the
// animation's own (frames, times, texts), which end playing.
void TForm1::Undo() {
  EndStroke();
  if (FDocument.UndoesAnimation()) FAnimationView->StopPlay();
  FDocument.Undo();
}

void TForm1::Redo() {
  EndStroke();
  if (FDocument.RedoesAnimation()) FAnimationView->StopPlay();
  FDocument.Redo();
}

// Entries came or went: the layout follows, and the entry to show is shown
// as navigation shows it.
void TForm1::EntriesChanged() {
  ArrangeForDocument();
  FZoom = 0;  // the entry shown chooses its zoom
  EntryShown();
}

// The entry shown changed as a whole: the colour selected is kept.
void TForm1::EntryChanged() { ShowEditedEntry(); }

// Another frame: as after a change of entries, the layout follows; the
// colour selected stays when the frame has it.
void TForm1::FrameShown() {
  ArrangeForDocument();
  const int32_t color = SelectedColor();
  DrawShownEntry();
  SelectColor(color < CurrentEntry().Colors() ? color : 0);
}

}  // namespace tandor
