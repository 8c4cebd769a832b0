// An Xcursor file open for editing: its images up to MaxEntrySide pixels
// as the frames of an animation (document/animation_document.h), and the
// file itself, so that saving writes back only the pixels, hotspots and
// delays that changed; every other byte (comments, unknown chunks, images
// too large to edit) stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/large_bytes.h"
#include "base/pixel_surface.h"
#include "document/animation.h"
#include "document/cursor_data.h"
#include "document/formats/xcursor_format.h"
#include "document/picture.h"
#include "document/reading.h"

namespace tandor {

class TXcursorOrigin;

// The frames an Xcursor file opens as: frame K holds the K-th image of each
// nominal size (smallest size first) that can be edited; one step per frame,
// lasting the delay of its image of the size with the most images.
struct TXcursorOpened {
  std::vector<std::unique_ptr<TCursorData>> Frames;
  std::vector<TAniStep> Steps;
  std::unique_ptr<TXcursorOrigin> Origin;
};

// Where each edited entry came from in the file opened.
class TXcursorOrigin {
public:
  // Opens Bytes (moved, not copied) as ReadXcursorFile reads them, with its
  // notes; images wider or taller than MaxEntrySide are not opened for
  // editing, a note says so, and saving keeps them byte for byte.
  // EInputRefused when the file cannot be read or every image is too large.
  static TXcursorOpened Open(TLargeBytes Bytes, TNotes& Notes);

  // The file with the frames' changes written into it: for each entry
  // whose picture or hotspot changed, the pixels that changed (premultiplied
  // again) and the hotspot; for each step whose time changed, the delay of
  // its frame's images. Nothing changed: the file as opened. EInputRefused
  // when frames, steps or entries were added, removed, moved or resized
  // (the file keeps its layout: only its fields can be written).
  std::vector<uint8_t> Save(const std::vector<const TCursorData*>& Frames, const std::vector<TAniStep>& Steps) const;

private:
  // One entry: the image chunk it came from, and what it showed when opened.
  // EInputRefused unless Bytes, Save's result, reads as the file opened
  // but for the edits of Frames and Steps.
  void CheckReadsBack(const std::vector<uint8_t>& Bytes, const std::vector<const TCursorData*>& Frames,
                      const std::vector<TAniStep>& Steps) const;
  struct TPlace {
    uint32_t ChunkAt = 0;
    TPicture Opened;
    TPoint HotSpot{0, 0};
  };
  TLargeBytes FFile;
  std::vector<std::vector<TPlace>> FFrames;
  std::vector<TAniStep> FSteps;  // as opened
};

}  // namespace tandor
