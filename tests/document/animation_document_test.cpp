#include "document/animation_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "base/streams.h"
#include "document/animation_commands.h"
#include "document/errors.h"
#include "document/operations/entry_convert.h"
#include "tests/document/ani_bytes.h"
#include "tests/fixtures/allocation_meter.h"
#include "tests/fixtures/animation_fixtures.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using namespace testing::ani;

// The seed sets the number of entries: Frame(0) holds one 4-bit entry, Frame(1) two.
// FrameCommandsAndTheirSteps tells frames apart by that count, so changing it here breaks the
// names used there.
Bytes Frame(int Seed) { return fixtures::BuildCursorFile(Seed + 1, {4}); }

// An odd chunk whose pad byte is not 0: copied, it stays so.
Bytes OddJunk() {
  Bytes junk = Chunk("junk", {1, 2, 3});
  // Three data bytes make the length odd, so Chunk ends with a pad byte, and back() is that byte
  // rather than data.
  junk.back() = 0xEE;
  return junk;
}

// A file with a part of every kind a writer must keep: unknown chunks at
// the top and inside the frame list, another list, INFO with an unknown
// text, steps in an order of their own.
Bytes RichFile() {
  // Tests below rely on these positions: the junk is top-level chunk 0, INFO is 1, 'anih' is 2 and
  // 'abcd' is last, while 'xtra' is child 1 of the frame list, between the two icons. Rates 1, 2,
  // 3 with sequence 0, 1, 0 give the steps (0, 1), (1, 2), (0, 3); the 5 in the header shows up in
  // none of them.
  return Riff({OddJunk(), List("INFO", {Chunk("INAM", {'a', 'b', 0}), Chunk("ICOP", {'c', 0})}),
               Anih(2, 3, 5, IconFlag | SequenceFlag), Chunk("rate", U32s({1, 2, 3})), Chunk("seq ", U32s({0, 1, 0})),
               List("fram", {Chunk("icon", Frame(0)), Chunk("xtra", {9, 9}), Chunk("icon", Frame(1))}),
               List("abcd", {Chunk("zzzz", {7})})});
}

std::unique_ptr<TAnimation> Open(const Bytes& File) {
  // The notes are dropped, so a repair made while opening goes unnoticed here; a test that cares
  // passes its own TNotes to TAnimation::Open.
  TNotes notes;
  return TAnimation::Open(File, notes);
}

// The file read back must need no repair.
TAniLayout LayoutOf(const Bytes& File) {
  TMemoryStream in(File);
  TNotes notes;
  TAniLayout layout = ReadAniLayout(in, notes);
  // The message is built only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(notes.empty()) << notes.front();
  return layout;
}

// [Start, End) of the chunk at Place.
std::pair<size_t, size_t> Span(const TAniLayout& Layout, TAniChunkPlace Place) {
  // A negative Child means the place is the top-level chunk itself, as for 'rate'; otherwise it is
  // a child of that list, as for a frame. at() throws on a bad index instead of reading past the
  // vector.
  const TAniChunk& list = Layout.Chunks.at(static_cast<size_t>(Place.List));
  const TAniChunk& c = Place.Child < 0 ? list : list.Children.at(static_cast<size_t>(Place.Child));
  return {static_cast<size_t>(c.Start), static_cast<size_t>(c.End)};
}

// Positions where two files of equal length differ lie inside [From, To),
// or are the RIFF and the frame list's length fields.
void ExpectOnlyChanged(const Bytes& Before, const Bytes& After, size_t From, size_t To) {
  // Equal sizes are asserted first because the loop indexes both files with one counter. A failed
  // ASSERT leaves only this helper: the test is marked as failed, but its caller goes on.
  ASSERT_EQ(Before.size(), After.size());
  for (size_t i = 0; i < Before.size(); ++i)
    if (Before[i] != After[i]) ASSERT_TRUE(i >= From && i < To) << "byte " << i << " changed";
}

TEST(AnimationDocument, UnchangedFilesSaveAsTheyWere) {
  fixtures::EntrySpec rawSpec;
  rawSpec.Width = 16;
  rawSpec.Height = 16;
  Bytes trailing = Riff({Anih(1, 1, 3), List("fram", {Chunk("icon", Frame(0))})});
  trailing.insert(trailing.end(), {'x', 'y', 'z'});
  Bytes riffPastEnd = Riff({Anih(1, 1, 3), List("fram", {Chunk("icon", Frame(0))})});
  // This raises only the low byte of the little-endian RIFF length at offset 4. If the fixture's
  // size changes so that this byte passes 255, it wraps and the length shrinks instead of pointing
  // past the end.
  riffPastEnd[4] += 100;
  const std::pair<const char*, Bytes> cases[] = {
      {"rich", RichFile()},
      {"trailing bytes", trailing},
      {"RIFF size past the end", riffPastEnd},
      {"no pad byte", Riff({List("INFO", {Chunk("INAM", {'a', 'b', 0}, {}, false)}), Anih(1, 1, 2),
                            List("fram", {Chunk("icon", Frame(0))})})},
      {"raw frames", Riff({Anih(1, 1, 3, 0), List("fram", {Chunk("icon", fixtures::BuildImage(rawSpec))})})},
  };
  for (const auto& [name, file] : cases) {
    auto animation = Open(file);
    // The first save comes before any frame is decoded, the second after frame 0 has been opened,
    // so both states must write the file's own bytes.
    EXPECT_EQ(animation->Save(), file) << name;
    // Opening a frame's document and looking at it changes nothing.
    animation->Frame(0).GetEntry(0).Picture();
    EXPECT_EQ(animation->Save(), file) << name;
  }
}

