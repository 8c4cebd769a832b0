/*
 * Carries out edits of an animation's steps, frames and texts, and takes them back. Step edits are
 * undone by restoring a whole saved list, while an added or removed frame moves between command
 * and animation by ownership. Frames are known by index alone, so Undo needs the animation just as
 * Do left it.
 */
#include "document/animation_commands.h"

#include <algorithm>

#include "document/errors.h"

namespace tandor {

namespace {

// Capacity rather than size, because the allocated block is what counts.
size_t StepBytes(const std::vector<TAniStep>& Steps) { return Steps.capacity() * sizeof(TAniStep); }

// The pointer is null while the animation owns the frame, which then adds nothing to the command.
size_t FrameBytes(const std::unique_ptr<TAnimationFrame>& Frame) {
  if (!Frame) return 0;
  size_t bytes = sizeof(TAnimationFrame);
  // A frame never decoded holds nothing beyond the file's bytes.
  const TCursorData* document = Frame->Decoded();
  if (!document) return bytes;
  for (int32_t i = 0; i < document->Count(); ++i) bytes += static_cast<size_t>(document->GetEntry(i).ImageSize());
  return bytes;
}

// With three frames, steps 0, 1, 2 pass; 0, 2, 1 and 0, 1 do not.
bool InOrder(const std::vector<TAniStep>& Steps, size_t Frames) {
  if (Steps.size() != Frames) return false;
  for (size_t i = 0; i < Steps.size(); ++i)
    if (Steps[i].Frame != i) return false;
  return true;
}

}  // namespace

std::unique_ptr<TStepsChange> TStepsChange::StepTime(const TAnimation& Animation, size_t Step, uint32_t Ms) {
  const std::vector<TAniStep>& steps = Animation.Steps();
  if (Step >= steps.size()) throw EListError();
  // Compared in jiffies, so a change lost in rounding makes no command: 16 ms and 17 ms are both 1
  // jiffy.
  const uint32_t jiffies = MsToJiffies(Ms);
  if (steps[Step].Jiffies == jiffies) return nullptr;
  std::vector<TAniStep> after = steps;
  after[Step].Jiffies = jiffies;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<TStepsChange>(new TStepsChange(steps, std::move(after), steps[Step].Frame));
}

size_t TStepsChange::Do(TAnimation& Animation) {
  Animation.SetSteps(FAfter);
  return FFrame;
}

size_t TStepsChange::Undo(TAnimation& Animation) {
  Animation.SetSteps(FBefore);
  return FFrame;
}

size_t TStepsChange::MemoryBytes() const { return sizeof(*this) + StepBytes(FBefore) + StepBytes(FAfter); }

size_t TAddFrame::Do(TAnimation& Animation) {
  // Undo refills FCopy, so a redo skips this block and puts the same frame back.
  if (!FCopy) {
    // First Do: the copy and the steps are made from the animation as it is.
    FCopy = Animation.CopyOfFrame(FFrame);
    FBefore = Animation.Steps();
    const auto frame = static_cast<uint32_t>(FFrame);
    FAfter.clear();
    // These defaults hold when no step shows the frame; otherwise the last match wins. The step
    // list must not be empty.
    size_t place = FBefore.size();
    uint32_t jiffies = FBefore.back().Jiffies;
    for (size_t s = 0; s < FBefore.size(); ++s)
      if (FBefore[s].Frame == frame) {
        place = s + 1;
        jiffies = FBefore[s].Jiffies;
      }
    for (size_t s = 0; s < FBefore.size(); ++s) {
      TAniStep step = FBefore[s];
      // The copy takes index frame + 1, so later frames shift up. Copying frame 1 turns steps 0,
      // 1, 2 into 0, 1, 3, and the new step makes them 0, 1, 2, 3.
      if (step.Frame > frame) ++step.Frame;
      FAfter.push_back(step);
    }
    FAfter.insert(FAfter.begin() + static_cast<std::ptrdiff_t>(place), TAniStep{frame + 1, jiffies});
  }
  Animation.InsertFrame(FFrame + 1, std::move(FCopy));
  Animation.SetSteps(FAfter);
  return FFrame + 1;
}

size_t TAddFrame::Undo(TAnimation& Animation) {
  // Steps go back first, so that none still names the copy when it is removed.
  Animation.SetSteps(FBefore);
  FCopy = Animation.RemoveFrame(FFrame + 1);
  return FFrame;
}

size_t TAddFrame::MemoryBytes() const {
  return sizeof(*this) + FrameBytes(FCopy) + StepBytes(FBefore) + StepBytes(FAfter);
}

size_t TRemoveFrame::Do(TAnimation& Animation) {
  FBefore = Animation.Steps();
  FHeld = Animation.RemoveFrame(FFrame);
  const auto frame = static_cast<uint32_t>(FFrame);
  std::vector<TAniStep> after;
  for (TAniStep step : FBefore) {
    if (step.Frame == frame) continue;
    if (step.Frame > frame) --step.Frame;
    after.push_back(step);
  }
  // FrameCount no longer includes the removed frame: taking out frame 2 of three shows frame 1.
  const size_t shown = std::min(FFrame, Animation.FrameCount() - 1);
  if (after.empty()) {
    // An empty result means every old step showed this frame, so the search finds the first of
    // them.
    const auto removed =
        std::find_if(FBefore.begin(), FBefore.end(), [&](const TAniStep& s) { return s.Frame == frame; });
    after.push_back(TAniStep{static_cast<uint32_t>(shown), removed->Jiffies});
  }
  Animation.SetSteps(std::move(after));
  return shown;
}

size_t TRemoveFrame::Undo(TAnimation& Animation) {
  // The frame returns before the steps that name it.
  Animation.InsertFrame(FFrame, std::move(FHeld));
  Animation.SetSteps(FBefore);
  return FFrame;
}

size_t TRemoveFrame::MemoryBytes() const { return sizeof(*this) + FrameBytes(FHeld) + StepBytes(FBefore); }

size_t TMoveFrame::Do(TAnimation& Animation) {
  const size_t count = Animation.FrameCount();
  // Checked before anything changes, so a refused move leaves the animation and FBefore untouched.
  if (FFrame >= count || (FLater ? FFrame + 1 >= count : FFrame == 0)) throw EListError();
  const size_t other = FLater ? FFrame + 1 : FFrame - 1;
  FBefore = Animation.Steps();
  std::vector<TAniStep> after = FBefore;
  for (TAniStep& step : after)
    if (step.Frame == FFrame)
      step.Frame = static_cast<uint32_t>(other);
    else if (step.Frame == other)
      step.Frame = static_cast<uint32_t>(FFrame);
  // Tested on the old list, since relabelling has already broken the order. Moving frame 0 later
  // turns 0, 1, 2 into 1, 0, 2; swapping the entries restores 0, 1, 2, each duration staying with
  // its picture.
  if (InOrder(FBefore, count)) std::swap(after[FFrame], after[other]);
  Animation.MoveFrame(FFrame, other);
  Animation.SetSteps(std::move(after));
  return other;
}

size_t TMoveFrame::Undo(TAnimation& Animation) {
  const size_t other = FLater ? FFrame + 1 : FFrame - 1;
  Animation.MoveFrame(other, FFrame);
  Animation.SetSteps(FBefore);
  return FFrame;
}

std::unique_ptr<TSetAnimationText> TSetAnimationText::Make(const TAnimation& Animation, TField Field, std::string Text,
                                                           size_t Frame) {
  const std::string& now = Field == TField::Title ? Animation.Title() : Animation.Artist();
  // A group's Add ignores this null, so unchanged texts need no check by the caller.
  if (now == Text) return nullptr;
  return std::unique_ptr<TSetAnimationText>(new TSetAnimationText(Field, now, std::move(Text), Frame));
}

size_t TSetAnimationText::Set(TAnimation& Animation, const std::string& Text) const {
  if (FField == TField::Title)
    Animation.SetTitle(Text);
  else
    Animation.SetArtist(Text);
  return FFrame;
}

size_t TAnimationCommandGroup::Do(TAnimation& Animation) {
  size_t frame = 0;
  for (auto& command : FCommands) frame = command->Do(Animation);
  return frame;
}

size_t TAnimationCommandGroup::Undo(TAnimation& Animation) {
  size_t frame = 0;
  // Reverse order gives each command the state its own Do left; the frame returned is then the
  // first command's, or 0 for an empty group.
  for (auto it = FCommands.rbegin(); it != FCommands.rend(); ++it) frame = (*it)->Undo(Animation);
  return frame;
}

size_t TAnimationCommandGroup::MemoryBytes() const {
  size_t bytes = sizeof(*this);
  for (const auto& command : FCommands) bytes += command->MemoryBytes();
  return bytes;
}

}  // namespace tandor
