/*
 * Works on the cursor model in place, between a reader that filled it and a writer that stores it.
 * ShareEqualFrames sorts frames by hash, confirms equality pixel by pixel, then points the steps
 * at the copies kept. CompleteSizes gathers the nominal sizes of all frames and scales what a
 * frame lacks, keeping hotspots inside through InsidePicture. ChooseBySize stands apart: it sees
 * only sizes and ranks, not the cursor.
 */
#include "document/cursor.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "document/operations/scale.h"

namespace tandor {

namespace {

bool SameImage(const TSizedImage& A, const TSizedImage& B) {
  return A.Nominal == B.Nominal && A.HotX == B.HotX && A.HotY == B.HotY && A.Picture.Width == B.Picture.Width &&
         A.Picture.Height == B.Picture.Height && A.Picture.Pixels == B.Picture.Pixels;
}

// The count is compared first because std::equal walks B as far as A reaches and would run past a
// shorter B.
bool SameFrame(const TCursorFrame& A, const TCursorFrame& B) {
  return A.Images.size() == B.Images.size() &&
         std::equal(A.Images.begin(), A.Images.end(), B.Images.begin(), SameImage);
}

// Picture width and height are not mixed in, so a 2 x 8 and a 4 x 4 picture with the same pixels,
// nominal size and hotspot get the same hash; SameFrame tells them apart.
size_t FrameHash(const TCursorFrame& Frame) {
  // FNV-1a over sizes, hotspots and pixels: only a first sort before the
  // exact comparison.
  uint64_t hash = 14695981039346656037ull;
  const auto mix = [&](uint32_t V) {
    hash ^= V;
    hash *= 1099511628211ull;
  };
  for (const TSizedImage& image : Frame.Images) {
    mix(static_cast<uint32_t>(image.Nominal));
    mix(static_cast<uint32_t>(image.HotX));
    mix(static_cast<uint32_t>(image.HotY));
    for (const TRgba& p : image.Picture.Pixels)
      mix(uint32_t{p.R} | uint32_t{p.G} << 8 | uint32_t{p.B} << 16 | uint32_t{p.A} << 24);
  }
  return static_cast<size_t>(hash);
}

}  // namespace

void ShareEqualFrames(TCursor& Cursor) {
  std::vector<TCursorFrame> unique;
  std::unordered_map<size_t, std::vector<size_t>> byHash;
  std::vector<size_t> newIndex(Cursor.Frames.size());
  for (size_t i = 0; i < Cursor.Frames.size(); ++i) {
    std::vector<size_t>& candidates = byHash[FrameHash(Cursor.Frames[i])];
    // Candidates are indexes into unique, not into Cursor.Frames: the earlier frames that were
    // kept have been moved out and are empty shells by now.
    auto same = std::find_if(candidates.begin(), candidates.end(),
                             [&](size_t u) { return SameFrame(unique[u], Cursor.Frames[i]); });
    if (same != candidates.end()) {
      newIndex[i] = *same;
      continue;
    }
    newIndex[i] = unique.size();
    candidates.push_back(unique.size());
    unique.push_back(std::move(Cursor.Frames[i]));
  }
  // Frames A, B, A give newIndex 0, 1, 0, so steps 0, 1, 2 become 0, 1, 0 with their delays
  // unchanged. This needs the old frame numbers, so it runs once, after every frame has its new
  // index.
  for (TCursorStep& step : Cursor.Steps) step.Frame = newIndex[step.Frame];
  Cursor.Frames = std::move(unique);
}

size_t NominalSizeCount(const TCursor& Cursor) {
  std::set<int32_t> sizes;
  for (const TCursorFrame& frame : Cursor.Frames)
    for (const TSizedImage& image : frame.Images) sizes.insert(image.Nominal);
  return sizes.size();
}

// For Size 32, candidates 16, 24, 48 give 24, while 48 and 64 alone give 48. The comparisons are
// strict, so the first of full equals stays. An empty list also gives 0, which is then no valid
// index.
size_t ChooseBySize(const std::vector<TSizeCandidate>& Candidates, int32_t Size) {
  size_t best = 0;
  const auto fits = [&](const TSizeCandidate& C) { return C.Size <= Size; };
  for (size_t i = 1; i < Candidates.size(); ++i) {
    const TSizeCandidate& c = Candidates[i];
    const TSizeCandidate& b = Candidates[best];
    bool better;
    if (fits(c) != fits(b))
      better = fits(c);
    else if (c.Size != b.Size)
      better = fits(c) ? c.Size > b.Size : c.Size < b.Size;
    else
      better = c.Rank > b.Rank;
    if (better) best = i;
  }
  return best;
}

// The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
int32_t InsidePicture(int32_t Value, int32_t Size) { return std::clamp(Value, 0, std::max(0, Size - 1)); }

void CompleteSizes(TCursor& Cursor, const std::vector<int32_t>& Wanted) {
  std::set<int32_t> targets(Wanted.begin(), Wanted.end());
  for (const TCursorFrame& frame : Cursor.Frames)
    for (const TSizedImage& image : frame.Images) targets.insert(image.Nominal);
  for (TCursorFrame& frame : Cursor.Frames) {
    // New images wait here so that every one is scaled from an image the frame already had. With
    // only 32 present and 48 and 64 missing, appending at once would make 64 out of the scaled 48.
    std::vector<TSizedImage> added;
    for (const int32_t target : targets) {
      const auto has = [&](const TSizedImage& i) { return i.Nominal == target; };
      if (std::any_of(frame.Images.begin(), frame.Images.end(), has)) continue;
      // Images are in ascending order: the first at least as large, else the last.
      auto source = std::find_if(frame.Images.begin(), frame.Images.end(),
                                 [&](const TSizedImage& i) { return i.Nominal >= target; });
      if (source == frame.Images.end()) --source;
      const int64_t from = std::max(1, source->Nominal);
      // Rounds to the nearest pixel: a side of 15 going from nominal 32 to 24 gives (360 + 16) /
      // 32 = 11. The lower bound of 1 keeps a thin picture from vanishing.
      const auto scaled = [&](int32_t Length) {
        return static_cast<int32_t>(std::max<int64_t>(1, (int64_t{Length} * target + from / 2) / from));
      };
      TSizedImage image;
      image.Nominal = target;
      image.Picture = ScalePicture(source->Picture, scaled(source->Picture.Width), scaled(source->Picture.Height));
      // The hotspot is cut down, not rounded: 31 going from 32 to 16 gives 15, where rounding
      // would give 16, outside the picture.
      image.HotX = InsidePicture(static_cast<int32_t>(int64_t{source->HotX} * target / from), image.Picture.Width);
      image.HotY = InsidePicture(static_cast<int32_t>(int64_t{source->HotY} * target / from), image.Picture.Height);
      added.push_back(std::move(image));
    }
    for (TSizedImage& image : added) frame.Images.push_back(std::move(image));
    // Restores the ascending order that the search for a source relies on.
    std::sort(frame.Images.begin(), frame.Images.end(),
              [](const TSizedImage& a, const TSizedImage& b) { return a.Nominal < b.Nominal; });
  }
}

}  // namespace tandor
