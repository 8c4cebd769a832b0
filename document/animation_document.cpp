#include "document/animation_document.h"

#include <algorithm>

#include "document/errors.h"
#include "document/formats/ico_format.h"
#include "document/operations/entry_sizes.h"
#include "document/formats/records.h"
#include "document/stream_window.h"
#include "base/streams.h"

namespace tandor {

namespace {

std::vector<uint8_t> Serialized(TCursorData& Document) {
  TMemoryStream out;
  Document.SaveToStream(-1, out);
  return std::move(out.Bytes());
}

// FNV-1a over a document's bytes as saved: a changed document keeps the
// fingerprint of its opened state with odds of about 1 in 2^64.
uint64_t Fingerprint(const std::vector<uint8_t>& Bytes) {
  constexpr uint64_t Offset = 14695981039346656037ull;
  constexpr uint64_t Prime = 1099511628211ull;
  uint64_t hash = Offset;
  for (const uint8_t b : Bytes) hash = (hash ^ b) * Prime;
  // The length is mixed in last, so it counts beside the bytes themselves.
  return hash ^ Bytes.size();
}

// Messages count frames from 1: index 0 is "frame 1".
EInputRefused FrameUnreadable(size_t Index, const char* Why) {
  return EInputRefused("frame " + std::to_string(Index + 1) + " cannot be read: " + Why);
}

// Errors of the document gain the frame's number here, so the user learns which frame failed.
std::unique_ptr<TCursorData> LoadFrame(TBytesView Bytes, size_t Index) {
  auto document = std::make_unique<TCursorData>();
  TViewStream in(Bytes);
  try {
    document->LoadFromStream(in);
  } catch (const Exception& e) {
    throw FrameUnreadable(Index, e.what());
  }
  return document;
}

// The cheap part of reading a frame, done at open so that a file whose
// frame is too short to be a cursor is refused then: the room for its
// header (its fields, directory and images are read when it is decoded).
void CheckFrameHeader(const TAniFrameChunk& Frame, size_t Index) {
  if (Frame.Size < TCursorFileHeader::Size) throw FrameUnreadable(Index, "its cursor header is cut short");
}

// A frame without images has nothing to show or to point with.
constexpr const char* NoImage = "it holds no image";

// The width a directory record gives (0 stands for 256).
int32_t RecordWidth(const TCursorDirEntry& Record) { return Record.Width == 0 ? 256 : Record.Width; }

// A raw frame (an .ani without AF_ICON) is stored as its one bitmap.
std::vector<uint8_t> RawFrameData(const TCursorData& Document, size_t Index) {
  // One bitmap has no directory and no room for a second image, so a frame with several entries or
  // a PNG is refused rather than cut down.
  if (Document.Count() != 1 || Document.GetEntry(0).Kind() == TImageKind::Png)
    throw EInputRefused("frame " + std::to_string(Index + 1) +
                        " cannot be saved: this animated cursor stores each frame as one bitmap");
  TMemoryStream out;
  Document.GetEntry(0).Image().Write(out);
  return std::move(out.Bytes());
}

// A decoded entry holds a picture of its pixels (TPicture): 4 bytes of
// colour and 1 saying whether the pixel inverts.
constexpr size_t DecodedBytesPerPixel = 5;

// The bytes the budget counts of an entry and of a document: its picture,
// and its image as stored (a PNG entry keeps its stream).
size_t PixelBytes(const TCursorEntry& Entry) {
  return DecodedBytesPerPixel * static_cast<size_t>(Entry.Width()) * static_cast<size_t>(Entry.Height()) +
         static_cast<size_t>(std::max<int64_t>(0, Entry.Image().ImageSize()));
}
size_t PixelBytes(const TCursorData& Document) {
  size_t bytes = 0;
  for (int32_t i = 0; i < Document.Count(); ++i) bytes += PixelBytes(Document.GetEntry(i));
  return bytes;
}

}  // namespace

// With widths 16, 32 and 48 and Side 24, both 16 and 32 are 8 away, and the smaller, index 0, is
// chosen.
size_t NearestWidth(const std::vector<int32_t>& Widths, int32_t Side) {
  size_t best = 0;
  for (size_t i = 1; i < Widths.size(); ++i) {
    const int64_t distance = std::abs(int64_t{Widths[i]} - Side);
    const int64_t bestDistance = std::abs(int64_t{Widths[best]} - Side);
    if (distance < bestDistance || (distance == bestDistance && Widths[i] < Widths[best])) best = i;
  }
  return best;
}

std::unique_ptr<TAnimation> TAnimation::Open(TLargeBytes Bytes, TNotes& Notes) {
  std::unique_ptr<TAnimation> animation(new TAnimation);
  TAnimation& a = *animation;
  // The bytes are stored before they are read, because later decoding reads from FFile through the
  // offsets found now.
  a.FFile = std::move(Bytes);
  TViewStream in(a.FFile);
  a.FLayout = ReadAniLayout(in, Notes);
  // Steps and texts are copied for editing; FLayout keeps what the file had, which Save needs
  // beside the new content.
  a.FSteps = a.FLayout.Steps;
  a.FTitle = a.FLayout.Title;
  a.FArtist = a.FLayout.Artist;
  a.FFrames.reserve(a.FLayout.Frames.size());
  for (size_t i = 0; i < a.FLayout.Frames.size(); ++i) {
    auto frame = std::make_unique<TAnimationFrame>();
    frame->FOrigin = static_cast<int32_t>(i);
    a.FFrames.push_back(std::move(frame));
    // A raw frame's bitmap is checked only by decoding it; they are small.
    if (a.FLayout.RawFrames)
      a.Decode(*a.FFrames.back(), i);
    else
      CheckFrameHeader(a.FLayout.Frames[i], i);
  }
  return animation;
}

std::unique_ptr<TAnimation> TAnimation::Open(TBytesView Bytes, TNotes& Notes) {
  return Open(TLargeBytes(Bytes.begin(), Bytes.end()), Notes);
}

std::unique_ptr<TAnimation> TAnimation::New(size_t Frames, int32_t Side, uint16_t BitCount) {
  if (Frames < 1 || Frames > MaxNewAnimationFrames)
    throw EInputRefused("an animated cursor of " + std::to_string(Frames) + " frames cannot be made; 1 to " +
                        std::to_string(MaxNewAnimationFrames) + " are supported");
  std::unique_ptr<TAnimation> animation(new TAnimation);
  for (size_t i = 0; i < Frames; ++i) animation->AppendNewFrame(NewCursorOfSides({Side}, BitCount));
  return animation;
}

TCursorData& TAnimation::Decode(TAnimationFrame& Frame, size_t Index) const {
  if (!Frame.FDocument) {
    TViewStream in(FFile);
    auto document = LoadFrame(FrameFile(in, FLayout, static_cast<size_t>(Frame.FOrigin)), Index);
    if (document->Count() == 0) throw FrameUnreadable(Index, NoImage);
    Frame.FBaseline = Fingerprint(Serialized(*document));
    Frame.FDocument = std::move(document);
    Frame.FNear.reset();
    Count(Frame);
    KeepWithinBudget(Frame);
  } else if (Frame.FCounted) {
    Count(Frame);  // used last now
  }
  return *Frame.FDocument;
}

void TAnimation::Count(TAnimationFrame& Frame) const {
  Uncount(Frame);
  // A frame not from the file cannot be read again; a held one is in use.
  const bool droppable = Frame.FDocument && !Frame.FHeld && Frame.FOrigin >= 0;
  if (!droppable && !Frame.FNear) return;
  size_t bytes = Frame.FNear ? PixelBytes(*Frame.FNear) : 0;
  if (droppable) bytes += PixelBytes(*Frame.FDocument);
  Frame.FUse = FUseOrder.insert(FUseOrder.end(), &Frame);
  Frame.FCounted = true;
  Frame.FCountedBytes = bytes;
  FCountedBytes += bytes;
}

void TAnimation::Uncount(TAnimationFrame& Frame) const {
  if (!Frame.FCounted) return;
  FUseOrder.erase(Frame.FUse);
  FCountedBytes -= Frame.FCountedBytes;
  Frame.FCounted = false;
  Frame.FCountedBytes = 0;
}

void TAnimation::KeepWithinBudget(const TAnimationFrame& Keep) const {
  for (auto it = FUseOrder.begin(); FCountedBytes > DecodedFramesBudget && it != FUseOrder.end();) {
    TAnimationFrame& frame = **it++;
    if (&frame == &Keep) continue;
    Uncount(frame);
    frame.FNear.reset();
    // Unheld and from the file, its document is decoded again from it as
    // it was.
    if (!frame.FHeld && frame.FOrigin >= 0) frame.FDocument.reset();
  }
}

std::unique_ptr<TAnimation> TAnimation::OfDocument(std::unique_ptr<TCursorData> Document) {
  if (!Document) throw EListError();
  // Set before the frame is appended, so that the stored bytes and the fingerprint already
  // describe a cursor.
  Document->SetImageType(TImageType::Cursor);
  std::unique_ptr<TAnimation> animation(new TAnimation);
  animation->AppendNewFrame(std::move(Document));
  return animation;
}

std::unique_ptr<TAnimation> TAnimation::OpenXcursor(TLargeBytes Bytes, TNotes& Notes) {
  TXcursorOpened opened = TXcursorOrigin::Open(std::move(Bytes), Notes);
  std::unique_ptr<TAnimation> animation(new TAnimation);
  for (std::unique_ptr<TCursorData>& frame : opened.Frames) animation->AppendNewFrame(std::move(frame));
  animation->FSteps = std::move(opened.Steps);
  animation->FXcursor = std::move(opened.Origin);
  return animation;
}

void TAnimation::AppendNewFrame(std::unique_ptr<TCursorData> Document) {
  auto frame = std::make_unique<TAnimationFrame>();
  frame->FDocument = std::move(Document);
  frame->FData = Serialized(*frame->FDocument);
  frame->FBaseline = Fingerprint(frame->FData);
  // The size before the push is the index the new frame is about to get.
  FSteps.push_back(TAniStep{static_cast<uint32_t>(FFrames.size()), MsToJiffies(NewAnimationStepMs)});
  FFrames.push_back(std::move(frame));
}

TCursorData& TAnimation::Frame(size_t Index) {
  if (Index >= FFrames.size()) throw EListError();
  TAnimationFrame& frame = *FFrames[Index];
  TCursorData& document = Decode(frame, Index);
  frame.FHeld = true;
  Uncount(frame);
  return document;
}

void TAnimation::Release(size_t Index) {
  if (Index >= FFrames.size()) throw EListError();
  TAnimationFrame& frame = *FFrames[Index];
  if (!frame.FHeld || !frame.FDocument || frame.FOrigin < 0) return;
  if (Fingerprint(Serialized(*frame.FDocument)) != frame.FBaseline) return;
  frame.FHeld = false;
  Count(frame);
}

const TCursorData& TAnimation::Frame(size_t Index) const {
  if (Index >= FFrames.size()) throw EListError();
  return Decode(*FFrames[Index], Index);
}

TCursorData& TAnimation::FrameToSave(size_t Index) {
  if (Index >= FFrames.size()) throw EListError();
  return Decode(*FFrames[Index], Index);
}

const TCursorData* TAnimation::FrameIfDecoded(size_t Index) const {
  if (Index >= FFrames.size()) throw EListError();
  return FFrames[Index]->Decoded();
}

std::shared_ptr<const TCursorEntry> TAnimation::EntryNear(size_t Index, int32_t Side) const {
  if (Index >= FFrames.size()) throw EListError();
  TAnimationFrame& frame = *FFrames[Index];
  std::vector<int32_t> widths;
  if (const TCursorData* document = frame.Decoded()) {
    for (int32_t i = 0; i < document->Count(); ++i) widths.push_back(document->GetEntry(i).Width());
    // The document owns its entry: the pointer shares no ownership.
    return std::shared_ptr<const TCursorEntry>(std::shared_ptr<const TCursorEntry>(),
                                               &document->GetEntry(static_cast<int32_t>(NearestWidth(widths, Side))));
  }
  if (frame.FNear && frame.FNearSide == Side) {
    Count(frame);  // used last now
    return frame.FNear;
  }
  const TAniFrameChunk& chunk = FLayout.Frames.at(static_cast<size_t>(frame.FOrigin));
  TViewStream file(FFile);
  TStreamWindow in(file, chunk.Offset, chunk.Size);
  std::vector<TCursorDirEntry> records;
  try {
    records = ReadCursorDirectory(in);
  } catch (const Exception& e) {
    throw FrameUnreadable(Index, e.what());
  }
  if (records.empty()) throw FrameUnreadable(Index, NoImage);
  try {
    for (const TCursorDirEntry& record : records) widths.push_back(RecordWidth(record));
    const size_t chosen = NearestWidth(widths, Side);
    auto entry = std::make_shared<TCursorEntry>(nullptr);
    entry->SetImage(records[chosen], ReadEntryImage(in, records[chosen], static_cast<int>(chosen) + 1,
                                                    chunk.Size + TCursorData::MaxImageBytesBeyondStream));
    frame.FNear = entry;
    frame.FNearSide = Side;
    Count(frame);
    KeepWithinBudget(frame);
    return entry;
  } catch (const Exception& e) {
    throw FrameUnreadable(Index, e.what());
  }
}

uint32_t TAnimation::StepMs(size_t Index) const {
  if (Index >= FSteps.size()) throw EListError();
  return JiffiesToMs(FSteps[Index].Jiffies);
}

void TAnimation::SetSteps(std::vector<TAniStep> Steps) {
  if (Steps.empty() || Steps.size() > MaxAniSteps) throw EListError();
  // The whole list is checked before it is taken, so a refused one leaves the old steps in place.
  // Frames are checked against the present count, which is why an added frame must be inserted
  // first.
  for (const TAniStep& step : Steps)
    if (step.Frame >= FFrames.size() || step.Jiffies == 0) throw EListError();
  FSteps = std::move(Steps);
}

std::unique_ptr<TAnimationFrame> TAnimation::CopyOfFrame(size_t Index) {
  // Read only: the frame copied is not held by the copy.
  std::vector<uint8_t> bytes = Serialized(FrameToSave(Index));
  auto frame = std::make_unique<TAnimationFrame>();
  frame->FDocument = LoadFrame(bytes, Index);  // a copy: bytes are kept below
  frame->FBaseline = Fingerprint(bytes);
  frame->FData = FLayout.RawFrames ? RawFrameData(*frame->FDocument, Index) : std::move(bytes);
  return frame;
}

void TAnimation::InsertFrame(size_t Index, std::unique_ptr<TAnimationFrame> Frame) {
  if (Index > FFrames.size() || !Frame) throw EListError();
  if (FFrames.size() >= MaxAniSteps) throw EInputRefused("an animated cursor holds at most 65536 frames");
  TAnimationFrame& inserted = *Frame;
  FFrames.insert(FFrames.begin() + static_cast<std::ptrdiff_t>(Index), std::move(Frame));
  Count(inserted);
}

std::unique_ptr<TAnimationFrame> TAnimation::RemoveFrame(size_t Index) {
  if (Index >= FFrames.size()) throw EListError();
  if (FFrames.size() == 1) throw ELastFrame();
  std::unique_ptr<TAnimationFrame> frame = std::move(FFrames[Index]);
  FFrames.erase(FFrames.begin() + static_cast<std::ptrdiff_t>(Index));
  // Out of the animation, it is kept whole by whoever holds it (an undo
  // step).
  Uncount(*frame);
  return frame;
}

void TAnimation::MoveFrame(size_t From, size_t To) {
  if (From >= FFrames.size() || To >= FFrames.size()) throw EListError();
  std::unique_ptr<TAnimationFrame> frame = std::move(FFrames[From]);
  FFrames.erase(FFrames.begin() + static_cast<std::ptrdiff_t>(From));
  // To is the place after the move, counted with the frame already out: moving 0 to 2 in A, B, C
  // leaves B, C and gives B, C, A.
  FFrames.insert(FFrames.begin() + static_cast<std::ptrdiff_t>(To), std::move(frame));
}

TAniFrameOut TAnimation::FrameOut(TAnimationFrame& Frame, size_t Index) const {
  // A frame never decoded cannot have changed.
  if (!Frame.FDocument) return TAniFrameOut{{}, Frame.FOrigin};
  std::vector<uint8_t> bytes = Serialized(*Frame.FDocument);
  // An edit that was undone matches again, and the file's own chunk is kept. Empty data with an
  // origin stands for that chunk; a frame made in memory gives its FData instead.
  if (Fingerprint(bytes) == Frame.FBaseline)
    return TAniFrameOut{Frame.FOrigin >= 0 ? std::vector<uint8_t>{} : Frame.FData, Frame.FOrigin};
  // A changed frame gets origin -1, so its data is used in place of the file's chunk.
  if (FLayout.RawFrames) return TAniFrameOut{RawFrameData(*Frame.FDocument, Index), -1};
  return TAniFrameOut{std::move(bytes), -1};
}

std::vector<uint8_t> TAnimation::Save() {
  if (FXcursor) {
    std::vector<const TCursorData*> frames;
    for (const auto& frame : FFrames) frames.push_back(frame->FDocument.get());
    return FXcursor->Save(frames, FSteps);
  }
  if (FFile.empty()) {
    TAniFile ani;
    // A new animation's frames are all made, none read.
    for (const auto& frame : FFrames) ani.Frames.push_back(Serialized(*frame->FDocument));
    ani.Steps = FSteps;
    ani.Title = FTitle;
    ani.Artist = FArtist;
    return WriteAni(ani);
  }
  TAniContent content;
  for (size_t i = 0; i < FFrames.size(); ++i) content.Frames.push_back(FrameOut(*FFrames[i], i));
  content.Steps = FSteps;
  content.Title = FTitle;
  content.Artist = FArtist;
  std::vector<uint8_t> bytes = RewriteAni(FFile, FLayout, content);
  // Reading repairs some damage (a chunk claiming more than the file
  // holds); the chunks copied around a rewritten one can then fail to read
  // in the new file. Such a result is refused, not written, so that the
  // file on disk stays one that opens.
  if (TBytesView(bytes) != TBytesView(FFile)) {
    TMemoryStream written(bytes);
    TNotes notes;
    try {
      ReadAniLayout(written, notes);
    } catch (const EInputRefused& e) {
      throw EInputRefused(std::string("the changed animation cannot be written over the file's damaged chunks (") +
                          e.what() + ")");
    }
  }
  return bytes;
}

}  // namespace tandor
