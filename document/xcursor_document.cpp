/*
 * Opens an Xcursor file as frames and steps to edit, and saves by patching the edited values into
 * a copy of the file's own bytes. Open groups the images by nominal size, makes frame k of the
 * k-th image of each size, and remembers for each entry its chunk's position and the picture and
 * hotspot it began with. Save compares the edited frames with that record, so it needs the same
 * layout in the same order. When a byte has changed, CheckReadsBack parses old and new bytes and
 * refuses a result that differs in more than the edits.
 */
#include "document/xcursor_document.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "base/streams.h"
#include "document/byte_io.h"
#include "document/cursor.h"
#include "document/errors.h"
#include "document/formats/records.h"

namespace tandor {

namespace {

// The same limit is given to ReadXcursorFile, so an image that passes here is one whose pixels
// were asked for.
bool Editable(const TXcursorImage& Image) {
  return Image.Width <= static_cast<uint32_t>(MaxEntrySide) && Image.Height <= static_cast<uint32_t>(MaxEntrySide);
}

// The transform writes as many pixels as Image.Pixels holds, so that must be no more than Width
// times Height.
TPicture PictureOf(const TXcursorImage& Image) {
  TPicture picture(static_cast<int32_t>(Image.Width), static_cast<int32_t>(Image.Height));
  std::transform(Image.Pixels.begin(), Image.Pixels.end(), picture.Pixels.begin(), StraightRgba);
  return picture;
}

EInputRefused LayoutChanged() {
  return EInputRefused(
      "frames, steps or sizes were added, removed, moved or resized; an Xcursor file is saved with the images it "
      "had");
}

// At must lie within Bytes: the room left is an unsigned difference and would wrap for a position
// past the end.
void PutU32(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value) {
  ByteWriter writer(Bytes.data() + At, Bytes.size() - At);
  writer.U32(Value);
}

}  // namespace

TXcursorOpened TXcursorOrigin::Open(TLargeBytes Bytes, TNotes& Notes) {
  TXcursorOpened opened;
  opened.Origin.reset(new TXcursorOrigin);
  TXcursorOrigin& origin = *opened.Origin;
  // Moved into the origin before the stream is made, since the stream views these bytes and Save
  // needs them later.
  origin.FFile = std::move(Bytes);
  TViewStream in(origin.FFile);
  // Pixels of images too large to edit are not even read.
  const TXcursorContents contents = ReadXcursorFile(in, static_cast<uint32_t>(MaxEntrySide), Notes);
  // Images of one nominal size play in file order (Xcursor(3)).
  std::map<uint32_t, std::vector<const TXcursorImage*>> bySize;
  // Counts by longer side: if 300 x 600 and 600 x 600 are both too large, the note says "2 of 600
  // pixels".
  std::map<uint32_t, size_t> kept;
  for (const TXcursorImage& image : contents.Images) {
    if (Editable(image))
      bySize[image.Nominal].push_back(&image);
    else
      ++kept[std::max(image.Width, image.Height)];
  }
  if (!kept.empty()) {
    std::string sides;
    for (const auto& [side, count] : kept)
      sides += (sides.empty() ? "" : ", ") + std::to_string(count) + " of " + std::to_string(side) + " pixels";
    Notes.push_back("images larger than " + std::to_string(MaxEntrySide) + " pixels (" + sides +
                    ") are not shown for editing; saving keeps them as they are");
  }
  if (bySize.empty())
    throw EInputRefused("every image is larger than the " + std::to_string(MaxEntrySide) + " pixels tandor edits");
  // The size with the most images sets the number of frames and their delays; on a tie the
  // smallest nominal size wins, as the map is in ascending order. With 3 images at 24, 3 at 32 and
  // 2 at 48, size 24 leads and there are three frames.
  const std::vector<const TXcursorImage*>* longest = &bySize.begin()->second;
  for (const auto& [nominal, list] : bySize)
    if (list.size() > longest->size()) longest = &list;
  const bool animated = longest->size() > 1;
  for (size_t k = 0; k < longest->size(); ++k) {
    auto frame = std::make_unique<TCursorData>();
    frame->SetImageType(TImageType::Cursor);
    std::vector<TPlace> places;
    for (const auto& [nominal, list] : bySize) {
      // A size with fewer images has no entry in the later frames, so an entry's index does not
      // stand for the same size in every frame.
      if (k >= list.size()) continue;
      const TXcursorImage& image = *list[k];
      TPlace place;
      place.ChunkAt = image.ChunkAt;
      const TPicture picture = PictureOf(image);
      // libXcursor lets a hotspot sit just past the last column or row; an
      // entry's lies inside.
      const auto hotX = static_cast<uint16_t>(InsidePicture(static_cast<int32_t>(image.HotX), picture.Width));
      const auto hotY = static_cast<uint16_t>(InsidePicture(static_cast<int32_t>(image.HotY), picture.Height));
      frame->AddEntry(TCursorEntry::FromPicture(frame.get(), picture, hotX, hotY));
      // What the entry shows, as the entry holds it: a save compares with it.
      const TCursorEntry& entry = frame->GetEntry(frame->Count() - 1);
      place.Opened = entry.Picture();
      // Read back from the entry, after the move inside the picture. An untouched hotspot then
      // compares equal in Save, and the file keeps its own value.
      place.HotSpot = frame->GetHotSpot(frame->Count() - 1);
      places.push_back(std::move(place));
    }
    opened.Steps.push_back(TAniStep{static_cast<uint32_t>(k), MsToJiffies(animated ? (*longest)[k]->DelayMs : 0)});
    opened.Frames.push_back(std::move(frame));
    origin.FFrames.push_back(std::move(places));
  }
  // The caller gets its own steps to edit; this copy is what Save compares them with.
  origin.FSteps = opened.Steps;
  return opened;
}

std::vector<uint8_t> TXcursorOrigin::Save(const std::vector<const TCursorData*>& Frames,
                                          const std::vector<TAniStep>& Steps) const {
  if (Frames.size() != FFrames.size() || Steps.size() != FSteps.size()) throw LayoutChanged();
  // Also makes Steps[s].Frame a valid index into FFrames below, as it equals the one made by Open.
  for (size_t s = 0; s < Steps.size(); ++s)
    if (Steps[s].Frame != FSteps[s].Frame) throw LayoutChanged();
  // Starting from the whole file keeps what is not edited, such as comments and the images too
  // large to show.
  std::vector<uint8_t> bytes(FFile.begin(), FFile.end());
  for (size_t f = 0; f < Frames.size(); ++f) {
    const TCursorData& frame = *Frames[f];
    const std::vector<TPlace>& places = FFrames[f];
    if (frame.Count() != static_cast<int32_t>(places.size())) throw LayoutChanged();
    for (size_t e = 0; e < places.size(); ++e) {
      const TPlace& place = places[e];
      const TCursorEntry& entry = frame.GetEntry(static_cast<int32_t>(e));
      // Equal sides also keep the pixel loop within place.Opened.Pixels, which it indexes by the
      // new picture's count.
      if (entry.Width() != place.Opened.Width || entry.Height() != place.Opened.Height) throw LayoutChanged();
      const TPicture picture = entry.Picture();
      // Only the pixels that changed are premultiplied again: the others
      // keep the file's own values.
      const size_t pixelsAt = size_t{place.ChunkAt} + XcursorImagePixelsAt;
      for (size_t i = 0; i < picture.Pixels.size(); ++i)
        if (picture.Pixels[i] != place.Opened.Pixels[i])
          PutU32(bytes, pixelsAt + i * 4, PremultipliedArgb(picture.Pixels[i]));
      const TPoint hotSpot = frame.GetHotSpot(static_cast<int32_t>(e));
      // Both coordinates are written when either changed, so an X that Open moved inside is saved
      // that way once Y is edited.
      if (hotSpot.X != place.HotSpot.X || hotSpot.Y != place.HotSpot.Y) {
        PutU32(bytes, size_t{place.ChunkAt} + XcursorImageHotXAt, static_cast<uint32_t>(hotSpot.X));
        PutU32(bytes, size_t{place.ChunkAt} + XcursorImageHotXAt + 4, static_cast<uint32_t>(hotSpot.Y));
      }
    }
  }
  for (size_t s = 0; s < Steps.size(); ++s) {
    // Compared in jiffies, so that a delay nobody edited keeps its milliseconds, which a trip
    // through sixtieths of a second could round.
    if (Steps[s].Jiffies == FSteps[s].Jiffies) continue;
    // A changed delay goes to each size's image in the frame, even where those sizes had different
    // delays before.
    for (const TPlace& place : FFrames[Steps[s].Frame])
      PutU32(bytes, size_t{place.ChunkAt} + XcursorImageDelayAt, JiffiesToMs(Steps[s].Jiffies));
  }
  // Without a changed byte there is nothing to check, so even a damaged file can be saved as it
  // was.
  if (!std::equal(bytes.begin(), bytes.end(), FFile.begin(), FFile.end())) CheckReadsBack(bytes, Frames, Steps);
  return bytes;
}

void TXcursorOrigin::CheckReadsBack(const std::vector<uint8_t>& Bytes, const std::vector<const TCursorData*>& Frames,
                                    const std::vector<TAniStep>& Steps) const {
  // A damaged file's chunks may overlap, so that a pixel written for one
  // image would change another, or a comment: the bytes saved must read as
  // the file did, but for what was edited.
  const auto damaged = [] {
    return EInputRefused("has chunks that overlap, so that an edit would change another part of it; nothing saved");
  };
  // Takes the repair notes of both reads and is dropped: Open has already reported those of the
  // file.
  TNotes notes;
  TViewStream oldIn(FFile);
  const TXcursorContents before = ReadXcursorFile(oldIn, static_cast<uint32_t>(MaxEntrySide), notes);
  TXcursorContents after;
  try {
    TMemoryStream newIn(Bytes);
    after = ReadXcursorFile(newIn, static_cast<uint32_t>(MaxEntrySide), notes);
  } catch (const EInputRefused&) {
    throw damaged();
  }
  // Equal counts are needed before comments are compared by index.
  if (after.Images.size() != before.Images.size() || after.Comments.size() != before.Comments.size()) throw damaged();
  for (size_t c = 0; c < before.Comments.size(); ++c)
    if (after.Comments[c].Text != before.Comments[c].Text) throw damaged();
  // Keyed by chunk position, which ties a place to its image; it starts as the old file and takes
  // the same edits that Save wrote.
  std::map<uint32_t, TXcursorImage> expected;
  for (const TXcursorImage& image : before.Images) expected.emplace(image.ChunkAt, image);
  for (size_t f = 0; f < Frames.size(); ++f)
    for (size_t e = 0; e < FFrames[f].size(); ++e) {
      const TPlace& place = FFrames[f][e];
      // The position came from an image read out of these same bytes, so at() finds it.
      TXcursorImage& want = expected.at(place.ChunkAt);
      const TPicture picture = Frames[f]->GetEntry(static_cast<int32_t>(e)).Picture();
      for (size_t i = 0; i < picture.Pixels.size() && i < want.Pixels.size(); ++i)
        if (picture.Pixels[i] != place.Opened.Pixels[i]) want.Pixels[i] = PremultipliedArgb(picture.Pixels[i]);
      const TPoint hotSpot = Frames[f]->GetHotSpot(static_cast<int32_t>(e));
      if (hotSpot.X != place.HotSpot.X || hotSpot.Y != place.HotSpot.Y) {
        want.HotX = static_cast<uint32_t>(hotSpot.X);
        want.HotY = static_cast<uint32_t>(hotSpot.Y);
      }
    }
  for (size_t s = 0; s < Steps.size(); ++s)
    if (Steps[s].Jiffies != FSteps[s].Jiffies)
      for (const TPlace& place : FFrames[Steps[s].Frame]) expected.at(place.ChunkAt).DelayMs = JiffiesToMs(Steps[s].Jiffies);
  // If a pixel written for one image landed in another's delay field, that image's DelayMs would
  // differ from the expected one and the save would be refused.
  for (const TXcursorImage& image : after.Images) {
    const auto found = expected.find(image.ChunkAt);
    if (found == expected.end()) throw damaged();
    const TXcursorImage& want = found->second;
    if (image.Nominal != want.Nominal || image.Width != want.Width || image.Height != want.Height ||
        image.HotX != want.HotX || image.HotY != want.HotY || image.DelayMs != want.DelayMs ||
        image.Pixels != want.Pixels)
      throw damaged();
  }
}

}  // namespace tandor
