// libFuzzer target for the .ani reader: what it accepts obeys its promises
// (steps name existing frames, no zero durations), writes and reads back
// unchanged, and converts to Xcursor and back. Opened as an editable
// animation it saves unchanged byte for byte, and saves after changes as a
// file that opens again with those changes and without repairs (what
// reading left out stays out).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "document/formats/ani_format.h"
#include "document/animation_commands.h"
#include "tests/fuzz/fuzz_check.h"

using namespace tandor;
using namespace tandor::xcur;

namespace {

void SaveEdited(const std::vector<uint8_t>& Bytes) {
  std::unique_ptr<TAnimation> animation;
  try {
    TNotes notes;
    animation = TAnimation::Open(Bytes, notes);
  } catch (const EInputRefused&) {
    return;  // a frame that is no cursor
  }
  fuzz::Check(animation->Save() == Bytes, "an unchanged animation saves changed");
  // Every frame asked for, as the strip (one entry) and as the window
  // (decoded): a frame that cannot be read stays undecoded, and decoding
  // changes nothing that is saved.
  for (size_t i = 0; i < animation->FrameCount(); ++i) {
    try {
      const auto entry = animation->EntryNear(i, 32);
      fuzz::Check(entry != nullptr && entry->Width() >= 1, "a frame's entry is empty");
    } catch (const EInputRefused&) {
    }
    try {
      animation->Frame(i);
      animation->EntryNear(i, 32);
    } catch (const EInputRefused&) {
      fuzz::Check(animation->FrameIfDecoded(i) == nullptr, "a frame that cannot be read is kept half decoded");
    }
  }
  fuzz::Check(animation->Save() == Bytes, "decoded frames save changed");
  TAnimationHistory history;
  history.Execute(TSetAnimationText::Make(*animation, TSetAnimationText::TField::Title, "fuzz", 0), *animation);
  history.Execute(TStepsChange::StepTime(*animation, 0, 1000), *animation);
  try {
    history.Execute(std::make_unique<TAddFrame>(0), *animation);
  } catch (const EInputRefused&) {
    // a frame that cannot be read, or a raw frame that cannot be stored as
    // one bitmap
  }
  std::vector<uint8_t> saved;
  try {
    saved = animation->Save();
  } catch (const EInputRefused&) {
    return;
  }
  TNotes notes;
  const std::unique_ptr<TAnimation> back = TAnimation::Open(saved, notes);
  // What reading repaired is saved as read (unless the edits changed
  // nothing, and the file is kept as it is): only chunks it ignores whole
  // are carried, and say so again.
  for (const std::string& note : saved == Bytes ? TNotes{} : notes) {
    if (note.find("second 'anih' chunk") != std::string::npos) continue;
    std::fprintf(stderr, "note: %s\n", note.c_str());
    fuzz::Check(false, "an edited save needs repair again");
  }
  fuzz::Check(back->Title() == "fuzz", "the new title is lost");
  fuzz::Check(back->Steps() == animation->Steps(), "the new steps are lost");
  fuzz::Check(back->FrameCount() == animation->FrameCount(), "the new frame is lost");
  while (history.CanUndo()) history.Undo(*animation);
  fuzz::Check(animation->Save() == Bytes, "undoing every change does not give the file back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<uint8_t> bytes(Data, Data + Size);
  TAniFile ani;
  try {
    TNotes notes;
    ani = ReadAni(bytes, notes);
  } catch (const EInputRefused&) {
    return 0;
  }
  fuzz::Check(!ani.Steps.empty() && !ani.Frames.empty(), "accepted without steps or frames");
  for (const TAniStep& step : ani.Steps) {
    fuzz::Check(step.Frame < ani.Frames.size(), "a step names a missing frame");
    fuzz::Check(step.Jiffies >= 1, "a step lasts 0 jiffies");
  }
  TNotes notes;
  const TAniFile back = ReadAni(WriteAni(ani), notes);
  fuzz::Check(notes.empty(), "the written file reads back with notes");
  fuzz::Check(back.Frames == ani.Frames && back.Steps.size() == ani.Steps.size(),
              "the written file reads back changed");
  fuzz::ConvertTwice(bytes);
  SaveEdited(bytes);
  return 0;
}