// A repaired file edited as the .ani fuzzer edits it (ani_fuzzer.cpp's
// SaveEdited: a title, a step's time, a frame added) saves what was shown
// and edited: it opens again with those frames, steps and title, and
// needs no repair, so that what reading left out stays out.
TEST(AnimationDocument, RepairedFilesSaveWhatWasShown) {
  const Bytes frame = Chunk("icon", Frame(0));
  // After the RIFF data, bytes that claim more than the file holds; one
  // byte later, as the RIFF's pad byte once put them, they read as an empty
  // chunk and a frame list. The chunk without its pad byte makes the RIFF
  // odd, and the RIFF has no pad byte either.
  const Bytes acon{'A', 'C', 'O', 'N'};
  Bytes tail =
      Chunk("RIFF", Join({acon, Anih(1, 1, 6), Chunk("junk", {'x'}, {}, false), List("fram", {frame})}), {}, false);
  const Bytes hidden = Join({{'p', 'a', 'd', 0, 0, 0, 0}, List("fram", {frame})});
  tail.insert(tail.end(), hidden.begin(), hidden.end());
  const std::string longArtist(MaxAniInfoTextBytes + 10, 'a');
  const std::pair<const char*, Bytes> cases[] = {
      {"bytes after the RIFF", tail},
      {"stray bytes in the frame list", Riff({Anih(1, 1, 6), List("fram", {frame, Bytes{1, 2, 3, 4, 5}})})},
      // The title is the one the edit sets: the list holds no change.
      {"stray bytes in an INFO list", Riff({List("INFO", {Chunk("INAM", {'f', 'u', 'z', 'z', 0}), Bytes{1, 2}}),
                                            Anih(1, 1, 6), List("fram", {frame})})},
      {"no pad byte", Riff({Anih(1, 1, 6), Chunk("junk", {'x'}, {}, false), List("fram", {frame})})},
      {"sequence flag without 'seq '", Riff({Anih(1, 1, 6, IconFlag | SequenceFlag), List("fram", {frame})})},
      {"artist cut", Riff({List("INFO", {Chunk("IART", Bytes(longArtist.begin(), longArtist.end()))}), Anih(1, 1, 6),
                           List("fram", {frame})})},
  };
  for (const auto& [name, file] : cases) {
    TNotes notes;
    const auto animation = TAnimation::Open(file, notes);
    ASSERT_FALSE(notes.empty()) << name;
    ASSERT_EQ(animation->FrameCount(), 1u) << name;
    TAnimationHistory history;
    history.Execute(TSetAnimationText::Make(*animation, TSetAnimationText::TField::Title, "fuzz", 0), *animation);
    history.Execute(TStepsChange::StepTime(*animation, 0, 1000), *animation);
    history.Execute(std::make_unique<TAddFrame>(0), *animation);
    TNotes backNotes;
    const auto back = TAnimation::Open(animation->Save(), backNotes);
    EXPECT_EQ(back->Title(), "fuzz") << name;
    EXPECT_EQ(back->Artist(), animation->Artist()) << name;
    EXPECT_EQ(back->Steps(), animation->Steps()) << name;
    EXPECT_EQ(back->FrameCount(), animation->FrameCount()) << name;
    EXPECT_EQ(backNotes, TNotes{}) << name;
    while (history.CanUndo()) history.Undo(*animation);
    EXPECT_EQ(animation->Save(), file) << name;
  }
}

TEST(AnimationDocument, PaintedFrameChangesOnlyItsChunk) {
  const Bytes file = RichFile();
  auto animation = Open(file);
  TCursorEntry& entry = animation->Frame(1).GetEntry(1);
  // The colour index depends on the pixel's present colour, so that the paint has something to
  // change; the assertion stops the test if Paint reports otherwise.
  ASSERT_TRUE(entry.Paint(3, 4, entry.PixelAt(3, 4) == TRgba{} ? 1 : 0, TPaintMode::Opaque));
  const Bytes saved = animation->Save();
  const TAniLayout before = LayoutOf(file);
  const auto [from, to] = Span(before, before.Frames[1].Place);
  // The first 8 bytes of a chunk are its id and length. Starting at from + 8 demands that both
  // stay the same, as painting does not alter the frame's size.
  ExpectOnlyChanged(file, saved, from + 8, to);
  EXPECT_EQ(LayoutOf(saved).Steps, before.Steps);
  EXPECT_EQ(Open(saved)->Frame(1).GetEntry(1).PixelAt(3, 4), entry.PixelAt(3, 4));
}

