// ThumbnailOf on an animated cursor read through a stream that counts its
// reads: the frame the first step shows is drawn, and what is read does not
// grow with the frames after it.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "base/streams.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "thumbnailer/thumbnail.h"

namespace tandor {
namespace {

using xcur::fixtures::AnimatedCursor;
using xcur::fixtures::TestPicture;

// Bytes in memory, counting the reads made of them and the bytes they gave.
class TCountingStream : public TMemoryStream {
public:
  using TMemoryStream::TMemoryStream;
  size_t Read(void* Buffer, size_t Count) override {
    ++Reads;
    const size_t got = TMemoryStream::Read(Buffer, Count);
    BytesRead += got;
    return got;
  }
  std::vector<uint8_t> ReadBytes(size_t Count) override {
    ++Reads;
    BytesRead += Count;
    return TMemoryStream::ReadBytes(Count);
  }
  size_t Reads = 0;
  size_t BytesRead = 0;
};

constexpr int32_t Side = 32;
constexpr uint32_t Jiffies = 5;
constexpr int ManyFrames = 600;

// Steps showing Frames in order, from frame First on (then the rest).
std::vector<TAniStep> StepsFrom(int Frames, uint32_t First) {
  std::vector<TAniStep> steps{{First, Jiffies}};
  for (int f = 0; f < Frames; ++f)
    if (static_cast<uint32_t>(f) != First) steps.push_back(TAniStep{static_cast<uint32_t>(f), Jiffies});
  return steps;
}

struct TCounted {
  TPicture Picture;
  size_t Reads;
  size_t BytesRead;
  size_t FileSize;
};

TCounted Thumbnail(const std::vector<uint8_t>& File) {
  TCountingStream in(File);
  TCounted counted{thumb::ThumbnailOf(in, Side), 0, 0, File.size()};
  counted.Reads = in.Reads;
  counted.BytesRead = in.BytesRead;
  return counted;
}

struct TFrameCase {
  const char* Name;
  uint32_t FirstFrame;  // the frame the first step shows
};

class AnimatedThumbnailTest : public ::testing::TestWithParam<TFrameCase> {};

TEST_P(AnimatedThumbnailTest, ReadsOnlyUpToTheFrameShown) {
  const uint32_t first = GetParam().FirstFrame;
  const int fewFrames = static_cast<int>(first) + 1;
  const TCounted few = Thumbnail(AnimatedCursor(fewFrames, StepsFrom(fewFrames, first), {Side}));
  const TCounted many = Thumbnail(AnimatedCursor(ManyFrames, StepsFrom(ManyFrames, first), {Side}));
  TPicture want = TestPicture(Side, static_cast<int>(first));
  std::vector<uint8_t>().swap(want.Xor);
  for (const TCounted* c : {&few, &many}) {
    TPicture got = c->Picture;
    std::vector<uint8_t>().swap(got.Xor);
    EXPECT_EQ(got.Width, want.Width);
    EXPECT_EQ(got.Pixels, want.Pixels);
  }
  EXPECT_EQ(many.Reads, few.Reads);
  // The step list grows with the frames (4 bytes each, twice); the frames
  // after the one shown are never read.
  EXPECT_LE(many.BytesRead, few.BytesRead + 8 * ManyFrames);
}

INSTANTIATE_TEST_SUITE_P(Frames, AnimatedThumbnailTest,
                         ::testing::Values(TFrameCase{"first", 0}, TFrameCase{"third", 2}),
                         [](const ::testing::TestParamInfo<TFrameCase>& I) { return I.param.Name; });

// A first step naming a frame the file lacks is dropped: the next one is
// shown, which needs every frame walked.
TEST(AnimatedThumbnail, FirstStepNamingAMissingFrameShowsTheNext) {
  const TCounted got = Thumbnail(AnimatedCursor(3, {{7, Jiffies}, {2, Jiffies}, {0, Jiffies}}, {Side}));
  TPicture picture = got.Picture;
  std::vector<uint8_t>().swap(picture.Xor);
  EXPECT_EQ(picture.Pixels, TestPicture(Side, 2).Pixels);
}

}  // namespace
}  // namespace tandor
