/*
 * Builds animated cursor files in memory, feeds them to ReadAni and compares the frames, steps,
 * texts and notes that come back. Cases() supplies a table of files, and one parameterised test
 * runs them all: a file is either refused with EInputRefused or accepted, with a note in the
 * TNotes argument when something had to be repaired. Lying chunk sizes or a lack of header, frames
 * or playable steps lead to refusal, while wrong counts, zero rates or a missing pad byte are
 * repaired. The last tests cover info texts, raw bitmap frames and files written by WriteAni.
 */
#include "document/formats/ani_format.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/document/ani_bytes.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using fixtures::ByteBuilder;
using namespace testing::ani;

// The seed sets the number of images, so Frame(0) has one and Frame(1) two; frames that were
// swapped or mixed up cannot compare equal.
Bytes Frame(int Seed) { return fixtures::BuildCursorFile(Seed + 1, {4}); }
Bytes Frames(int Count) {
  std::vector<Bytes> icons;
  for (int i = 0; i < Count; ++i) icons.push_back(Chunk("icon", Frame(i)));
  return List("fram", icons);
}

using Steps = std::vector<std::pair<uint32_t, uint32_t>>;  // frame, jiffies

struct AniCase {
  std::string Name;
  Bytes File;
  std::string Refusal;  // empty: accepted
  std::string Note;     // a note that must appear; empty: no note at all
  Steps Expected;
  // Matches the Frames(2) list that the accepted cases share; refused cases never get as far as
  // checking it.
  size_t FrameCount = 2;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case name instead of
// a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& Out, const AniCase& Case) { return Out << Case.Name; }

std::vector<AniCase> Cases() {
  // Two frames, three steps and a default of 5 jiffies. With seq 0, 1, 0 and rate 1, 2, 3 below,
  // the steps come out as {0,1}, {1,2}, {0,3}.
  const Bytes anih2 = Anih(2, 3, 5, IconFlag | SequenceFlag);
  const Bytes seq = Chunk("seq ", U32s({0, 1, 0}));
  const Bytes rate = Chunk("rate", U32s({1, 2, 3}));
  const Bytes info = List("INFO", {Chunk("INAM", {'a', 'b', 0})});
  std::vector<AniCase> cases;
  cases.push_back({"Good", Riff({info, anih2, rate, seq, Frames(2)}), "", "", {{0, 1}, {1, 2}, {0, 3}}});
  // Chunk order must not matter: seq and the frames come before the header that gives their
  // counts.
  cases.push_back({"FramesFirst", Riff({Frames(2), seq, anih2, rate}), "", "", {{0, 1}, {1, 2}, {0, 3}}});
  cases.push_back({"NoRateUsesHeaderRate", Riff({anih2, seq, Frames(2)}), "", "", {{0, 5}, {1, 5}, {0, 5}}});
  cases.push_back({"NoSeqPlaysInOrder", Riff({Anih(2, 2, 4), Frames(2)}), "", "", {{0, 4}, {1, 4}}});
  {
    Bytes frames = Frames(2);
    ByteBuilder lying;
    // Offset 16 follows the list's id, size and "fram" type and the icon's id, four bytes each.
    lying.Bytes(frames).PatchU32(16, 5000);  // the first icon's size
    cases.push_back({"LyingIconSize", Riff({anih2, seq, lying.Get()}), "chunk 'icon' at offset", "", {}});
  }
  // The third argument is the size the chunk claims: 9000 for a payload of four bytes.
  cases.push_back({"LyingListSize",
                   Riff({anih2, seq, Chunk("LIST", Bytes{'f', 'r', 'a', 'm'}, 9000)}),
                   "chunk 'LIST' at offset",
                   "",
                   {}});
  {
    Bytes file = Riff({anih2, rate, seq, Frames(2)});
    ByteBuilder b;
    // Offset 4 holds the RIFF size, which should be the file size less 8, so it now claims 108
    // bytes too many. Unlike a lying chunk inside the file, this is only noted.
    b.Bytes(file).PatchU32(4, static_cast<uint32_t>(file.size() + 100));
    cases.push_back({"RiffSizePastEnd", b.Get(), "", "RIFF size says", {{0, 1}, {1, 2}, {0, 3}}});
  }
  cases.push_back({"OddChunkWithoutPad",
                   Riff({List("INFO", {Chunk("INAM", {'a', 'b', 0}, {}, false)}), anih2, rate, seq, Frames(2)}),
                   "",
                   "has no pad byte",
                   {{0, 1}, {1, 2}, {0, 3}}});
  // The frames present win over the header: it claims three frames and three steps, but two steps
  // result.
  cases.push_back({"FrameCountMismatch", Riff({Anih(3, 3, 2), Frames(2)}), "", "says 3 frames", {{0, 2}, {1, 2}}});
  // Frame 5 does not exist, so the middle step goes together with its rate of 2; the last step
  // keeps its own rate of 3 and does not move up to 2.
  cases.push_back({"SeqPastFrames",
                   Riff({anih2, rate, Chunk("seq ", U32s({0, 5, 1})), Frames(2)}),
                   "",
                   "1 steps name frames past",
                   {{0, 1}, {1, 3}}});
  cases.push_back({"NegativeSeq",
                   Riff({anih2, rate, Chunk("seq ", U32s({0xFFFFFFFF, 1, 1})), Frames(2)}),
                   "",
                   "1 steps name frames past",
                   {{1, 2}, {1, 3}}});
  // A step of 0 jiffies is raised to 1, so rates 0, 2, 0 play as 1, 2, 1.
  cases.push_back({"ZeroRate",
                   Riff({anih2, Chunk("rate", U32s({0, 2, 0})), seq, Frames(2)}),
                   "",
                   "2 steps last 0 jiffies",
                   {{0, 1}, {1, 2}, {0, 1}}});
  cases.push_back({"ZeroHeaderRate", Riff({Anih(2, 2, 0), Frames(2)}), "", "2 steps last 0 jiffies", {{0, 1}, {1, 1}}});
  // Steps beyond the end of a short rate chunk fall back to the header's 5 jiffies.
  cases.push_back({"ShortRate",
                   Riff({anih2, Chunk("rate", U32s({9})), seq, Frames(2)}),
                   "",
                   "'rate' holds 1 of 3",
                   {{0, 9}, {1, 5}, {0, 5}}});
  cases.push_back({"SeqFlagWithoutSeq",
                   Riff({Anih(2, 2, 1, IconFlag | SequenceFlag), Frames(2)}),
                   "",
                   "no 'seq ' chunk",
                   {{0, 1}, {1, 1}}});
  cases.push_back({"NoHeader", Riff({rate, seq, Frames(2)}), "no 'anih' header chunk", "", {}});
  // Five 32-bit values make 20 bytes, short of the 36 that the header's own first field states.
  cases.push_back({"ShortHeader", Riff({Chunk("anih", U32s({36, 2, 2, 0, 0})), Frames(2)}), "holds 20 bytes", "", {}});
  cases.push_back({"NoFrames", Riff({anih2, seq}), "no frame", "", {}});
  cases.push_back({"NoPlayableStep", Riff({anih2, Chunk("seq ", U32s({7, 8, 9})), Frames(2)}), "no step", "", {}});
  cases.push_back({"ListWithoutType", Riff({anih2, Chunk("LIST", {'f', 'r'}), Frames(2)}), "too short", "", {}});
  {
    Bytes file = Riff({anih2, rate, seq, Frames(2)});
    // Read as a chunk, these bytes would claim a size of 0x7FFFFFFF; lying after the RIFF data,
    // they must cause a note and no refusal.
    file.insert(file.end(), {1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0x7F, 9});
    cases.push_back({"JunkAfterRiff", file, "", "after the RIFF data", {{0, 1}, {1, 2}, {0, 3}}});
  }
  // The RIFF size of 4 covers just the "ACON" type, and the two bytes after it are too few for a
  // chunk header.
  cases.push_back(
      {"CutShort", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'C', 'O', 'N', 'a', 'n'}, "no 'anih'", "", {}});
  return cases;
}

