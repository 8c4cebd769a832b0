// The window's side of an animated cursor (.ani), whose animation, frame
// shown and histories are the document's (editor_document.h): the frame
// strip under the view, the Image menu's frame items, playing in the
// actual-size picture and the animated live pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/animation_window.h"
#include "editor/editor_document.h"
#include "platform/controls.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/menus.h"

namespace tandor {

// The file type of an animated cursor in Save As….
inline const TFileFilter AniFileFilter = {"Animated cursors (*.ani)", "*.ani"};
// X cursors (Xcursor files) are named without an extension ("left_ptr").
inline const TFileFilter XcursorFileFilter = {"X cursors and all files", "*"};

// The view of the document's animation (TEditorDocument): it follows the
// frame shown and the animation's changes.
class TAnimationView final : private IDocumentObserver {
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

  // Creates the strip's controls on the window's form (without a place
  // until an animation is shown).
  TAnimationView(TAnimationWindow Window, TEditorDocument& Document);
  ~TAnimationView();
  TAnimationView(const TAnimationView&) = delete;
  TAnimationView& operator=(const TAnimationView&) = delete;

  bool Active() const { return FDocument.IsAnimation(); }
  const TAnimation* Animation() const { return FDocument.Animation(); }
  size_t Frame() const { return FDocument.Frame(); }

  // The frame items of the Image menu, enabled while an animation is open.
  void AddMenuItems(TMenuItem& Image);

  // Ends playing and the live pointer: the window goes.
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

  // Places the strip at Top, under the layout the form made (ClientHeight
  // grows by StripHeight); nothing without an animation.
  void ArrangeStrip(int Top);
  int BandHeight() const { return Active() ? StripHeight : 0; }
  // The strip's line of text: "Title by Artist   steps (frame:ms) 1:100 2:100",
  // its first MaxCharacters characters only (the steps beyond are not
  // written out: 65536 steps would make a megabyte of text).
  std::string StepsText(size_t MaxCharacters) const;
  // The frame shown was painted: its picture in the strip is drawn anew.
  void ShowFramePainted();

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
  // The document's announcements.
  void DocumentReplaced() override;
  void FrameShown() override;
  void PixelChanged(int32_t /*X*/, int32_t /*Y*/) override { ShowFramePainted(); }
  void EntryChanged() override { ShowFramePainted(); }
  void Execute(std::unique_ptr<TAnimationCommand> Command);
  void DrawStrip();
  // Frame Index's picture and frame line in the strip's cell at Left.
  void DrawThumb(size_t Index, int Left);
  void ShowTitle();
  void EnableItems();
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

  // The animation open, for changing or reading (a frame read for
  // changing stays held: TAnimation::Frame).
  TAnimation& Edited() const { return *FDocument.Animation(); }

  TAnimationWindow FWindow;
  TForm& FForm;
  TEditorDocument& FDocument;
  // The strip shows an animation (until another document replaces it).
  bool FShown = false;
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
