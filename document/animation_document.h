// An animated cursor open for editing: its frames as cursor documents, its
// steps, title and artist, and the .ani file it came from, so that saving
// keeps every byte it did not change (RewriteAni). Undoable changes of it
// are in animation_commands.h; pixels of a frame change through the
// frame's own document and its commands (commands.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "document/formats/ani_format.h"
#include "document/animation.h"
#include "document/cursor_data.h"
#include "document/xcursor_document.h"

namespace tandor {

// One frame: its cursor document, and what it was when opened or made, so
// that an unchanged frame is saved as the bytes it had. A frame of the file
// is decoded when first asked for (TAnimation::Frame): until then it is
// unchanged, and saved as its chunk's bytes.
class TAnimationFrame {
public:
  // Null while a frame of the file has not been decoded.
  const TCursorData* Decoded() const { return FDocument.get(); }

private:
  friend class TAnimation;
  std::unique_ptr<TCursorData> FDocument;
  int32_t FOrigin = -1;        // the file's frame it was read from, or -1
  std::vector<uint8_t> FData;  // its 'icon' chunk data when not the file's
  uint64_t FBaseline = 0;      // fingerprint of the document as decoded or made
  // The entry EntryNear last read alone, for side FNearSide: a strip drawn
  // again reads each frame once. Dropped when the frame is decoded.
  mutable std::shared_ptr<const TCursorEntry> FNear;
  mutable int32_t FNearSide = 0;
  // Handed out for changing (TAnimation::Frame): its document is never
  // dropped until released unchanged.
  bool FHeld = false;
  // What it holds that may be dropped (its document unheld, its near
  // entry) is counted in TAnimation's budget, and placed in its order of
  // use.
  mutable size_t FCountedBytes = 0;
  mutable bool FCounted = false;
  mutable std::list<TAnimationFrame*>::iterator FUse;
};

// The side, bit count and step time of a new animation's frames.
constexpr int32_t NewAnimationSide = 32;
constexpr uint16_t NewAnimationBitCount = 32;
constexpr uint32_t NewAnimationStepMs = 100;  // 6 jiffies
// Frames a new animation may have: each blank 32 x 32 frame holds 4 KB.
constexpr size_t MaxNewAnimationFrames = 1024;

// The most bytes the frames of a file decoded and not held for changing
// may hold together, with the entries EntryNear read alone (counted as
// their pictures, 5 bytes a pixel, and their images as stored): beyond it
// the least recently used are dropped, to be read again from the file when
// next needed. 65536 frames of 256 x 256 pixels would otherwise take 20
// GB; 256 MiB holds about 800 such frames.
constexpr size_t DecodedFramesBudget = size_t{256} << 20;

// An animation shows at least one frame.
// Of entries Widths wide, the index of the one nearest Side pixels (of two
// as near, the smaller; of equal widths, the first); 0 for no entries.
size_t NearestWidth(const std::vector<int32_t>& Widths, int32_t Side);

class ELastFrame : public Exception {
public:
  ELastFrame() : Exception("An animated cursor keeps at least one frame") {}
};

class TAnimation {
public:
  // Opens the .ani file Bytes, kept as they are (moved, not copied):
  // EInputRefused as ReadAniLayout, and "frame N cannot be read: ..." for a
  // frame too short for a cursor header. Opening reads the chunks' headers
  // only, so that it costs about the same for 1 frame or 100: a frame is
  // decoded when it is first asked for (Frame), which raises that error for
  // a frame whose header, directory or images cannot be read. Repairs are
  // described in Notes.
  static std::unique_ptr<TAnimation> Open(TLargeBytes Bytes, TNotes& Notes);
  static std::unique_ptr<TAnimation> Open(TBytesView Bytes, TNotes& Notes);
  // A new animation, in no file: Frames blank frames (1 to
  // MaxNewAnimationFrames, else EInputRefused) of Side pixels and BitCount
  // bits (the document's errors for a shape it cannot make), hotspot 0, 0,
  // played in order for NewAnimationStepMs each.
  static std::unique_ptr<TAnimation> New(size_t Frames, int32_t Side = NewAnimationSide,
                                         uint16_t BitCount = NewAnimationBitCount);
  // A new animation, in no file, of one frame: Document with all its
  // entries (made a cursor, as an animated cursor's frames are), played for
  // NewAnimationStepMs.
  static std::unique_ptr<TAnimation> OfDocument(std::unique_ptr<TCursorData> Document);
  // The Xcursor file Bytes (moved, not copied) opened for editing as
  // TXcursorOrigin::Open opens it (its errors and notes); Save then writes
  // that file back with the changes (TXcursorOrigin::Save).
  static std::unique_ptr<TAnimation> OpenXcursor(TLargeBytes Bytes, TNotes& Notes);
  // Saved as an Xcursor file (OpenXcursor), not an .ani.
  bool IsXcursor() const { return FXcursor != nullptr; }