TEST(AnimationDocument, ResizedFrameKeepsEverythingAroundIt) {
  const Bytes file = RichFile();
  auto animation = Open(file);
  TCursorData& frame = animation->Frame(0);
  // The command runs directly on the frame's document, not through a TAnimationHistory. Going from
  // 4 to 32 bits per pixel makes the image longer, so the chunk, the frame list and the RIFF all
  // need new lengths.
  ConvertEntryCommand(frame, frame.GetEntry(0).Id(), TEntryFormat::Bmp32)->Do(frame);
  const Bytes saved = animation->Save();
  const TAniLayout before = LayoutOf(file);
  const TAniLayout after = LayoutOf(saved);
  // Every length is what is written.
  EXPECT_EQ(testing::ani::Bytes(saved.begin() + 4, saved.begin() + 8), U32s({static_cast<uint32_t>(saved.size() - 8)}));
  // Bytes before the frame's chunk (but the RIFF and list lengths) and
  // every chunk after it are the file's.
  const auto [from, to] = Span(before, before.Frames[0].Place);
  const auto [newFrom, newTo] = Span(after, after.Frames[0].Place);
  // The growth is inside the chunk, so its start must not move; only then can the loop below
  // compare both files at equal offsets.
  ASSERT_EQ(newFrom, from);
  // Start is the offset of the list's id, and its length field fills bytes 4 to 7 from there.
  // Those four bytes are skipped below, as are the first 8 of the file.
  const size_t framList = static_cast<size_t>(before.Chunks[static_cast<size_t>(before.Frames[0].Place.List)].Start);
  for (size_t i = 8; i < from; ++i)
    if (i < framList + 4 || i >= framList + 8) ASSERT_EQ(saved[i], file[i]) << i;
  // The tails start at different offsets, newTo and to, because the chunk grew, but they must hold
  // the same bytes: 'xtra', the second icon and the 'abcd' list.
  EXPECT_EQ(Bytes(saved.begin() + static_cast<std::ptrdiff_t>(newTo), saved.end()),
            Bytes(file.begin() + static_cast<std::ptrdiff_t>(to), file.end()));
  EXPECT_EQ(Open(saved)->Frame(0).GetEntry(0).BitCount(), 32);
}

TEST(AnimationDocument, ChangedRateRewritesOnlyTheRateChunk) {
  const Bytes file = RichFile();
  auto animation = Open(file);
  TAnimationHistory history;
  // Step 1 lasts 2 jiffies in the file. 50 ms is 50 * 60 / 1000 = 3 jiffies, so one number in the
  // 'rate' data changes and the chunk keeps its length.
  history.Execute(TStepsChange::StepTime(*animation, 1, 50), *animation);
  EXPECT_EQ(animation->Steps()[1].Jiffies, 3u);
  EXPECT_EQ(animation->StepMs(1), 50u);
  const Bytes saved = animation->Save();
  const TAniLayout before = LayoutOf(file);
  const auto [from, to] = Span(before, before.RateChunk);
  ExpectOnlyChanged(file, saved, from + 8, to);
  history.Undo(*animation);
  EXPECT_EQ(animation->Save(), file);
}

TEST(AnimationDocument, TitleAndArtistKeepTheOtherTexts) {
  const Bytes file = RichFile();
  auto animation = Open(file);
  TAnimationHistory history;
  using TField = TSetAnimationText::TField;
  history.Execute(TSetAnimationText::Make(*animation, TField::Title, "A longer title", 0), *animation);
  history.Execute(TSetAnimationText::Make(*animation, TField::Artist, "Me", 0), *animation);
  // Setting the text that is already there yields no command, so the history gains no step that
  // would undo nothing.
  EXPECT_EQ(TSetAnimationText::Make(*animation, TField::Artist, "Me", 0), nullptr);
  const Bytes saved = animation->Save();
  const TAniLayout after = LayoutOf(saved);
  EXPECT_EQ(after.Title, "A longer title");
  EXPECT_EQ(after.Artist, "Me");
  const TAniChunk& info = after.Chunks[1];
  ASSERT_TRUE(info.IsList("INFO"));
  // The file had INAM and ICOP. The title replaces the text of INAM, while the artist needs a
  // chunk of its own: that makes three children, with ICOP still at index 1.
  ASSERT_EQ(info.Children.size(), 3u);
  EXPECT_TRUE(info.Children[1].Is("ICOP"));
  // The chunk before INFO and every chunk after it are as they were.
  const Bytes junk = OddJunk();
  // The first chunk starts at offset 12, after the RIFF id, the length and the form type.
  // Comparing the whole chunk also checks its nonzero pad byte.
  EXPECT_EQ(Bytes(saved.begin() + 12, saved.begin() + 12 + static_cast<std::ptrdiff_t>(junk.size())), junk);
  const TAniLayout before = LayoutOf(file);
  EXPECT_EQ(Bytes(saved.begin() + after.Chunks[2].Start, saved.end()),
            Bytes(file.begin() + before.Chunks[2].Start, file.end()));
  // Two commands were executed, so two undos are needed; the null result above was never given to
  // the history.
  history.Undo(*animation);
  history.Undo(*animation);
  EXPECT_EQ(animation->Save(), file);

  // A file without INFO gets one at the front.
  const Bytes plain = Riff({Anih(1, 1, 2), List("fram", {Chunk("icon", Frame(0))})});
  auto bare = Open(plain);
  bare->SetTitle("t");
  const TAniLayout titled = LayoutOf(bare->Save());
  EXPECT_TRUE(titled.Chunks[0].IsList("INFO"));
  EXPECT_EQ(titled.Title, "t");
}

