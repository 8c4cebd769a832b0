// The status line along the window's bottom: the pixel under the pointer,
// its colour, the hotspot and the entry's size and kind.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_document.h"
#include "platform/controls.h"

namespace tandor {

// The status line's view of the document (TEditorDocument): another
// document, entry or frame shown, or the entry changed as a whole, shows
// the entry without a pixel; the window shows the pixel under the pointer
// (Show).
class TStatusLineView final : private IDocumentObserver {
public:
  TStatusLineView(TLabel& Line, TEditorDocument& Document);
  ~TStatusLineView();
  TStatusLineView(const TStatusLineView&) = delete;
  TStatusLineView& operator=(const TStatusLineView&) = delete;

  // Shows the current entry's pixel (X, Y), or none (X < 0), with the
  // hotspot and the entry's size and kind.
  void Show(int32_t X, int32_t Y);
  // The status text of pixel (X, Y) of the current entry (none: X < 0).
  std::string Text(int32_t X, int32_t Y) const;

private:
  // A moved hotspot and a painted pixel leave the line as it is until the
  // pointer moves, as in the classic window.
  void DocumentReplaced() override { Show(-1, -1); }
  void EntryShown() override { Show(-1, -1); }
  void EntriesChanged() override { Show(-1, -1); }
  void EntryChanged() override { Show(-1, -1); }
  void FrameShown() override { Show(-1, -1); }

  TLabel& FLine;
  TEditorDocument& FDocument;
};

}  // namespace tandor
