#include "xcursor/cursor_set.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "document/formats/ani_format.h"
#include "document/animation.h"
#include "document/cursor_data.h"
#include "document/operations/scale.h"
#include "document/stream_window.h"
#include "base/streams.h"
#include "document/formats/xcursor_format.h"

namespace tandor::xcur {

namespace {


// An .ani's title and artist travel as OTHER comments labelled "Title: " and
// "Artist: ": Xcursor has no fields for them, COPYRIGHT would present the
// artist's name as a copyright statement it is not, and the labels keep the
// two apart and readable to anyone listing a file's comments.
const std::string TitleLabel = "Title: ";
const std::string ArtistLabel = "Artist: ";

// An empty field gives no comment at all, so a set without title and artist yields an empty list.
std::vector<TXcursorComment> CommentsOf(const TCursorSet& Set) {
  std::vector<TXcursorComment> comments;
  if (!Set.Title.empty()) comments.push_back(TXcursorComment{XcursorCommentOther, TitleLabel + Set.Title});
  if (!Set.Artist.empty()) comments.push_back(TXcursorComment{XcursorCommentOther, ArtistLabel + Set.Artist});
  return comments;
}

// The first labelled title and artist; every other comment is counted in a
// note, since a Windows cursor has no place for it.
void TakeComments(const std::vector<TXcursorComment>& Comments, TCursorSet& Set, TNotes& Notes) {
  // Flags rather than a test for empty fields: a first comment of just "Title: " counts as the
  // title although it leaves the field empty, and a later title does not replace it.
  bool hasTitle = false;
  bool hasArtist = false;
  size_t others = 0;
  for (const TXcursorComment& comment : Comments) {
    // Tells whether the comment was used. With "Title: A" followed by "Title: B", the second fails
    // here because the title is taken, fails the artist label too, and is counted among the
    // others.
    const auto take = [&](const std::string& Label, bool& Taken, std::string& Field) {
      if (Taken || comment.Kind != XcursorCommentOther || comment.Text.compare(0, Label.size(), Label) != 0)
        return false;
      Field = comment.Text.substr(Label.size());
      return Taken = true;
    };
    if (!take(TitleLabel, hasTitle, Set.Title) && !take(ArtistLabel, hasArtist, Set.Artist)) ++others;
  }
  if (others != 0)
    Notes.push_back(std::to_string(others) +
                    " comments left out (a Windows cursor keeps only an .ani's title and artist, taken from the "
                    "first \"Title: \" and \"Artist: \" comments)");
}

// How an icon's hotspot fields are read (see ReadCursorSet).
enum class TIconHotspot { Origin, FieldsWhenInside };

// Brings a hotspot onto a pixel: 32 in a width of 32 becomes 31. A size of 0 gives 0, since the
// inner max keeps the upper bound from falling below the lower one, which std::clamp requires.
int32_t Clamp(int32_t Value, int32_t Size) { return std::clamp(Value, 0, std::max(0, Size - 1)); }

TFrame FrameFromWindowsFile(TStream& Stream, TIconHotspot IconRule, const std::string& Where, TNotes& Notes) {
  TCursorData data;
  LoadWindowsFile(Stream, data, Where, Notes);
  if (data.Count() == 0) throw EInputRefused(Where + "holds no entry");
  const bool icon = data.Header().ImageType == static_cast<uint16_t>(TImageType::Icon);

  std::map<int32_t, std::pair<TSizedImage, uint16_t>> bySize;  // nominal -> image, bit count
  for (int32_t i = 0; i < data.Count(); ++i) {
    const TCursorEntry& entry = data.GetEntry(i);
    TSizedImage image;
    try {
      image.Picture = ResolveXor(entry.Picture());
    } catch (const Exception& e) {
      throw EInputRefused(Where + "entry " + std::to_string(i + 1) + " cannot be read: " + e.what());
    }
    const int32_t w = image.Picture.Width;
    const int32_t h = image.Picture.Height;
    image.Nominal = std::max(w, h);
    int32_t hotX = entry.DirEntry().HotSpotX;
    int32_t hotY = entry.DirEntry().HotSpotY;
    if (icon && (IconRule == TIconHotspot::Origin || hotX >= w || hotY >= h)) hotX = hotY = 0;
    if (hotX >= w || hotY >= h)
      Notes.push_back(Where + "entry " + std::to_string(i + 1) + "'s hotspot " + std::to_string(hotX) + "," +
                      std::to_string(hotY) + " lies outside its " + std::to_string(w) + " x " + std::to_string(h) +
                      " pixels; moved inside");
    image.HotX = Clamp(hotX, w);
    image.HotY = Clamp(hotY, h);
    const uint16_t bits = entry.BitCount();
    auto found = bySize.find(image.Nominal);
    if (found == bySize.end()) {
      bySize.emplace(image.Nominal, std::make_pair(std::move(image), bits));
      continue;
    }
    Notes.push_back(Where + "two entries of " + std::to_string(image.Nominal) + " pixels; the one with " +
                    std::to_string(std::max(bits, found->second.second)) + " bits per pixel is kept");
    if (bits > found->second.second) found->second = std::make_pair(std::move(image), bits);
  }
  TFrame frame;
  for (auto& [nominal, kept] : bySize) frame.Images.push_back(std::move(kept.first));
  return frame;
}

// Width and height are compared besides the nominal size, because an Xcursor image may be drawn at
// a pixel size unrelated to its nominal one.
bool SameImage(const TSizedImage& A, const TSizedImage& B) {
  return A.Nominal == B.Nominal && A.HotX == B.HotX && A.HotY == B.HotY && A.Picture.Width == B.Picture.Width &&
         A.Picture.Height == B.Picture.Height && A.Picture.Pixels == B.Picture.Pixels;
}

bool SameFrame(const TFrame& A, const TFrame& B) {
  return A.Images.size() == B.Images.size() &&
         std::equal(A.Images.begin(), A.Images.end(), B.Images.begin(), SameImage);
}

// Picture width and height are not mixed in, and different frames can share a value in any case,
// so equal hashes only select candidates for SameFrame.
size_t FrameHash(const TFrame& Frame) {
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

// Frames shown by several steps are kept once; the steps name the copy.
void ShareEqualFrames(TCursorSet& Set) {
  // Frames A, B, A shown by steps 0, 1, 2 leave the unique frames A, B and the index table 0, 1,
  // 0, so the steps become 0, 1, 0. A frame is moved out of the set only after its own hash and
  // comparison are done, and later comparisons use the copy in unique.
  std::vector<TFrame> unique;
  std::unordered_map<size_t, std::vector<size_t>> byHash;
  std::vector<size_t> newIndex(Set.Frames.size());
  for (size_t i = 0; i < Set.Frames.size(); ++i) {
    std::vector<size_t>& candidates = byHash[FrameHash(Set.Frames[i])];
    auto same = std::find_if(candidates.begin(), candidates.end(),
                             [&](size_t u) { return SameFrame(unique[u], Set.Frames[i]); });
    if (same != candidates.end()) {
      newIndex[i] = *same;
      continue;
    }
    newIndex[i] = unique.size();
    candidates.push_back(unique.size());
    unique.push_back(std::move(Set.Frames[i]));
  }
  // Runs after the loop because a step may name any frame; each step's index must lie within the
  // old frame list.
  for (TStep& step : Set.Steps) step.Frame = newIndex[step.Frame];
  Set.Frames = std::move(unique);
}

// The file's entries become one frame of several sizes, shown by a single step without delay. With
// the Origin rule an icon's hotspot is always 0,0.
TCursorSet FromWindowsCursor(TStream& In, TNotes& Notes) {
  TCursorSet set;
  set.Frames.push_back(FrameFromWindowsFile(In, TIconHotspot::Origin, "", Notes));
  set.Steps.push_back(TStep{0, 0});
  return set;
}

// Each frame of an .ani is written from the same nominal sizes, yet its
// pictures may differ by a pixel or two (Redglass `watch`: 63 and 64 pixels
// for one size), so the place of an entry among its frame's entries, not its
// pixel size, tells its nominal size.
void GiveFramesNominalSizesByPlace(std::vector<TFrame>& Frames, TNotes& Notes) {
  std::vector<std::vector<int32_t>> sides;
  for (const TFrame& frame : Frames) {
    sides.emplace_back();
    for (const TSizedImage& image : frame.Images) sides.back().push_back(image.Nominal);
  }
  const std::vector<std::vector<int32_t>> nominal = NominalSizesByPlace(sides, Notes);
  for (size_t f = 0; f < Frames.size(); ++f)
    for (size_t k = 0; k < Frames[f].Images.size(); ++k) Frames[f].Images[k].Nominal = nominal[f][k];
}

TCursorSet FromAnimatedCursor(TStream& In, TNotes& Notes) {
  const TAniLayout ani = ReadAniLayout(In, Notes);
  TCursorSet set;
  set.Title = ani.Title;
  set.Artist = ani.Artist;
  for (size_t i = 0; i < ani.Frames.size(); ++i) {
    const std::string where = "frame " + std::to_string(i + 1) + ": ";
    // A cursor file frame is read where it lies, as the document reads
    // files: only what its records name.
    if (!ani.RawFrames) {
      TStreamWindow frame(In, ani.Frames[i].Offset, ani.Frames[i].Size);
      set.Frames.push_back(FrameFromWindowsFile(frame, TIconHotspot::FieldsWhenInside, where, Notes));
      continue;
    }
    TMemoryStream frame(FrameFile(In, ani, i));
    set.Frames.push_back(FrameFromWindowsFile(frame, TIconHotspot::FieldsWhenInside, where, Notes));
  }
  GiveFramesNominalSizesByPlace(set.Frames, Notes);
  std::vector<uint32_t> jiffies;
  for (const TAniStep& step : ani.Steps) jiffies.push_back(step.Jiffies);
  const std::vector<uint32_t> ms = StepsInMs(jiffies);
  for (size_t s = 0; s < ani.Steps.size(); ++s) set.Steps.push_back(TStep{ani.Steps[s].Frame, ms[s]});
  return set;
}

// A Windows entry has no nominal size: its pixel size stands for it. Nominal
// sizes drawn at another pixel size are listed once, since converting back
// gives them their pixel size and X then picks other images.
void NoteNominalSizes(const std::map<uint32_t, std::vector<const TXcursorImage*>>& BySize, TNotes& Notes) {
  std::string differing;
  for (const auto& [nominal, list] : BySize) {
    // Sorted and free of repeats, so an animated size is described once however many images it
    // has: nominal 24 with all its images 32 pixels wide gives "24 (drawn at 32)".
    std::set<uint32_t> sides;
    for (const TXcursorImage* image : list) sides.insert(std::max(image->Width, image->Height));
    if (sides.size() == 1 && *sides.begin() == nominal) continue;
    std::string drawn;
    for (const uint32_t side : sides) drawn += (drawn.empty() ? "" : ", ") + std::to_string(side);
    differing += (differing.empty() ? "" : ", ") + std::to_string(nominal) + " (drawn at " + drawn + ")";
  }
  if (!differing.empty())
    Notes.push_back("nominal sizes " + differing +
                    " differ from their pixel sizes; a Windows cursor cannot keep them "
                    "(each entry's pixel size becomes its nominal size when converted back)");
}

// Xcursor pixels are premultiplied by alpha while the set keeps them straight, so each one is
// converted. The nominal size is kept as the file states it, even where the picture has another
// size.
TSizedImage ImageFromXcursor(const TXcursorImage& Image) {
  TSizedImage result;
  result.Nominal = static_cast<int32_t>(Image.Nominal);
  result.Picture.Width = static_cast<int32_t>(Image.Width);
  result.Picture.Height = static_cast<int32_t>(Image.Height);
  result.Picture.Pixels.resize(Image.Pixels.size());
  for (size_t i = 0; i < Image.Pixels.size(); ++i) result.Picture.Pixels[i] = StraightRgba(Image.Pixels[i]);
  result.HotX = Clamp(static_cast<int32_t>(Image.HotX), result.Picture.Width);
  result.HotY = Clamp(static_cast<int32_t>(Image.HotY), result.Picture.Height);
  return result;
}

}  // namespace

std::vector<std::vector<int32_t>> NominalSizesByPlace(const std::vector<std::vector<int32_t>>& Sides, TNotes& Notes) {
  if (Sides.size() < 2) return Sides;
  const size_t places = Sides.front().size();
  const auto otherCount = [places](const std::vector<int32_t>& Frame) { return Frame.size() != places; };
  if (std::any_of(Sides.begin(), Sides.end(), otherCount)) {
    std::set<size_t> counts;
    for (const std::vector<int32_t>& frame : Sides) counts.insert(frame.size());
    Notes.push_back("the frames hold different numbers of entries (" + std::to_string(*counts.begin()) + " to " +
                    std::to_string(*counts.rbegin()) + "); each entry's pixel size is taken as its nominal size");
    return Sides;
  }
  // Each place takes the side most of its entries have, the larger on a tie.
  // Sides further apart than an eighth are different sizes (an .ani whose
  // frames hold different sizes), and every entry keeps its own.
  constexpr int32_t SpreadDivisor = 8;
  std::vector<int32_t> byPlace(places);
  std::string differing;
  for (size_t k = 0; k < places; ++k) {
    std::map<int32_t, size_t> count;
    for (const std::vector<int32_t>& frame : Sides) ++count[frame[k]];
    if (count.rbegin()->first - count.begin()->first > count.rbegin()->first / SpreadDivisor) return Sides;
    size_t most = 0;
    for (const auto& [side, n] : count)
      if (n >= most) {
        most = n;
        byPlace[k] = side;
      }
    if (count.size() == 1) continue;
    std::string drawn;
    for (const auto& [side, n] : count) drawn += (drawn.empty() ? "" : ", ") + std::to_string(side);
    differing += (differing.empty() ? "" : "; ") + std::to_string(byPlace[k]) + " (drawn at " + drawn + ")";
  }
  if (std::adjacent_find(byPlace.begin(), byPlace.end(), std::greater_equal<int32_t>()) != byPlace.end()) {
    Notes.push_back(
        "the frames' entries do not keep one size per place; each entry's pixel size is taken as its "
        "nominal size");
    return Sides;
  }
  if (!differing.empty())
    Notes.push_back(
        "the frames draw one entry at different pixel sizes; the entries of one place in every frame "
        "are taken as one nominal size: " +
        differing);
  return std::vector<std::vector<int32_t>>(Sides.size(), byPlace);
}

TCursorSet CursorSetFromXcursorImages(const std::vector<TXcursorImage>& Images, TNotes& Notes,
                                      const std::vector<TXcursorComment>& Comments) {
  // Images of one nominal size play in file order (Xcursor(3)).
  std::map<uint32_t, std::vector<const TXcursorImage*>> bySize;
  // Oversized images are dropped before sizes are compared, so they have no influence on which
  // size sets the number of steps.
  size_t tooLarge = 0;
  for (const TXcursorImage& image : Images) {
    if (image.Width > MaxEntrySide || image.Height > MaxEntrySide) {
      ++tooLarge;
      continue;
    }
    // Only pointers into Images are stored here; pixels are copied when ImageFromXcursor builds a
    // frame.
    bySize[image.Nominal].push_back(&image);
  }
  if (tooLarge != 0)
    Notes.push_back(std::to_string(tooLarge) +
                    " images larger than 256 pixels left out (a Windows cursor cannot hold them)");
  // Also refuses an empty image list. Past this point there is at least one size, and each size in
  // the map has at least one image, which the lookups below depend on.
  if (bySize.empty()) throw EInputRefused("every image is larger than a Windows cursor can hold (256 pixels)");
  // The size with the most images sets the steps; a size with fewer shows,
  // at each step, the image due at that point of its own sequence.
  const std::vector<const TXcursorImage*>* longest = &bySize.begin()->second;
  // The strict comparison keeps the smallest nominal size when several have equally many images;
  // that size then supplies the delays.
  for (const auto& [nominal, list] : bySize)
    if (list.size() > longest->size()) longest = &list;
  const size_t steps = longest->size();
  bool uneven = false;
  size_t sameSide = 0;
  size_t hotspotsMoved = 0;
  TCursorSet set;
  TakeComments(Comments, set, Notes);
  for (size_t s = 0; s < steps; ++s) {
    TFrame frame;
    // Pixel sizes already used in this step. Sizes are visited from the smallest nominal up, so if
    // 24 and 32 are both drawn at 32 pixels, the image of 24 stays and that of 32 is left out and
    // counted again at each step.
    std::set<uint32_t> sides;
    for (const auto& [nominal, list] : bySize) {
      uneven = uneven || list.size() != steps;
      // Spreads a shorter sequence evenly over the steps: with 4 steps, a size of 2 images shows
      // its images 0, 0, 1, 1. Since s is below steps, the index stays within the list.
      const TXcursorImage& image = *list[s * list.size() / steps];
      // A Windows cursor tells its entries apart by their pixel size only,
      // so two nominal sizes drawn at one pixel size cannot both be kept.
      if (!sides.insert(std::max(image.Width, image.Height)).second) {
        ++sameSide;
        continue;
      }
      frame.Images.push_back(ImageFromXcursor(image));
      // libXcursor lets a hotspot sit just past the last column or row.
      if (image.HotX >= image.Width || image.HotY >= image.Height) ++hotspotsMoved;
    }
    set.Frames.push_back(std::move(frame));
    // Step and frame numbers match until ShareEqualFrames renumbers them. Only the longest size's
    // delays are used; the delays of the other sizes are dropped.
    set.Steps.push_back(TStep{s, steps > 1 ? (*longest)[s]->DelayMs : 0});
  }
  if (hotspotsMoved != 0)
    Notes.push_back(std::to_string(hotspotsMoved) + " hotspots lie just outside their image; moved inside");
  if (sameSide != 0)
    Notes.push_back(std::to_string(sameSide) +
                    " images left out: drawn at the pixel size of a smaller nominal size, "
                    "and a Windows cursor holds one entry per pixel size");
  if (uneven) Notes.push_back("the nominal sizes hold different numbers of images; the longest sets the steps");
  NoteNominalSizes(bySize, Notes);
  ShareEqualFrames(set);
  return set;
}

namespace {

TCursorSet FromXcursor(TStream& In, TNotes& Notes) {
  // Pixels of images a Windows cursor cannot hold are not even read.
  const TXcursorContents contents = ReadXcursorFile(In, MaxEntrySide, Notes);
  return CursorSetFromXcursorImages(contents.Images, Notes, contents.Comments);
}

// Writes one 32-bit entry per image. The nominal size is not passed on, only the picture and its
// hotspot.
std::vector<uint8_t> WindowsCursorBytes(const TFrame& Frame) {
  TCursorData data;
  data.SetImageType(TImageType::Cursor);
  for (const TSizedImage& image : Frame.Images) {
    TPicture picture = image.Picture;
    // A copy is changed because the frame is const; its mask gets one zero for each pixel so that
    // both arrays have the same length.
    picture.Xor.assign(picture.Pixels.size(), 0);  // the set keeps none
    data.AddEntry(TCursorEntry::FromPicture(&data, picture, static_cast<uint16_t>(image.HotX),
                                            static_cast<uint16_t>(image.HotY), TCursorEntry::TEncoding::Bmp32));
  }
  TMemoryStream out;
  data.SaveToStream(-1, out);
  return std::move(out.Bytes());
}

}  // namespace

void LoadWindowsFile(TStream& In, TCursorData& Data, const std::string& Where, TNotes& Notes) {
  TNotes repairs;
  try {
    In.SetPosition(0);
    Data.LoadFromStream(In, repairs);
  } catch (const EReadError& e) {
    throw EInputRefused(Where + CommandLineText(e));
  } catch (const Exception& e) {
    throw EInputRefused(Where + "entry " + std::to_string(Data.Count() + 1) + " cannot be read: " + e.what());
  }
  for (const std::string& repair : repairs) Notes.push_back(Where + repair);
}

bool IsWindowsKind(TFileKind Kind) { return Kind == TFileKind::CursorOrIcon || Kind == TFileKind::Ani; }

bool IsCursorFileKind(TFileKind Kind) { return IsWindowsKind(Kind) || Kind == TFileKind::Xcursor; }

TCursorSet ReadCursorSet(TStream& In, TNotes& Notes) {
  switch (DetectKind(In)) {
    case TFileKind::CursorOrIcon:
      return FromWindowsCursor(In, Notes);
    case TFileKind::Ani:
      return FromAnimatedCursor(In, Notes);
    case TFileKind::Xcursor:
      return FromXcursor(In, Notes);
    default:
      break;
  }
  throw EInputRefused("not a Windows cursor, icon, animated cursor or Xcursor file");
}

TCursorSet ReadCursorSet(std::vector<uint8_t> Bytes, TNotes& Notes) {
  TMemoryStream in(std::move(Bytes));
  return ReadCursorSet(in, Notes);
}

// Gives every frame the same sizes: the wanted ones and those found in any frame. Frames holding
// only 32 and only 48, with 64 wanted, both end with 32, 48 and 64. Each frame must hold at least
// one image to scale from, which the readers ensure.
void CompleteSizes(TCursorSet& Set, const std::vector<int32_t>& Wanted) {
  std::set<int32_t> targets(Wanted.begin(), Wanted.end());
  for (const TFrame& frame : Set.Frames)
    for (const TSizedImage& image : frame.Images) targets.insert(image.Nominal);
  for (TFrame& frame : Set.Frames) {
    // New images are kept apart until all targets are done, so a scaled image never serves as the
    // source of another and the search still runs over a sorted list.
    std::vector<TSizedImage> added;
    for (const int32_t target : targets) {
      const auto has = [&](const TSizedImage& i) { return i.Nominal == target; };
      if (std::any_of(frame.Images.begin(), frame.Images.end(), has)) continue;
      // Images are in ascending order: the first at least as large, else the last.
      auto source = std::find_if(frame.Images.begin(), frame.Images.end(),
                                 [&](const TSizedImage& i) { return i.Nominal >= target; });
      // Nothing is large enough, so the largest image is enlarged. With 32 and 48 present, 40 is
      // made from 48 by shrinking and 64 from 48 by enlarging.
      if (source == frame.Images.end()) --source;
      // At least 1, because it divides below.
      const int64_t from = std::max(1, source->Nominal);
      const auto scaled = [&](int32_t Length) {
        // Adding half the divisor rounds to the nearest pixel: a length of 19 going from 48 to 32
        // gives (608 + 24) / 48 = 13. The lower limit of 1 keeps a very thin picture from
        // vanishing, and the product is taken in 64 bits so that it cannot overflow.
        return static_cast<int32_t>(std::max<int64_t>(1, (int64_t{Length} * target + from / 2) / from));
      };
      TSizedImage image;
      image.Nominal = target;
      // Both sides are scaled by the ratio of nominal sizes, not set to the target. This keeps the
      // proportions and any difference between nominal and drawn size: nominal 24 drawn at 32
      // becomes nominal 48 drawn at 64.
      image.Picture = ScalePicture(source->Picture, scaled(source->Picture.Width), scaled(source->Picture.Height));
      // The hotspot rounds down, unlike the lengths: 31 going from 32 to 48 gives 46.
      image.HotX = Clamp(static_cast<int32_t>(int64_t{source->HotX} * target / from), image.Picture.Width);
      image.HotY = Clamp(static_cast<int32_t>(int64_t{source->HotY} * target / from), image.Picture.Height);
      added.push_back(std::move(image));
    }
    for (TSizedImage& image : added) frame.Images.push_back(std::move(image));
    // Restores the ascending order after the new images were appended at the end.
    std::sort(frame.Images.begin(), frame.Images.end(),
              [](const TSizedImage& a, const TSizedImage& b) { return a.Nominal < b.Nominal; });
  }
}

std::vector<uint8_t> ToXcursor(TCursorSet Set, TNotes& Notes) {
  // Title and artist are read out before the set is moved away in the next statement.
  const std::vector<TXcursorComment> comments = CommentsOf(Set);
  return WriteXcursor(XcursorImagesOf(std::move(Set), Notes), comments);
}

// Lists the images size by size, ascending, and in step order within a size. An Xcursor file has
// no table of steps, so a frame shown by three steps is written three times, each with the delay
// of its step.
std::vector<TXcursorImage> XcursorImagesOf(TCursorSet Set, TNotes& Notes) {
  std::vector<TXcursorImage> images;
  const bool animated = Set.Animated();
  std::set<int32_t> sizes;
  // Sizes are collected through the steps, not from the frame list, so a frame that no step shows
  // adds none. Every size therefore yields at least one image, and images.back() after the inner
  // loop belongs to the current size.
  for (const TStep& step : Set.Steps)
    for (const TSizedImage& image : Set.Frames.at(step.Frame).Images) sizes.insert(image.Nominal);
  bool mixed = false;
  for (const int32_t nominal : sizes) {
    // Each size plays the steps whose frame holds it; a step without it
    // lengthens the image before it (the last one for leading steps), so
    // that every size keeps the cycle's length and no image is made up.
    const size_t first = images.size();
    uint32_t leading = 0;
    for (const TStep& step : Set.Steps) {
      const TFrame& frame = Set.Frames.at(step.Frame);
      auto found = std::find_if(frame.Images.begin(), frame.Images.end(),
                                [&](const TSizedImage& i) { return i.Nominal == nominal; });
      if (found == frame.Images.end()) {
        mixed = true;
        // Delay met before this size has its first image is saved in leading; later it goes to the
        // latest image. With steps of 100, 50 and 70 ms and the size only in the second, leading
        // is 100 and the image grows from 50 to 120.
        uint32_t& longer = images.size() == first ? leading : images.back().DelayMs;
        // The sum is taken in 64 bits and held at the largest 32-bit value, so a long delay cannot
        // wrap round to a short one.
        longer = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{longer} + step.DelayMs, UINT32_MAX));
        continue;
      }
      TXcursorImage image;
      image.Nominal = static_cast<uint32_t>(found->Nominal);
      image.Width = static_cast<uint32_t>(found->Picture.Width);
      image.Height = static_cast<uint32_t>(found->Picture.Height);
      image.HotX = static_cast<uint32_t>(found->HotX);
      image.HotY = static_cast<uint32_t>(found->HotY);
      image.DelayMs = animated ? step.DelayMs : 0;
      image.Pixels.reserve(found->Picture.Pixels.size());
      for (const TRgba& p : found->Picture.Pixels) image.Pixels.push_back(PremultipliedArgb(p));
      images.push_back(std::move(image));
    }
    // The animation loops, so time before the first image is time the last one stays on screen. In
    // the example above 120 + 100 gives 220 ms, the length of the whole cycle.
    images.back().DelayMs =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t{images.back().DelayMs} + leading, UINT32_MAX));
    // A zero delay stops some animators.
    if (animated)
      for (size_t i = first; i < images.size(); ++i) images[i].DelayMs = std::max<uint32_t>(1, images[i].DelayMs);
  }
  if (mixed)
    Notes.push_back(
        "the frames hold different sizes; each nominal size plays the frames that hold it, no image is "
        "scaled (-s makes the missing sizes)");
  // A by-value parameter may live until the caller's full expression ends, which in ToXcursor
  // includes WriteXcursor. Emptying it here frees the source pictures before the file is built.
  Set = TCursorSet();
  return images;
}