// Title and artist changed as one step: undone and redone together, and a
// second change of one text in the group undone before the first.
TEST(AnimationDocument, AGroupOfCommandsIsOneStep) {
  const Bytes file = RichFile();
  auto animation = Open(file);
  TAnimationHistory history;
  using TField = TSetAnimationText::TField;
  const std::string title = animation->Title(), artist = animation->Artist();
  auto both = std::make_unique<TAnimationCommandGroup>();
  both->Add(TSetAnimationText::Make(*animation, TField::Title, "First", 0));
  both->Add(nullptr);  // a text left as it is
  both->Add(TSetAnimationText::Make(*animation, TField::Artist, "Me", 0));
  ASSERT_FALSE(both->Empty());
  history.Execute(std::move(both), *animation);
  EXPECT_EQ(animation->Title(), "First");
  EXPECT_EQ(animation->Artist(), "Me");
  history.Undo(*animation);
  EXPECT_EQ(animation->Title(), title);
  EXPECT_EQ(animation->Artist(), artist);
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(animation->Save(), file);
  history.Redo(*animation);
  EXPECT_EQ(animation->Title(), "First");
  EXPECT_EQ(animation->Artist(), "Me");
  EXPECT_TRUE(TAnimationCommandGroup().Empty());
}

TEST(AnimationDocument, FrameCommandsAndTheirSteps) {
  struct Case {
    const char* Name;
    // A factory rather than a command, because Execute takes ownership of what it is given and the
    // table is const.
    std::function<std::unique_ptr<TAnimationCommand>()> Command;
    std::vector<TAniStep> Steps;  // after Do; frames 0, 1 of RichFile were A, B
    std::string Frames;           // which original frame each is (C: a copy)
    size_t Shown;
  };
  // RichFile's steps: (0, 1), (1, 2), (0, 3).
  const Case cases[] = {
      {"add after 0", [] { return std::make_unique<TAddFrame>(0); }, {{0, 1}, {2, 2}, {0, 3}, {1, 3}}, "ACB", 1},
      {"add after 1", [] { return std::make_unique<TAddFrame>(1); }, {{0, 1}, {1, 2}, {2, 2}, {0, 3}}, "ABC", 2},
      {"remove 0", [] { return std::make_unique<TRemoveFrame>(0); }, {{0, 2}}, "B", 0},
      {"remove 1", [] { return std::make_unique<TRemoveFrame>(1); }, {{0, 1}, {0, 3}}, "A", 0},
      {"move 0 later", [] { return std::make_unique<TMoveFrame>(0, true); }, {{1, 1}, {0, 2}, {1, 3}}, "BA", 1},
      {"move 1 earlier", [] { return std::make_unique<TMoveFrame>(1, false); }, {{1, 1}, {0, 2}, {1, 3}}, "BA", 0},
  };
  const Bytes file = RichFile();
  for (const Case& c : cases) {
    auto animation = Open(file);
    // Hotspot X tells the frames apart: the fixture's entries differ by frame.
    const auto name = [&](size_t Frame) {
      // Frame(0) was built with one entry and Frame(1) with two, so a count of 1 means A. A copy
      // has the count of its source and shows up under the same letter. Asking for the frame also
      // decodes it, so each frame has been decoded before the save below.
      const int32_t entries = animation->Frame(Frame).Count();
      return entries == 1 ? 'A' : 'B';
    };
    TAnimationHistory history;
    EXPECT_EQ(history.Execute(c.Command(), *animation), c.Shown) << c.Name;
    // An added frame gets a step right after the last step that shows its source, with the same
    // duration: adding after 0 puts (1, 3) behind (0, 3) and renumbers B from 1 to 2. Removing a
    // frame drops its steps and closes the gap in the numbers. Moving one renumbers the steps, so
    // playback shows the same pictures as before.
    EXPECT_EQ(animation->Steps(), c.Steps) << c.Name;
    std::string frames;
    for (size_t f = 0; f < animation->FrameCount(); ++f) frames += name(f);
    std::string want = c.Frames;
    // The digit in the case's name says which frame was copied: sizeof("add after ") - 1 is 10,
    // the index of that digit. "add after 0" turns "ACB" into "AAB". Renaming a case can therefore
    // break the check.
    for (char& w : want)
      if (w == 'C') w = c.Name[sizeof("add after ") - 1] == '0' ? 'A' : 'B';
    EXPECT_EQ(frames, want) << c.Name;
    const Bytes saved = animation->Save();
    const TAniLayout layout = LayoutOf(saved);
    EXPECT_EQ(layout.Steps, c.Steps) << c.Name;
    EXPECT_EQ(layout.Frames.size(), animation->FrameCount()) << c.Name;
    // The unknown chunks stay: 'xtra' in the frame list, the list after it.
    const TAniChunk& fram = layout.Chunks[static_cast<size_t>(layout.Frames[0].Place.List)];
    // This holds even after frame 0 is removed: the frame that is left takes the first icon's
    // place, ahead of 'xtra'.
    EXPECT_TRUE(fram.Children[1].Is("xtra")) << c.Name;
    EXPECT_TRUE(layout.Chunks.back().IsList("abcd")) << c.Name;
    history.Undo(*animation);
    EXPECT_EQ(animation->Save(), file) << c.Name;
    history.Redo(*animation);
    // Redo must write the same bytes as the first run, not merely an equivalent file.
    EXPECT_EQ(animation->Save(), saved) << c.Name;
  }
}

