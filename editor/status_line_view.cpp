// The status line's text (status_line_view.h).
#include "editor/status_line_view.h"

#include <cstdio>

namespace tandor {

// The document reports its changes through the private IDocumentObserver base, and the overrides
// in the header answer each with Show(-1, -1).
TStatusLineView::TStatusLineView(TLabel& Line, TEditorDocument& Document) : FLine(Line), FDocument(Document) {
  FDocument.Subscribe(*this);
}

// Uses the document once more, so the document has to outlive this view.
TStatusLineView::~TStatusLineView() { FDocument.Unsubscribe(*this); }

std::string TStatusLineView::Text(int32_t X, int32_t Y) const {
  const TCursorEntry& entry = FDocument.CurrentEntry();
  std::string text;
  char buffer[64];
  // A position outside the entry, such as the observers' (-1, -1), skips the pixel part, and the
  // text then starts at the hotspot.
  if (X >= 0 && Y >= 0 && X < entry.Width() && Y < entry.Height()) {
    bool isXor = false;
    const TRgba pixel = entry.PixelAt(X, Y, &isXor);
    std::snprintf(buffer, sizeof buffer, "%d, %d  #%02X%02X%02X%02X%s   ", X, Y, pixel.R, pixel.G, pixel.B, pixel.A,
                  isXor ? " XOR" : "");
    // Copied out before the second snprintf reuses the same buffer.
    text += buffer;
  }
  std::snprintf(buffer, sizeof buffer, "hotspot %d, %d   %d x %d, %u-bit", FDocument.HotX(), FDocument.HotY(),
                entry.Width(), entry.Height(), static_cast<unsigned>(entry.BitCount()));
  return text + buffer;
}

void TStatusLineView::Show(int32_t X, int32_t Y) {
  // Text reads the current entry, so with no entries the old caption stays.
  if (!FDocument.HasEntries()) return;
  // The label draws itself anew only when the text differs.
  FLine.SetCaption(Text(X, Y));
}

}  // namespace tandor