class MalformedAniTest : public ::testing::TestWithParam<AniCase> {};

TEST_P(MalformedAniTest, RefusedOrRepairedAsStated) {
  const AniCase& c = GetParam();
  TNotes notes;
  if (!c.Refusal.empty()) {
    try {
      ReadAni(c.File, notes);
      FAIL() << "accepted";
    } catch (const EInputRefused& e) {
      // Only part of the message is compared, so the table need not spell out offsets.
      EXPECT_NE(std::string(e.what()).find(c.Refusal), std::string::npos) << e.what();
    }
    return;
  }
  const TAniFile ani = ReadAni(c.File, notes);
  std::string all;
  for (const std::string& n : notes) all += n + "\n";
  if (c.Note.empty())
    EXPECT_TRUE(notes.empty()) << all;
  else
    EXPECT_NE(all.find(c.Note), std::string::npos) << all;
  EXPECT_EQ(ani.Frames.size(), c.FrameCount);
  // TAniStep values are copied into pairs, which compare and print without operators of their own.
  Steps steps;
  for (const TAniStep& s : ani.Steps) steps.emplace_back(s.Frame, s.Jiffies);
  EXPECT_EQ(steps, c.Expected);
  for (size_t f = 0; f < ani.Frames.size(); ++f) EXPECT_EQ(ani.Frames[f], Frame(static_cast<int>(f)));
}