  size_t FrameCount() const { return FFrames.size(); }
  // EListError outside 0..FrameCount-1; a frame of the file is decoded when
  // it is not (EInputRefused when it cannot be). The document handed out
  // for changing is held: it is never dropped, until Release finds it
  // unchanged. The one handed out only to be read lasts until another
  // frame or entry is read (that may drop it, DecodedFramesBudget).
  TCursorData& Frame(size_t Index);
  const TCursorData& Frame(size_t Index) const;
  // Frame Index as the const Frame gives it, not held, for saving it
  // (TCursorData's writers are not const), never for changing it.
  TCursorData& FrameToSave(size_t Index);
  // Frame Index is no longer needed for changing: when its document is the
  // one decoded from the file, unchanged, it may be dropped again. A
  // changed frame, or one not from the file, stays held. EListError
  // outside.
  void Release(size_t Index);
  // Frame Index when it has been decoded, else null (without decoding it).
  const TCursorData* FrameIfDecoded(size_t Index) const;
  // The entry of frame Index nearest Side pixels wide (NearestWidth): the
  // decoded frame's own, or, for a frame not decoded, that entry alone read
  // from the file without decoding the rest (its width taken from its
  // directory record), owned by no document. The decoded frame's entry is
  // not owned by the pointer: it lasts while the frame holds it.
  // EInputRefused ("frame N cannot be read: ...") when it cannot be read;
  // EListError outside.
  std::shared_ptr<const TCursorEntry> EntryNear(size_t Index, int32_t Side) const;

  // At least one step, each naming an existing frame and lasting at least a
  // jiffy.
  const std::vector<TAniStep>& Steps() const { return FSteps; }
  // Step Index's time in milliseconds (JiffiesToMs); EListError outside.
  uint32_t StepMs(size_t Index) const;
  const std::string& Title() const { return FTitle; }
  const std::string& Artist() const { return FArtist; }

  // The changes the commands make. SetSteps raises EListError for a list
  // that breaks the promise of Steps.
  void SetSteps(std::vector<TAniStep> Steps);
  void SetTitle(std::string Title) { FTitle = std::move(Title); }
  void SetArtist(std::string Artist) { FArtist = std::move(Artist); }
  // A copy of frame Index (its document as it is now), in no animation.
  std::unique_ptr<TAnimationFrame> CopyOfFrame(size_t Index);
  // Frame is placed before frame Index (FrameCount: at the end); steps are
  // left as they are (the commands set them). EListError outside.
  void InsertFrame(size_t Index, std::unique_ptr<TAnimationFrame> Frame);
  std::unique_ptr<TAnimationFrame> RemoveFrame(size_t Index);
  void MoveFrame(size_t From, size_t To);

  // The file of the animation as it is now (an Xcursor file's, for one
  // opened by OpenXcursor); the .ani file: for an opened file, the
  // file itself when nothing changed, else the file with only the changed
  // chunks written anew (RewriteAni); for a new one, WriteAni's layout.
  std::vector<uint8_t> Save();

private:
  TAnimation() = default;
  // Frame's document, decoded from the file on first use (errors name it
  // as frame Index).
  TCursorData& Decode(TAnimationFrame& Frame, size_t Index) const;
  // What frame Frame is saved as: its chunk data when changed, else empty
  // with its origin.
  TAniFrameOut FrameOut(TAnimationFrame& Frame, size_t Index) const;
  // Appends Document as a frame not from the file, with a step of
  // NewAnimationStepMs showing it.
  void AppendNewFrame(std::unique_ptr<TCursorData> Document);
  // Counts what Frame holds that may be dropped, as the one used last;
  // Uncount takes it out of the count.
  void Count(TAnimationFrame& Frame) const;
  void Uncount(TAnimationFrame& Frame) const;
  // Drops what the least recently used frames hold, but Keep's, until the
  // count is within DecodedFramesBudget.
  void KeepWithinBudget(const TAnimationFrame& Keep) const;

  TLargeBytes FFile;  // the .ani file opened (empty: a new animation)
  std::unique_ptr<TXcursorOrigin> FXcursor;  // the Xcursor file opened, if any
  TAniLayout FLayout;
  std::vector<std::unique_ptr<TAnimationFrame>> FFrames;
  std::vector<TAniStep> FSteps;
  std::string FTitle;
  std::string FArtist;
  // The frames counted, least recently used first, and their bytes.
  mutable std::list<TAnimationFrame*> FUseOrder;
  mutable size_t FCountedBytes = 0;
};

}  // namespace tandor