TEST(AnimationDocument, FrameCommandLimits) {
  auto animation = TAnimation::New(1);
  // The commands are run without a history, so the exception comes straight from Do. With a single
  // frame there is none to spare for removal and no neighbour to move past in either direction.
  EXPECT_THROW(TRemoveFrame(0).Do(*animation), ELastFrame);
  EXPECT_THROW(TMoveFrame(0, true).Do(*animation), EListError);
  EXPECT_THROW(TMoveFrame(0, false).Do(*animation), EListError);
  EXPECT_THROW(TStepsChange::StepTime(*animation, 1, 10), EListError);
  // A new step already lasts 100 ms, so there is nothing to change and no command is made. Callers
  // must be ready for null here, while a step that does not exist throws.
  EXPECT_EQ(TStepsChange::StepTime(*animation, 0, 100), nullptr);
}

TEST(AnimationDocument, NewAnimation) {
  auto animation = TAnimation::New(3);
  ASSERT_EQ(animation->FrameCount(), 3u);
  EXPECT_EQ(animation->Frame(2).GetEntry(0).Width(), 32);
  EXPECT_EQ(animation->Frame(2).GetEntry(0).BitCount(), 32);
  EXPECT_EQ(animation->Steps(), (std::vector<TAniStep>{{0, 6}, {1, 6}, {2, 6}}));
  EXPECT_EQ(animation->StepMs(0), 100u);
  TAnimationHistory history;
  history.Execute(std::make_unique<TAddFrame>(2), *animation);
  TNotes notes;
  const TAniFile back = ReadAni(animation->Save(), notes);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(back.Frames.size(), 4u);
  // The frame count must lie between 1 and MaxNewAnimationFrames; a value just outside either end
  // is refused.
  EXPECT_THROW(TAnimation::New(0), EInputRefused);
  EXPECT_THROW(TAnimation::New(MaxNewAnimationFrames + 1), EInputRefused);
}

TEST(AnimationDocument, NewAnimationOfAShape) {
  struct TCase {
    int32_t Side;
    uint16_t BitCount;
  };
  // The sides include both ends of the range: 1, and 256, which a directory record can only store
  // as 0 in its one-byte width and height.
  for (const TCase c : {TCase{1, 1}, TCase{16, 4}, TCase{48, 8}, TCase{256, 32}}) {
    SCOPED_TRACE(std::to_string(c.Side) + " x " + std::to_string(c.BitCount));
    auto animation = TAnimation::New(2, c.Side, c.BitCount);
    TNotes notes;
    const auto back = TAnimation::Open(animation->Save(), notes);
    ASSERT_EQ(back->FrameCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      ASSERT_EQ(back->Frame(i).Count(), 1);
      EXPECT_EQ(back->Frame(i).GetEntry(0).Width(), c.Side);
      EXPECT_EQ(back->Frame(i).GetEntry(0).Height(), c.Side);
      EXPECT_EQ(back->Frame(i).GetEntry(0).BitCount(), c.BitCount);
      EXPECT_EQ(back->StepMs(i), NewAnimationStepMs);
    }
  }
  EXPECT_THROW(TAnimation::New(2, 0, 32), EInputRefused);
  EXPECT_THROW(TAnimation::New(2, MaxEntrySide + 1, 32), EInputRefused);
}