// GoogleTest needs these names to be unique and free of spaces and punctuation, so a new case must
// follow suit.
INSTANTIATE_TEST_SUITE_P(Table, MalformedAniTest, ::testing::ValuesIn(Cases()),
                         [](const auto& Info) { return Info.param.Name; });

TEST(AniFile, InfoTextIsRead) {
  TNotes notes;
  const TAniFile ani =
      ReadAni(Riff({List("INFO", {Chunk("INAM", {'W', 'a', 'v', 'e', 0}), Chunk("IART", {'M', 'e', 0})}), Anih(1, 1, 3),
                    Frames(1)}),
              notes);
  EXPECT_EQ(ani.Title, "Wave");
  EXPECT_EQ(ani.Artist, "Me");
}

TEST(AniFile, RawFramesBecomeCursorsWithHotspotAtOrigin) {
  fixtures::EntrySpec spec;
  spec.Width = 16;
  spec.Height = 16;
  const Bytes dib = fixtures::BuildImage(spec);
  TNotes notes;
  // Flags of 0 leave out IconFlag, so the icon chunk holds a bare bitmap that ReadAni must wrap in
  // a cursor header.
  const TAniFile ani = ReadAni(Riff({Anih(1, 1, 3, 0), List("fram", {Chunk("icon", dib)})}), notes);
  ASSERT_EQ(ani.Frames.size(), 1u);
  const Bytes& cur = ani.Frames[0];
  // The 22 bytes are the 6-byte file header and one 16-byte directory entry.
  ASSERT_EQ(cur.size(), 22 + dib.size());
  EXPECT_EQ(Bytes(cur.begin(), cur.begin() + 12), (Bytes{0, 0, 2, 0, 1, 0, 16, 16, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(cur.begin() + 22, cur.end()), dib);
}

TEST(AniFile, WrittenFileReadsBackWithOddFramesPadded) {
  TAniFile ani;
  // The middle frame is three bytes that form no cursor: it forces a pad byte, and its return
  // unchanged shows that frame contents are not checked here.
  ani.Frames = {Frame(0), Bytes{1, 2, 3}, Frame(2)};
  // Neither the order nor the durations are uniform, so the round trip fails unless both sequence
  // and rates are stored.
  ani.Steps = {{2, 7}, {0, 1}, {1, 60}, {0, 1}};
  ani.Title = "odd";
  const Bytes bytes = WriteAni(ani);
  EXPECT_EQ(bytes.size() % 2, 0u);
  TNotes notes;
  const TAniFile back = ReadAni(bytes, notes);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(back.Frames, ani.Frames);
  ASSERT_EQ(back.Steps.size(), ani.Steps.size());
  for (size_t i = 0; i < ani.Steps.size(); ++i) {
    EXPECT_EQ(back.Steps[i].Frame, ani.Steps[i].Frame);
    EXPECT_EQ(back.Steps[i].Jiffies, ani.Steps[i].Jiffies);
  }
  EXPECT_EQ(back.Title, "odd");
}

// A text of the full length keeps its terminating NUL out of the count;
// a longer one is cut with a note.
TEST(AniFile, TextsUpToTheLimitReadBackWholeLongerOnesAreCut) {
  TAniFile ani;
  ani.Frames = {Frame(0)};
  ani.Steps = {{0, 1}};
  ani.Title = std::string(MaxAniInfoTextBytes, 't');
  ani.Artist = std::string(MaxAniInfoTextBytes + 10, 'a');
  TNotes notes;
  const TAniFile back = ReadAni(WriteAni(ani), notes);
  EXPECT_EQ(back.Title, ani.Title);
  EXPECT_EQ(back.Artist, ani.Artist.substr(0, MaxAniInfoTextBytes));
  // The single note belongs to the artist; the title, exactly at the limit, must not cause one.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("'IART'"), std::string::npos) << notes[0];
}

}  // namespace
}  // namespace tandor
