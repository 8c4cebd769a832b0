// The editor's document without a window: what it announces to its views
// for each change, and the state it keeps across frames and saves.
#include "editor/editor_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/streams.h"
#include "tests/editor/editor_harness.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor::testing {
namespace {

// Writes down every announcement, one short line each.
class TRecordingView : public IDocumentObserver {
public:
  explicit TRecordingView(TEditorDocument& Document) : FDocument(Document) { Document.Subscribe(*this); }
  ~TRecordingView() { FDocument.Unsubscribe(*this); }
  TRecordingView(const TRecordingView&) = delete;
  TRecordingView& operator=(const TRecordingView&) = delete;

  // The announcements since the last call.
  std::vector<std::string> Take() { return std::move(FHeard); }

  void DocumentReplaced() override { FHeard.push_back("replaced"); }
  void EntryShown() override { FHeard.push_back("entry " + std::to_string(FDocument.Index())); }
  void EntriesChanged() override { FHeard.push_back("entries, showing " + std::to_string(FDocument.Index())); }
  void PixelChanged(int32_t X, int32_t Y) override {
    FHeard.push_back("pixel " + std::to_string(X) + "," + std::to_string(Y));
  }
  void EntryChanged() override { FHeard.push_back("entry changed"); }
  void HotSpotChanged(TPoint Before) override {
    FHeard.push_back("hotspot from " + std::to_string(Before.X) + "," + std::to_string(Before.Y));
  }
  void FrameShown() override { FHeard.push_back("frame " + std::to_string(FDocument.Frame())); }
  void SavedStateChanged() override { FHeard.push_back(FDocument.Modified() ? "modified" : "saved"); }

private:
  TEditorDocument& FDocument;
  std::vector<std::string> FHeard;
};

using TLines = std::vector<std::string>;

std::unique_ptr<TCursorData> ThreeEntryCursor() {
  auto cursor = std::make_unique<TCursorData>();
  TMemoryStream in(fixtures::BuildCursorFile(ThreeEntries()));
  cursor->LoadFromStream(in);
  return cursor;
}

// Paints pixel (X, Y) of the entry shown with a colour it does not hold.
void PaintOther(TEditorDocument& Document, int32_t X, int32_t Y) {
  TCursorEntry& entry = Document.CurrentEntry();
  const std::vector<uint8_t> before = entry.PixelState();
  bool isXor = false;
  const TRgba held = entry.PixelAt(X, Y, &isXor);
  int32_t color = 0;
  while (entry.PaletteColor(color).R == held.R && entry.PaletteColor(color).G == held.G &&
         entry.PaletteColor(color).B == held.B)
    ++color;
  Document.PixelPainted(X, Y, entry.Paint(X, Y, color, TPaintMode::Opaque));
  Document.Record(TPixelChange::Make(entry.Id(), before, entry.PixelState()));
}

TEST(EditorDocument, ShowingAndPaintingAnnounceWhatChanged) {
  TEditorDocument document;
  TRecordingView view(document);
  document.OpenCursor(ThreeEntryCursor(), "three.cur", false);
  EXPECT_EQ(view.Take(), TLines{});
  document.Show();
  EXPECT_EQ(view.Take(), TLines{"replaced"});
  document.ShowEntry(1);
  EXPECT_EQ(view.Take(), TLines{"entry 1"});
  EXPECT_EQ(document.HotX(), 5);
  EXPECT_EQ(document.HotY(), 7);

  // The saved state is announced when it changes, not at every pixel.
  PaintOther(document, 2, 3);
  EXPECT_EQ(view.Take(), (TLines{"modified", "pixel 2,3"}));
  PaintOther(document, 4, 3);
  EXPECT_EQ(view.Take(), TLines{"pixel 4,3"});
  document.Undo();
  document.Undo();
  EXPECT_EQ(view.Take(), (TLines{"entry changed", "saved", "entry changed"}));
  EXPECT_FALSE(document.Modified());
}

TEST(EditorDocument, EachStepAnnouncesTheEntryToShow) {
  TEditorDocument document;
  document.OpenCursor(ThreeEntryCursor(), "three.cur", false);
  document.Show();
  document.ShowEntry(2);
  TRecordingView view(document);
  const TEntryId last = document.CurrentEntry().Id();

  // Moved: another entry is shown, the entries stay as many.
  document.Execute(std::make_unique<TMoveEntry>(last, 0));
  document.StepShown(document.Cursors()->IndexOf(last));
  EXPECT_EQ(view.Take(), (TLines{"modified", "entry 0"}));
  // Removed: the entries changed; the entry at the same place is shown.
  document.Execute(std::make_unique<TRemoveEntry>(last));
  document.StepShown(0);
  EXPECT_EQ(view.Take(), TLines{"entries, showing 0"});
  // Undone: the entry comes back, as it was.
  document.Undo();
  EXPECT_EQ(view.Take(), TLines{"entries, showing 0"});
  EXPECT_EQ(document.HotX(), 31);
  // A step that shows nothing announces nothing but the saved state.
  document.StepShown(-1);
  EXPECT_EQ(view.Take(), TLines{});
}

TEST(EditorDocument, HotSpotMoveIsOneStepAnnouncedWithWhereItWas) {
  TEditorDocument document;
  document.OpenCursor(ThreeEntryCursor(), "three.cur", false);
  document.Show();
  document.ShowEntry(1);
  TRecordingView view(document);
  document.MoveHotSpot(TPoint{9, 7});
  EXPECT_EQ(view.Take(), (TLines{"modified", "hotspot from 5,7"}));
  EXPECT_EQ(document.Cursors()->GetHotSpot(1).X, 9);
  EXPECT_TRUE(document.History().CanUndo());
  document.Undo();
  EXPECT_EQ(view.Take(), (TLines{"saved", "entry changed"}));
  EXPECT_EQ(document.HotX(), 5);
}

TEST(EditorDocument, EachFrameKeepsItsOwnSteps) {
  TEditorDocument document;
  TRecordingView view(document);
  document.OpenAnimation(TAnimation::New(3), "", true);
  document.Show();
  EXPECT_TRUE(document.Untitled());
  document.ShowFrame(1);
  EXPECT_EQ(view.Take(), (TLines{"replaced", "frame 1"}));
  PaintOther(document, 0, 0);
  view.Take();
  // Another frame: its history is its own; the painted one stays changed.
  document.ShowFrame(2);
  EXPECT_FALSE(document.History().CanUndo());
  EXPECT_TRUE(document.Modified());
  document.ShowFrame(1);
  EXPECT_TRUE(document.History().CanUndo());
  EXPECT_EQ(view.Take(), (TLines{"frame 2", "frame 1"}));
  // A step of the animation itself: undone after the frame's own steps.
  document.ExecuteOnAnimation(std::make_unique<TRemoveFrame>(0));
  EXPECT_EQ(document.Animation()->FrameCount(), 2u);
  EXPECT_EQ(view.Take(), TLines{"frame 0"});
  EXPECT_FALSE(document.UndoesAnimation());
  document.Undo();
  EXPECT_TRUE(document.UndoesAnimation());
  document.Undo();
  EXPECT_EQ(document.Animation()->FrameCount(), 3u);
  EXPECT_FALSE(document.Modified());
}

TEST(EditorDocument, SavingMakesItTheFileOnDisk) {
  TTempFolder folder;
  const std::string name = folder.File("saved.cur");
  TEditorDocument document;
  document.OpenCursor(ThreeEntryCursor(), name, true);
  document.Show();
  PaintOther(document, 1, 1);
  TRecordingView view(document);
  document.Save(name);
  EXPECT_EQ(view.Take(), TLines{"saved"});
  EXPECT_FALSE(document.NewFile());
  EXPECT_EQ(document.OnDisk(), FileIdentityOf(name));
  // Saved as an animation: the cursor becomes its one frame, its steps kept.
  const std::string ani = folder.File("saved.ani");
  document.SaveAsAnimation(ani);
  document.Show();
  EXPECT_TRUE(document.IsAnimation());
  EXPECT_EQ(document.FileName(), ani);
  EXPECT_TRUE(document.History().CanUndo());
  EXPECT_FALSE(document.Modified());
  EXPECT_EQ(document.OnDisk(), FileIdentityOf(ani));
}

}  // namespace
}  // namespace tandor::testing