TEST(AnimationDocument, OneFrameOfADocument) {
  // An icon of two entries: the frame holds both, made a cursor.
  constexpr uint16_t IconType = 1;
  fixtures::EntrySpec small;
  small.Width = small.Height = 16;
  fixtures::EntrySpec large;
  large.BitCount = 32;
  auto document = std::make_unique<TCursorData>();
  TMemoryStream in(fixtures::BuildCursorFile({small, large}, IconType));
  document->LoadFromStream(in);
  ASSERT_EQ(document->Header().ImageType, IconType);
  // The raw pointer is taken before the move and stays valid, since the animation takes over the
  // same object instead of copying it; comparing the addresses below proves that.
  const TCursorData* shown = document.get();
  auto animation = TAnimation::OfDocument(std::move(document));
  ASSERT_EQ(animation->FrameCount(), 1u);
  EXPECT_EQ(&animation->Frame(0), shown);
  EXPECT_EQ(animation->Frame(0).Header().ImageType, static_cast<uint16_t>(TImageType::Cursor));
  EXPECT_EQ(animation->Steps(), (std::vector<TAniStep>{{0, MsToJiffies(NewAnimationStepMs)}}));
  TNotes notes;
  const auto back = TAnimation::Open(animation->Save(), notes);
  EXPECT_TRUE(notes.empty());
  ASSERT_EQ(back->FrameCount(), 1u);
  ASSERT_EQ(back->Frame(0).Count(), 2);
  for (int32_t i = 0; i < 2; ++i)
    EXPECT_EQ(back->Frame(0).GetEntry(i).Picture().Pixels, shown->GetEntry(i).Picture().Pixels) << i;
  EXPECT_THROW(TAnimation::OfDocument(nullptr), EListError);
}

TEST(AnimationDocument, RawFramesSaveAsBitmaps) {
  fixtures::EntrySpec spec;
  spec.Width = 16;
  spec.Height = 16;
  const Bytes dib = fixtures::BuildImage(spec);
  const Bytes file = Riff({Anih(1, 1, 3, 0), List("fram", {Chunk("icon", dib)})});
  auto animation = Open(file);
  TCursorEntry& entry = animation->Frame(0).GetEntry(0);
  entry.Paint(0, 0, 5, TPaintMode::Opaque);
  // Header flags of 0 mark the frames as bare bitmaps. A changed frame must be written back in
  // that form too: wrapped in a cursor file, it would be longer by a header and a directory.
  const Bytes saved = animation->Save();
  ASSERT_EQ(saved.size(), file.size());  // a bitmap of the same size
  EXPECT_EQ(Open(saved)->Frame(0).GetEntry(0).PixelAt(0, 0), entry.PixelAt(0, 0));
}

// A frame whose cursor header reads but whose first image lies far past its
// chunk.
Bytes BadEntriesFrame() {
  Bytes frame = Frame(1);
  const size_t imageOffset = TCursorFileHeader::Size + 12;  // record 0's ImageOffset
  // The bytes F0 F0 F0 7F read as 0x7FF0F0F0, far past the chunk yet still positive as a signed
  // 32-bit number.
  for (size_t i = 0; i < 4; ++i) frame[imageOffset + i] = i < 3 ? 0xF0 : 0x7F;
  return frame;
}

Bytes WithBadMiddleFrame() {
  return Riff({Anih(3, 3, 2),
               List("fram", {Chunk("icon", Frame(0)), Chunk("icon", BadEntriesFrame()), Chunk("icon", Frame(2))})});
}

