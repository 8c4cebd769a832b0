#include "xcursor/cursor_set.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "document/cursor_data.h"
#include "document/streams.h"
#include "xcursor/ani_file.h"
#include "xcursor/pixels.h"
#include "xcursor/xcursor_file.h"

namespace tandor::xcur {

namespace {

constexpr uint16_t IconType = 1;
constexpr uint16_t CursorType = 2;
constexpr size_t IconDirSize = 6;

// How an icon's hotspot fields are read (see ReadCursorSet).
enum class TIconHotspot { Origin, FieldsWhenInside };

int32_t Clamp(int32_t Value, int32_t Size) { return std::clamp(Value, 0, std::max(0, Size - 1)); }

TFrame FrameFromWindowsFile(std::vector<uint8_t> Bytes, TIconHotspot IconRule, const std::string& Where,
                            TNotes& Notes) {
  TCursorData data;
  TMemoryStream stream(std::move(Bytes));
  try {
    data.LoadFromStream(stream);
  } catch (const Exception& e) {
    throw EInputRefused(Where + "entry " + std::to_string(data.Count() + 1) + " cannot be read: " + e.what());
  }
  if (data.Count() == 0) throw EInputRefused(Where + "holds no entry");
  const bool icon = data.Header().ImageType == IconType;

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

bool SameImage(const TSizedImage& A, const TSizedImage& B) {
  return A.Nominal == B.Nominal && A.HotX == B.HotX && A.HotY == B.HotY && A.Picture.Width == B.Picture.Width &&
         A.Picture.Height == B.Picture.Height && A.Picture.Pixels == B.Picture.Pixels;
}

bool SameFrame(const TFrame& A, const TFrame& B) {
  return A.Images.size() == B.Images.size() && std::equal(A.Images.begin(), A.Images.end(), B.Images.begin(), SameImage);
}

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
    for (const TRgba& p : image.Picture.Pixels) mix(uint32_t{p.R} | uint32_t{p.G} << 8 | uint32_t{p.B} << 16 | uint32_t{p.A} << 24);
  }
  return static_cast<size_t>(hash);
}

// Frames shown by several steps are kept once; the steps name the copy.
void ShareEqualFrames(TCursorSet& Set) {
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
  for (TStep& step : Set.Steps) step.Frame = newIndex[step.Frame];
  Set.Frames = std::move(unique);
}

TCursorSet FromWindowsCursor(std::vector<uint8_t> Bytes, TNotes& Notes) {
  TCursorSet set;
  set.Frames.push_back(FrameFromWindowsFile(std::move(Bytes), TIconHotspot::Origin, "", Notes));
  set.Steps.push_back(TStep{0, 0});
  return set;
}

TCursorSet FromAnimatedCursor(std::vector<uint8_t> Bytes, TNotes& Notes) {
  TAniFile ani = ReadAni(Bytes, Notes);
  std::vector<uint8_t>().swap(Bytes);  // the frames are copies: less to hold at the peak
  TCursorSet set;
  set.Title = ani.Title;
  set.Artist = ani.Artist;
  for (size_t i = 0; i < ani.Frames.size(); ++i) {
    set.Frames.push_back(FrameFromWindowsFile(std::move(ani.Frames[i]), TIconHotspot::FieldsWhenInside,
                                              "frame " + std::to_string(i + 1) + ": ", Notes));
  }
  for (const TAniStep& step : ani.Steps) set.Steps.push_back(TStep{step.Frame, JiffiesToMs(step.Jiffies)});
  return set;
}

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

TCursorSet FromXcursor(std::vector<uint8_t> Bytes, TNotes& Notes) {
  const std::vector<TXcursorImage> images = ReadXcursor(Bytes);
  std::vector<uint8_t>().swap(Bytes);
  // Images of one nominal size play in file order (Xcursor(3)).
  std::map<uint32_t, std::vector<const TXcursorImage*>> bySize;
  size_t tooLarge = 0;
  for (const TXcursorImage& image : images) {
    if (image.Width > WindowsMaxSide || image.Height > WindowsMaxSide) {
      ++tooLarge;
      continue;
    }
    bySize[image.Nominal].push_back(&image);
  }
  if (tooLarge != 0)
    Notes.push_back(std::to_string(tooLarge) + " images larger than 256 pixels left out (a Windows cursor cannot hold them)");
  if (bySize.empty()) throw EInputRefused("every image is larger than a Windows cursor can hold (256 pixels)");
  // The size with the most images sets the steps; a size with fewer shows,
  // at each step, the image due at that point of its own sequence.
  const std::vector<const TXcursorImage*>* longest = &bySize.begin()->second;
  for (const auto& [nominal, list] : bySize)
    if (list.size() > longest->size()) longest = &list;
  const size_t steps = longest->size();
  bool uneven = false;
  size_t sameSide = 0;
  size_t hotspotsMoved = 0;
  TCursorSet set;
  for (size_t s = 0; s < steps; ++s) {
    TFrame frame;
    std::set<uint32_t> sides;
    for (const auto& [nominal, list] : bySize) {
      uneven = uneven || list.size() != steps;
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
    set.Steps.push_back(TStep{s, steps > 1 ? (*longest)[s]->DelayMs : 0});
  }
  if (hotspotsMoved != 0)
    Notes.push_back(std::to_string(hotspotsMoved) + " hotspots lie just outside their image; moved inside");
  if (sameSide != 0)
    Notes.push_back(std::to_string(sameSide) + " images left out: drawn at the pixel size of a smaller nominal size, "
                    "and a Windows cursor holds one entry per pixel size");
  if (uneven) Notes.push_back("the nominal sizes hold different numbers of images; the longest sets the steps");
  ShareEqualFrames(set);
  return set;
}

std::vector<uint8_t> WindowsCursorBytes(const TFrame& Frame) {
  TCursorData data;
  data.SetImageType(CursorType);
  for (const TSizedImage& image : Frame.Images) {
    TPicture picture = image.Picture;
    picture.Xor.assign(picture.Pixels.size(), 0);  // the set keeps none
    data.AddEntry(TCursorEntry::FromPicture(&data, picture, static_cast<uint16_t>(image.HotX),
                                            static_cast<uint16_t>(image.HotY), TCursorEntry::TEncoding::Bmp32));
  }
  TMemoryStream out;
  data.SaveToStream(-1, out);
  return std::move(out.Bytes());
}

}  // namespace

TFileKind DetectKind(const std::vector<uint8_t>& Bytes) {
  if (LooksLikeXcursor(Bytes.data(), Bytes.size())) return TFileKind::Xcursor;
  if (LooksLikeAni(Bytes.data(), Bytes.size())) return TFileKind::AnimatedCursor;
  if (Bytes.size() >= IconDirSize && Bytes[0] == 0 && Bytes[1] == 0 && (Bytes[2] == IconType || Bytes[2] == CursorType) &&
      Bytes[3] == 0)
    return TFileKind::WindowsCursor;
  return TFileKind::Unknown;
}

bool IsWindowsKind(TFileKind Kind) { return Kind == TFileKind::WindowsCursor || Kind == TFileKind::AnimatedCursor; }

TCursorSet ReadCursorSet(std::vector<uint8_t> Bytes, TNotes& Notes) {
  switch (DetectKind(Bytes)) {
    case TFileKind::WindowsCursor: return FromWindowsCursor(std::move(Bytes), Notes);
    case TFileKind::AnimatedCursor: return FromAnimatedCursor(std::move(Bytes), Notes);
    case TFileKind::Xcursor: return FromXcursor(std::move(Bytes), Notes);
    case TFileKind::Unknown: break;
  }
  throw EInputRefused("not a Windows cursor, icon, animated cursor or Xcursor file");
}

void CompleteSizes(TCursorSet& Set, const std::vector<int32_t>& Wanted) {
  std::set<int32_t> targets(Wanted.begin(), Wanted.end());
  for (const TFrame& frame : Set.Frames)
    for (const TSizedImage& image : frame.Images) targets.insert(image.Nominal);
  for (TFrame& frame : Set.Frames) {
    std::vector<TSizedImage> added;
    for (const int32_t target : targets) {
      const auto has = [&](const TSizedImage& i) { return i.Nominal == target; };
      if (std::any_of(frame.Images.begin(), frame.Images.end(), has)) continue;
      // Images are in ascending order: the first at least as large, else the last.
      auto source = std::find_if(frame.Images.begin(), frame.Images.end(),
                                 [&](const TSizedImage& i) { return i.Nominal >= target; });
      if (source == frame.Images.end()) --source;
      const int64_t from = std::max(1, source->Nominal);
      const auto scaled = [&](int32_t Length) {
        return static_cast<int32_t>(std::max<int64_t>(1, (int64_t{Length} * target + from / 2) / from));
      };
      TSizedImage image;
      image.Nominal = target;
      image.Picture = ScalePicture(source->Picture, scaled(source->Picture.Width), scaled(source->Picture.Height));
      image.HotX = Clamp(static_cast<int32_t>(int64_t{source->HotX} * target / from), image.Picture.Width);
      image.HotY = Clamp(static_cast<int32_t>(int64_t{source->HotY} * target / from), image.Picture.Height);
      added.push_back(std::move(image));
    }
    for (TSizedImage& image : added) frame.Images.push_back(std::move(image));
    std::sort(frame.Images.begin(), frame.Images.end(),
              [](const TSizedImage& a, const TSizedImage& b) { return a.Nominal < b.Nominal; });
  }
}

std::vector<uint8_t> ToXcursor(TCursorSet Set) {
  std::vector<TXcursorImage> images;
  const bool animated = Set.Animated();
  for (const TSizedImage& size : Set.Frames.at(Set.Steps.at(0).Frame).Images) {
    for (const TStep& step : Set.Steps) {
      const TFrame& frame = Set.Frames.at(step.Frame);
      auto found = std::find_if(frame.Images.begin(), frame.Images.end(),
                                [&](const TSizedImage& i) { return i.Nominal == size.Nominal; });
      if (found == frame.Images.end()) throw EInputRefused("a frame lacks the nominal size " + std::to_string(size.Nominal));
      TXcursorImage image;
      image.Nominal = static_cast<uint32_t>(found->Nominal);
      image.Width = static_cast<uint32_t>(found->Picture.Width);
      image.Height = static_cast<uint32_t>(found->Picture.Height);
      image.HotX = static_cast<uint32_t>(found->HotX);
      image.HotY = static_cast<uint32_t>(found->HotY);
      image.DelayMs = animated ? std::max<uint32_t>(1, step.DelayMs) : 0;
      image.Pixels.reserve(found->Picture.Pixels.size());
      for (const TRgba& p : found->Picture.Pixels) image.Pixels.push_back(PremultipliedArgb(p));
      images.push_back(std::move(image));
    }
  }
  Set = TCursorSet();
  return WriteXcursor(std::move(images));
}

std::vector<uint8_t> ToWindows(const TCursorSet& Set) {
  if (!Set.Animated()) return WindowsCursorBytes(Set.Frames.at(Set.Steps.at(0).Frame));
  TAniFile ani;
  ani.Title = Set.Title;
  ani.Artist = Set.Artist;
  for (const TFrame& frame : Set.Frames) ani.Frames.push_back(WindowsCursorBytes(frame));
  for (const TStep& step : Set.Steps) ani.Steps.push_back(TAniStep{static_cast<uint32_t>(step.Frame), MsToJiffies(step.DelayMs)});
  return WriteAni(ani);
}

}  // namespace tandor::xcur
