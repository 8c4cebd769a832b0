// The X CLIPBOARD selection as image/png, which FLTK 1.3 cannot offer (its
// clipboard holds text, and it answers every SelectionRequest that reaches
// its own event handling). So this clipboard has a connection of its own to
// the display, with a hidden window that owns the selection: FLTK never sees
// its events; Fl::add_fd runs them from the program's event loop.
//
// Offering: TARGETS and image/png are answered; a stream larger than
// IncrChunkBytes goes by INCR, in chunks, each sent when the requestor has
// deleted the last. Reading: ConvertSelection to image/png, INCR included,
// waiting at most ReplyTimeoutMs for each answer; at most MaxClipboardBytes.
//
// Handing over: when the clipboard ends (the program exits) while it still
// owns CLIPBOARD and a clipboard manager owns CLIPBOARD_MANAGER, it asks the
// manager to save image/png (SAVE_TARGETS) and answers the manager's
// requests until the manager replies or HandOverTimeoutMs pass, so that a
// copy outlives the program.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/clipboard.h"

struct _XDisplay;

namespace tandor {

class TXClipboard : public IClipboard {
public:
  // Streams up to this size go in one property; larger ones by INCR.
  static constexpr size_t IncrChunkBytes = 64 * 1024;
  static constexpr int ReplyTimeoutMs = 3000;
  // The longest the program waits at its end for a clipboard manager to
  // take the offer (a manager that never answers delays the exit this much).
  static constexpr int HandOverTimeoutMs = 3000;

  // Opens a connection to the display FltkDisplay shows (ENoDisplay when it
  // cannot).
  explicit TXClipboard(_XDisplay* FltkDisplay);
  // Hands the offer to a clipboard manager when there is one.
  ~TXClipboard() override;

  void SetPng(std::vector<uint8_t> Png) override;
  std::vector<uint8_t> GetPng() override;

  // Handles every event waiting on the connection (called by FLTK's loop).
  void ProcessEvents();

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace tandor