TEST(AnimationDocument, FramesAreDecodedWhenFirstAskedFor) {
  const Bytes file = WithBadMiddleFrame();
  auto animation = Open(file);
  ASSERT_EQ(animation->FrameCount(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(animation->FrameIfDecoded(i), nullptr) << i;
  // Saved untouched, the frame that cannot be read is kept as it is.
  EXPECT_EQ(animation->Save(), file);

  try {
    // Opening accepted this frame, so the error appears only now. The message counts from 1: index
    // 1 is "frame 2".
    animation->Frame(1);
    ADD_FAILURE() << "frame 2 was read";
  } catch (const EInputRefused& e) {
    EXPECT_NE(std::string(e.what()).find("frame 2 cannot be read"), std::string::npos) << e.what();
  }
  EXPECT_EQ(animation->FrameIfDecoded(1), nullptr);
  // The number is the frame's place now, not in the file.
  animation->MoveFrame(1, 0);
  // The inner handler checks the text and rethrows, so that EXPECT_THROW can check the type as
  // well.
  EXPECT_THROW(
      {
        try {
          animation->Frame(0);
        } catch (const EInputRefused& e) {
          EXPECT_NE(std::string(e.what()).find("frame 1 cannot be read"), std::string::npos) << e.what();
          throw;
        }
      },
      EInputRefused);
  // The order is put back, as the comparison with the file below needs each frame in its old
  // place.
  animation->MoveFrame(0, 1);

  // Painting one frame rewrites its chunk only: the bad frame and the one
  // never decoded are copied from the file.
  TCursorEntry& entry = animation->Frame(0).GetEntry(0);
  ASSERT_TRUE(entry.Paint(3, 4, entry.PixelAt(3, 4) == TRgba{} ? 1 : 0, TPaintMode::Opaque));
  EXPECT_EQ(animation->FrameIfDecoded(2), nullptr);
  const Bytes saved = animation->Save();
  const TAniLayout before = LayoutOf(file);
  const auto [from, to] = Span(before, before.Frames[0].Place);
  ExpectOnlyChanged(file, saved, from + 8, to);
}

// Every frame of twice as many as DecodedFramesBudget holds read, whole
// and by one entry: the unchanged frames read first are dropped, the held
// ones and the changed ones stay, and the file saved keeps the change.
TEST(AnimationDocument, FramesBeyondTheBudgetAreDroppedUnlessHeldOrChanged) {
  constexpr size_t FrameBytes = size_t{fixtures::LargeFrameSide} * fixtures::LargeFrameSide * 4;
  constexpr size_t Frames = 2 * DecodedFramesBudget / FrameBytes;
  auto animation = Open(fixtures::ManyLargeFrames(Frames));
  ASSERT_EQ(animation->FrameCount(), Frames);
  // Frame 1 changed and released, frame 2 released unchanged, frame 3 held.
  TCursorEntry& painted = animation->Frame(0).GetEntry(0);
  ASSERT_TRUE(painted.Paint(5, 6, 0, TPaintMode::Opaque));
  const TRgba paint = painted.PixelAt(5, 6);
  animation->Release(0);
  animation->Frame(1);
  animation->Release(1);
  const TCursorData* held = &animation->Frame(2);
  const auto decoded = [&] {
    size_t count = 0;
    for (size_t i = 0; i < Frames; ++i) count += animation->FrameIfDecoded(i) != nullptr;
    return count;
  };
  const size_t peak = fixtures::TAllocationMeter::PeakOf([&] {
    for (size_t i = 0; i < Frames; ++i) {
      EXPECT_EQ(std::as_const(*animation).Frame(i).GetEntry(0).PixelAt(100, 100).R,
                static_cast<uint8_t>(fixtures::LargeFrameColor(i)))
          << i;
      EXPECT_LE(decoded(), DecodedFramesBudget / FrameBytes + 2) << i;
    }
    for (size_t i = 0; i < Frames; ++i) animation->EntryNear(i, 32);
  });
  EXPECT_LT(peak, DecodedFramesBudget / 4 * 5);
  EXPECT_EQ(animation->FrameIfDecoded(1), nullptr);
  EXPECT_EQ(animation->FrameIfDecoded(2), held);
  ASSERT_NE(animation->FrameIfDecoded(0), nullptr);
  EXPECT_EQ(animation->FrameIfDecoded(0)->GetEntry(0).PixelAt(5, 6), paint);
  const auto saved = Open(animation->Save());
  EXPECT_EQ(saved->Frame(0).GetEntry(0).PixelAt(5, 6), paint);
  EXPECT_EQ(saved->Frame(1).GetEntry(0).PixelAt(5, 6).R, static_cast<uint8_t>(fixtures::LargeFrameColor(1)));
}

TEST(AnimationDocument, UnreadableFramesSayWhyWhenAskedFor) {
  Bytes noImage = Frame(0);
  noImage.resize(TCursorFileHeader::Size);
  noImage[4] = noImage[5] = 0;  // EntryCount 0
  Bytes shortDirectory = Frame(2);
  // Three entries need 3 * 16 = 48 directory bytes. The 20 kept here hold one whole record and a
  // quarter of the second.
  shortDirectory.resize(TCursorFileHeader::Size + 20);
  const std::pair<const char*, Bytes> cases[] = {
      {"image past the chunk", BadEntriesFrame()},
      {"no image", noImage},
      {"directory cut short", shortDirectory},
  };
  for (const auto& [name, bad] : cases) {
    const Bytes file =
        Riff({Anih(2, 2, 2), List("fram", {Chunk("icon", Frame(0)), Chunk("icon", bad)}), Chunk("zzzz", {1})});
    auto animation = Open(file);
    // The first attempt decodes the whole frame, the second asks for a single entry; both must
    // fail with the same prefix.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        attempt == 0 ? (void)animation->Frame(1) : (void)animation->EntryNear(1, 32);
        ADD_FAILURE() << name << " read";
      } catch (const EInputRefused& e) {
        EXPECT_EQ(std::string(e.what()).rfind("frame 2 cannot be read: ", 0), 0u) << name << ": " << e.what();
        // The prefix is 24 characters long. Were it put on twice, the second "cannot be read"
        // would begin at index 32, so a search from 30 finds a doubled prefix but not the first
        // one.
        EXPECT_EQ(std::string(e.what()).find("cannot be read", 30), std::string::npos) << e.what();
      }
    }
    EXPECT_EQ(animation->FrameIfDecoded(1), nullptr) << name;
    EXPECT_EQ(animation->Save(), file) << name;
  }
}

