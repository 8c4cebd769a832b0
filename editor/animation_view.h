// The window's side of an animated cursor (.ani): the animation open in
// it, the frame shown (edited as any cursor document, with its own undo
// history), the frame strip under the view, the Image menu's frame items,
// playing in the actual-size picture and the animated live pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "document/animation_commands.h"
#include "document/animation_document.h"
#include "document/command_history.h"
#include "platform/controls.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/menus.h"

namespace tandor {

class TForm1;

// The file type of an animated cursor in Save As….
inline const TFileFilter AniFileFilter = {"Animated cursors (*.ani)", "*.ani"};

class TAnimationView {
public:
  // The strip: a row of frame pictures ThumbSide pixels square, ThumbCell
  // apart (a frame line around each), the frame shown framed in white; a
  // line of text below it with the title, artist and every step's frame
  // and time.
  static constexpr int ThumbSide = 32;
  static constexpr int ThumbCell = ThumbSide + 4;
  static constexpr int StripMargin = 8;
  static constexpr int StepsLineHeight = 16;
  static constexpr int StripHeight = ThumbCell + StepsLineHeight + 4;
  // A step's time in the dialog: up to an hour.
  static constexpr int MaxStepMs = 3600 * 1000;
  // The most pixel bytes the live pointer's pointers kept may hold (4 a
  // pixel): each lives in the X server too, and 64 MiB is 256 pointers of
  // 256 x 256, where one per frame of 65536 such frames would be 16 GB.
  static constexpr size_t LivePointerBudget = size_t{64} << 20;

  // Creates the strip's controls (without a place until an animation is
  // shown).
  explicit TAnimationView(TForm1& Form);
  ~TAnimationView();

  bool Active() const { return FAnimation != nullptr; }
  const TAnimation* Animation() const { return FAnimation.get(); }
  size_t Frame() const { return FFrame; }

  // The frame items of the Image menu, enabled while an animation is open.
  void AddMenuItems(TMenuItem& Image);

  // Animation becomes the window's document (named FileName; IsNew: not yet
  // on disk), showing its first frame; the cursor document and its history
  // are dropped.
  void Open(std::unique_ptr<TAnimation> Animation);
  void Replace(std::unique_ptr<TAnimation> Animation, const std::string& FileName, bool IsNew);
  // No animation any more (a cursor document took its place).
  void Close();

  // Shows frame Index (the entry of the same place, the zoom kept between
  // entries of one size).
  void ShowFrame(size_t Index);
  void PreviousFrame();
  void NextFrame();
  // The frame items: each one undoable step of the animation.
  void AddFrame();
  void RemoveFrame();
  void MoveFrame(bool Later);
  void StepTimeFromDialog();
  void TextsFromDialog();

  // Undo and redo of the animation's own steps; false when there is none
  // (the window's Undo takes the frame's steps first, then these).
  bool Undo();
  bool Redo();
  // Changes not in the file apart from the shown frame's history.
  bool ModifiedElsewhere() const;
  // Writes the animation to FileName (only the changed chunks differ from
  // the file opened); every history is then at its saved state.
  TFileIdentity Write(const std::string& FileName);
  // Save As… for an animation: asks for a name (.ani added when missing).
  bool SaveAsFromDialog();

  // Places the strip under the layout the form made (ClientHeight grows
  // by StripHeight); nothing without an animation.
  void ArrangeStrip();
  int BandHeight() const { return Active() ? StripHeight : 0; }
  // The strip's line of text: "Title by Artist   steps (frame:ms) 1:100 2:100",
  // its first MaxCharacters characters only (the steps beyond are not
  // written out: 65536 steps would make a megabyte of text).
  std::string StepsText(size_t MaxCharacters) const;

  // Play (Space): the steps in turn in the actual-size picture at their
  // times, scheduled by absolute time from the start, until stopped
  // (Space again, or any change of frame or animation). Every frame played
  // is read first (CheckStepsReadable); a step's frame dropped since
  // (DecodedFramesBudget) is decoded again when the step is shown.
  void TogglePlay();
  void StopPlay();
  bool Playing() const { return FPlayTimer != 0; }
  // While playing: the step shown, and how late each step was shown
  // (seconds after its time), for measuring the timer.
  size_t PlayedStep() const { return FPlayStep; }
  const std::vector<double>& Lateness() const { return FLateness; }

  // The live pointer of a press on the actual-size picture: the frames'
  // pointers in turn at the steps' times (the entry of the shown one's
  // place in each frame) until EndLivePointer. Every frame the steps show
  // is read first (CheckStepsReadable); a frame's pointer is made when its
  // step first comes and kept for its later steps, while the pointers kept
  // hold no more than LivePointerBudget (beyond, all but the one shown are
  // destroyed).
  void BeginLivePointer();
  void EndLivePointer();
  bool LivePointerShown() const { return !FPointerOfFrame.empty(); }

  TImage* Strip = nullptr;
  TLabel* StepsLine = nullptr;

private:
  // After an animation command: the frame to show, the rest following.
  void Changed(size_t Frame);
  void Execute(std::unique_ptr<TAnimationCommand> Command);
  void DrawStrip();
  void ShowTitle();
  void EnableItems();
  // Keeps the shown frame's history (or, when it has none, releases the
  // frame unless it is Next, the one shown next) and drops those of frames
  // no longer in the animation (their documents may go with an undone
  // step).
  void StashHistory(const TCursorData& Next);
  size_t FirstShownThumb() const;
  void StripMouseDown(int X);
  void ShowPlayStep();
  // Ends playing without drawing the edited frame back.
  void CancelPlay();
  void PlayTick();
  void PointerTick();
  // Decodes once each frame the steps show (EInputRefused for the first
  // that cannot be read), so that such a frame stops nothing midway; the
  // budget drops those read before when they do not all fit.
  void CheckStepsReadable() const;
  // The live pointer of step Step's frame, made when not kept.
  HCURSOR PointerOfStep(size_t Step);
  // Seconds from the start of the steps to the end of step Step.
  double StepEnd(size_t Step) const;

  TForm1& FForm;
  std::unique_ptr<TAnimation> FAnimation;
  size_t FFrame = 0;
  TAnimationHistory FHistory;
  // The frames' histories but the shown one's (that is the form's).
  std::map<const TCursorData*, TCommandHistory> FHistories;
  // A frame's history was dropped while it held unsaved changes.
  bool FUnsavedDropped = false;
  std::vector<TMenuItem*> FItems;

  // Playing: the timer, the start, the step shown and its number of
  // loops (for its absolute time).
  int FPlayTimer = 0;
  double FPlayStart = 0;
  size_t FPlayStep = 0;
  double FLoopStart = 0;
  std::vector<double> FLateness;

  // The animated live pointer: the pointers made of frames (steps of one
  // frame share it) and their pixel bytes, the one shown, the timer
  // cycling them.
  struct TMadePointer {
    HCURSOR Pointer;
    size_t Bytes;
  };
  std::map<uint32_t, TMadePointer> FPointerOfFrame;
  size_t FPointerBytes = 0;
  HCURSOR FPointerShown = nullptr;
  int FPointerTimer = 0;
  size_t FPointerStep = 0;
  double FPointerStart = 0;
};

}  // namespace tandor
