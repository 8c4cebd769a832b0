#include "document/animation_document.h"

#include <algorithm>

#include "document/errors.h"
#include "document/operations/entry_sizes.h"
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
  return hash ^ Bytes.size();
}

std::unique_ptr<TCursorData> LoadFrame(const std::vector<uint8_t>& Bytes, size_t Index) {
  auto document = std::make_unique<TCursorData>();
  TMemoryStream in(Bytes);
  try {
    document->LoadFromStream(in);
  } catch (const Exception& e) {
    throw EInputRefused("frame " + std::to_string(Index + 1) + " cannot be read: " + e.what());
  }
  return document;
}

// A raw frame (an .ani without AF_ICON) is stored as its one bitmap.
std::vector<uint8_t> RawFrameData(const TCursorData& Document, size_t Index) {
  if (Document.Count() != 1 || Document.GetEntry(0).Kind() == TImageKind::Png)
    throw EInputRefused("frame " + std::to_string(Index + 1) +
                        " cannot be saved: this animated cursor stores each frame as one bitmap");
  TMemoryStream out;
  Document.GetEntry(0).Image().Write(out);
  return std::move(out.Bytes());
}

}  // namespace

std::unique_ptr<TAnimation> TAnimation::Open(std::vector<uint8_t> Bytes, TNotes& Notes) {
  std::unique_ptr<TAnimation> animation(new TAnimation);
  TMemoryStream in(std::move(Bytes));
  TAnimation& a = *animation;
  a.FLayout = ReadAniLayout(in, Notes);
  a.FSteps = a.FLayout.Steps;
  a.FTitle = a.FLayout.Title;
  a.FArtist = a.FLayout.Artist;
  for (size_t i = 0; i < a.FLayout.Frames.size(); ++i) {
    auto frame = std::make_unique<TAnimationFrame>();
    frame->FDocument = LoadFrame(FrameFile(in, a.FLayout, i), i);
    frame->FOrigin = static_cast<int32_t>(i);
    frame->FBaseline = Fingerprint(Serialized(*frame->FDocument));
    a.FFrames.push_back(std::move(frame));
  }
  a.FFile = std::move(in.Bytes());
  return animation;
}

std::unique_ptr<TAnimation> TAnimation::New(size_t Frames, int32_t Side, uint16_t BitCount) {
  if (Frames < 1 || Frames > MaxNewAnimationFrames)
    throw EInputRefused("an animated cursor of " + std::to_string(Frames) + " frames cannot be made; 1 to " +
                        std::to_string(MaxNewAnimationFrames) + " are supported");
  std::unique_ptr<TAnimation> animation(new TAnimation);
  for (size_t i = 0; i < Frames; ++i) animation->AppendNewFrame(NewCursorOfSides({Side}, BitCount));
  return animation;
}

std::unique_ptr<TAnimation> TAnimation::OfDocument(std::unique_ptr<TCursorData> Document) {
  if (!Document) throw EListError();
  Document->SetImageType(TImageType::Cursor);
  std::unique_ptr<TAnimation> animation(new TAnimation);
  animation->AppendNewFrame(std::move(Document));
  return animation;
}

void TAnimation::AppendNewFrame(std::unique_ptr<TCursorData> Document) {
  auto frame = std::make_unique<TAnimationFrame>();
  frame->FDocument = std::move(Document);
  frame->FData = Serialized(*frame->FDocument);
  frame->FBaseline = Fingerprint(frame->FData);
  FSteps.push_back(TAniStep{static_cast<uint32_t>(FFrames.size()), MsToJiffies(NewAnimationStepMs)});
  FFrames.push_back(std::move(frame));
}

TCursorData& TAnimation::Frame(size_t Index) {
  if (Index >= FFrames.size()) throw EListError();
  return FFrames[Index]->Document();
}

const TCursorData& TAnimation::Frame(size_t Index) const {
  if (Index >= FFrames.size()) throw EListError();
  return FFrames[Index]->Document();
}

uint32_t TAnimation::StepMs(size_t Index) const {
  if (Index >= FSteps.size()) throw EListError();
  return JiffiesToMs(FSteps[Index].Jiffies);
}

void TAnimation::SetSteps(std::vector<TAniStep> Steps) {
  if (Steps.empty() || Steps.size() > MaxAniSteps) throw EListError();
  for (const TAniStep& step : Steps)
    if (step.Frame >= FFrames.size() || step.Jiffies == 0) throw EListError();
  FSteps = std::move(Steps);
}

std::unique_ptr<TAnimationFrame> TAnimation::CopyOfFrame(size_t Index) {
  std::vector<uint8_t> bytes = Serialized(Frame(Index));
  auto frame = std::make_unique<TAnimationFrame>();
  frame->FDocument = LoadFrame(bytes, Index);
  frame->FBaseline = Fingerprint(bytes);
  frame->FData = FLayout.RawFrames ? RawFrameData(*frame->FDocument, Index) : std::move(bytes);
  return frame;
}

void TAnimation::InsertFrame(size_t Index, std::unique_ptr<TAnimationFrame> Frame) {
  if (Index > FFrames.size() || !Frame) throw EListError();
  if (FFrames.size() >= MaxAniSteps) throw EInputRefused("an animated cursor holds at most 65536 frames");
  FFrames.insert(FFrames.begin() + static_cast<std::ptrdiff_t>(Index), std::move(Frame));
}

std::unique_ptr<TAnimationFrame> TAnimation::RemoveFrame(size_t Index) {
  if (Index >= FFrames.size()) throw EListError();
  if (FFrames.size() == 1) throw ELastFrame();
  std::unique_ptr<TAnimationFrame> frame = std::move(FFrames[Index]);
  FFrames.erase(FFrames.begin() + static_cast<std::ptrdiff_t>(Index));
  return frame;
}

void TAnimation::MoveFrame(size_t From, size_t To) {
  if (From >= FFrames.size() || To >= FFrames.size()) throw EListError();
  std::unique_ptr<TAnimationFrame> frame = std::move(FFrames[From]);
  FFrames.erase(FFrames.begin() + static_cast<std::ptrdiff_t>(From));
  FFrames.insert(FFrames.begin() + static_cast<std::ptrdiff_t>(To), std::move(frame));
}

TAniFrameOut TAnimation::FrameOut(TAnimationFrame& Frame, size_t Index) const {
  std::vector<uint8_t> bytes = Serialized(Frame.Document());
  if (Fingerprint(bytes) == Frame.FBaseline)
    return TAniFrameOut{Frame.FOrigin >= 0 ? std::vector<uint8_t>{} : Frame.FData, Frame.FOrigin};
  if (FLayout.RawFrames) return TAniFrameOut{RawFrameData(Frame.Document(), Index), -1};
  return TAniFrameOut{std::move(bytes), -1};
}

std::vector<uint8_t> TAnimation::Save() {
  if (FFile.empty()) {
    TAniFile ani;
    for (const auto& frame : FFrames) ani.Frames.push_back(Serialized(frame->Document()));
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
  if (bytes != FFile) {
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