TEST(AnimationDocument, EntryNearReadsOneEntryOfAFrameNotDecoded) {
  std::vector<fixtures::EntrySpec> entries(4);
  const uint8_t widths[] = {16, 0, 48, 24};  // 0: 256
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].Width = entries[i].Height = widths[i];
    entries[i].BitCount = i == 1 ? 32 : 8;
  }
  const Bytes file =
      Riff({Anih(2, 2, 2),
            List("fram", {Chunk("icon", fixtures::BuildCursorFile(entries)), Chunk("icon", BadEntriesFrame())})});
  // The nearest width wins, and on a tie the narrower one. Side 36 is 12 away from both 24 and 48
  // and takes entry 3 (24); side 20 is 4 away from both 16 and 24 and takes entry 0 (16).
  const struct {
    int32_t Side;
    int32_t Entry;
  } cases[] = {{32, 3}, {36, 3}, {40, 2}, {20, 0}, {1, 0}, {200, 1}, {256, 1}, {1000, 1}};
  for (const auto& c : cases) {
    auto animation = Open(file);
    const auto read = animation->EntryNear(0, c.Side);
    // Asked again, the entry read is kept, not read again.
    EXPECT_EQ(animation->EntryNear(0, c.Side), read);
    EXPECT_EQ(animation->FrameIfDecoded(0), nullptr);
    // Decoding the frame does not invalidate the entry read earlier: it is held by its own pointer
    // and compared with the decoded one below.
    const TCursorEntry& decoded = animation->Frame(0).GetEntry(c.Entry);
    EXPECT_EQ(read->Width(), decoded.Width()) << c.Side;
    EXPECT_EQ(read->BitCount(), decoded.BitCount()) << c.Side;
    EXPECT_EQ(read->Picture().Pixels, decoded.Picture().Pixels) << c.Side;
    EXPECT_EQ(read->Picture().Xor, decoded.Picture().Xor) << c.Side;
    EXPECT_EQ(read->DirEntry().HotSpotX, decoded.DirEntry().HotSpotX);
    // Once decoded, the frame's own entry, with its changes.
    EXPECT_EQ(animation->EntryNear(0, c.Side).get(), &decoded) << c.Side;
    // A frame that exists but cannot be read and an index past the last frame raise different
    // errors.
    EXPECT_THROW(animation->EntryNear(1, c.Side), EInputRefused);
    EXPECT_THROW(animation->EntryNear(2, c.Side), EListError);
  }
}

TEST(AnimationDocument, NearestWidth) {
  const struct {
    std::vector<int32_t> Widths;
    int32_t Side;
    size_t Nearest;
  } cases[] = {
      {{16, 32, 48}, 32, 1}, {{16, 48}, 32, 0}, {{48, 16}, 32, 1}, {{}, 32, 0},        {{256}, 32, 0},
      {{32, 32}, 32, 0},     {{40, 24}, 32, 1}, {{64, 20}, 48, 0}, {{1, 256}, 129, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(NearestWidth(c.Widths, c.Side), c.Nearest) << c.Side;
}

TEST(AnimationDocument, HostileFilesAreRefusedByName) {
  const Bytes frames = List("fram", {Chunk("icon", Frame(0))});
  // Empty chunks, 8 bytes each: two lists of them pass MaxAniChunks.
  Bytes manyChunks;
  const Bytes empty = Chunk("nul ", {});
  for (size_t i = 0; i < MaxAniChunks / 2 + 1; ++i) manyChunks.insert(manyChunks.end(), empty.begin(), empty.end());
  // Each file is paired with a piece of the message it must cause, so being refused for another
  // reason fails too. The 4-byte frame is refused by Open itself, whereas a frame that has a whole
  // cursor header opens and fails only when asked for.
  const std::pair<Bytes, const char*> cases[] = {
      {Riff({Anih(1, 1, 2), Chunk("LIST", {'f', 'r', 'a', 'm'}, 0x7FFFFFF0)}), "claims"},
      {Riff({Anih(1, 1, 2), Chunk("seq ", {}, 0xFFFFFFF0), frames}), "claims"},
      {Riff({Anih(1, 0x40000000, 2), Chunk("seq ", U32s(std::vector<uint32_t>(MaxAniSteps + 1, 0))), frames}),
       "steps (at most"},
      {Riff({Anih(1, 1, 2), List("fram", {Chunk("icon", {1, 2, 3, 4})})}), "frame 1 cannot be read"},
      {Riff(
           {Anih(1, 1, 2), frames, List("fram", {manyChunks}), List("fram", {manyChunks}), List("fram", {manyChunks})}),
       "chunks"},
      {Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'C', 'O', 'N'}, "no 'anih'"},
  };
  for (const auto& [file, named] : cases) {
    try {
      Open(file);
      ADD_FAILURE() << "accepted; wanted " << named;
    } catch (const EInputRefused& e) {
      EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tandor