// An animated set becomes an .ani, any other a .cur made from the frame of its first step.
std::vector<uint8_t> ToWindows(const TCursorSet& Set, TNotes& Notes) {
  if (!Set.Animated()) {
    if (!Set.Title.empty() || !Set.Artist.empty())
      Notes.push_back("the title and artist are left out: a .cur file has no place for them");
    return WindowsCursorBytes(Set.Frames.at(Set.Steps.at(0).Frame));
  }
  TAniFile ani;
  // Reading an .ani keeps no more of a text, and none past a NUL byte.
  const auto infoText = [&Notes](const std::string& Text, const char* What) {
    // Without a NUL byte find gives npos, and the minimum is then the length limit. A text with a
    // NUL as its third byte keeps two bytes.
    const std::string kept = Text.substr(0, std::min(Text.find('\0'), MaxAniInfoTextBytes));
    if (kept.size() != Text.size())
      Notes.push_back(std::string("the ") + What + " is cut to its first " + std::to_string(kept.size()) +
                      " bytes (an .ani keeps at most " + std::to_string(MaxAniInfoTextBytes) +
                      ", none past a NUL byte)");
    return kept;
  };
  ani.Title = infoText(Set.Title, "title");
  ani.Artist = infoText(Set.Artist, "artist");
  // All frames are written in their order, including those whose steps are dropped below, so the
  // frame numbers in the remaining steps stay valid.
  for (const TFrame& frame : Set.Frames) ani.Frames.push_back(WindowsCursorBytes(frame));
  std::vector<uint32_t> ms;
  for (const TStep& step : Set.Steps) ms.push_back(step.DelayMs);
  const std::vector<uint32_t> jiffies = StepsInJiffies(ms);
  size_t shortSteps = 0;
  for (size_t s = 0; s < Set.Steps.size(); ++s) {
    // A step of zero jiffies is skipped instead of being raised to one, which would make the cycle
    // longer.
    if (jiffies[s] == 0) {
      ++shortSteps;
      continue;
    }
    ani.Steps.push_back(TAniStep{static_cast<uint32_t>(Set.Steps[s].Frame), jiffies[s]});
  }
  if (shortSteps != 0)
    Notes.push_back(std::to_string(shortSteps) + " of " + std::to_string(Set.Steps.size()) +
                    " steps fall within a jiffy (1/60 s, the shortest .ani step) and are left out of the sequence, so "
                    "that the cycle keeps its length; every frame stays in the file");
  return WriteAni(ani);
}

}  // namespace tandor::xcur
