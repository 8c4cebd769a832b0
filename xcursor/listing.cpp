#include "xcursor/listing.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <set>

#include "base/streams.h"
#include "document/formats/ani_format.h"
#include "document/animation.h"
#include "document/cursor_data.h"
#include "document/stream_window.h"
#include "xcursor/cursor_set.h"
#include "xcursor/input.h"
#include "document/formats/xcursor_format.h"

namespace tandor::xcur {

namespace {

// The entries of one cursor or icon file; an icon's hotspot fields are
// planes and bit count, so they count only inside an .ani and inside the
// image (as ReadCursorSet reads them).
std::vector<TListedImage> WindowsEntries(TStream& Stream, bool InAni, const std::string& Where, TNotes& Notes) {
  TCursorData data;
  LoadWindowsFile(Stream, data, Where, Notes);
  const bool icon = data.Header().ImageType == static_cast<uint16_t>(TImageType::Icon);
  std::vector<TListedImage> entries;
  for (int32_t i = 0; i < data.Count(); ++i) {
    const TCursorEntry& entry = data.GetEntry(i);
    TListedImage image;
    image.Width = static_cast<uint32_t>(entry.Width());
    image.Height = static_cast<uint32_t>(entry.Height());
    image.Nominal = std::max(image.Width, image.Height);
    image.HotX = entry.DirEntry().HotSpotX;
    image.HotY = entry.DirEntry().HotSpotY;
    if (icon && (!InAni || image.HotX >= image.Width || image.HotY >= image.Height)) image.HotX = image.HotY = 0;
    image.Kind = entry.Kind() == TImageKind::Png ? "PNG" : std::to_string(entry.BitCount()) + "-bit";
    entries.push_back(std::move(image));
  }
  return entries;
}

// The nominal size of each frame entry as the conversion gives it: by its
// side's place among its frame's sides (NominalSizesByPlace), so that the
// listing names the sizes the Xcursor file will have.
void GiveEntriesNominalSizesByPlace(std::vector<std::vector<TListedImage>>& Frames, TNotes& Notes) {
  std::vector<std::vector<int32_t>> sides;
  for (const std::vector<TListedImage>& frame : Frames) {
    std::set<int32_t> frameSides;
    for (const TListedImage& image : frame) frameSides.insert(static_cast<int32_t>(image.Nominal));
    sides.emplace_back(frameSides.begin(), frameSides.end());
  }
  const std::vector<std::vector<int32_t>> nominal = NominalSizesByPlace(sides, Notes);
  for (size_t f = 0; f < Frames.size(); ++f)
    for (TListedImage& image : Frames[f]) {
      const auto place = std::lower_bound(sides[f].begin(), sides[f].end(), static_cast<int32_t>(image.Nominal));
      image.Nominal = static_cast<uint32_t>(nominal[f][static_cast<size_t>(place - sides[f].begin())]);
    }
}

std::vector<TListedImage> AniEntries(TStream& In, TNotes& Notes) {
  const TAniLayout ani = ReadAniLayout(In, Notes);
  std::vector<std::vector<TListedImage>> frames;
  for (size_t i = 0; i < ani.Frames.size(); ++i) {
    const std::string where = "frame " + std::to_string(i + 1) + ": ";
    if (!ani.RawFrames) {
      TStreamWindow frame(In, ani.Frames[i].Offset, ani.Frames[i].Size);
      frames.push_back(WindowsEntries(frame, true, where, Notes));
    } else {
      TMemoryStream frame(FrameFile(In, ani, i));
      frames.push_back(WindowsEntries(frame, true, where, Notes));
    }
  }
  GiveEntriesNominalSizesByPlace(frames, Notes);
  std::vector<uint32_t> jiffies;
  for (const TAniStep& step : ani.Steps) jiffies.push_back(step.Jiffies);
  const std::vector<uint32_t> ms = StepsInMs(jiffies);
  std::vector<TListedImage> images;
  for (size_t s = 0; s < ani.Steps.size(); ++s) {
    for (TListedImage image : frames.at(ani.Steps[s].Frame)) {
      image.DelayMs = ms[s];
      image.Frame = ani.Steps[s].Frame + 1;
      images.push_back(std::move(image));
    }
  }
  return images;
}

std::vector<TListedImage> XcursorEntries(TStream& In) {
  // No pixel is read: the listing needs the chunk headers only.
  constexpr uint32_t NoPixels = 0;
  std::map<uint32_t, size_t> countBySize;
  std::vector<TListedImage> images;
  for (const TXcursorImage& chunk : ReadXcursor(In, NoPixels)) {
    TListedImage image;
    image.Nominal = chunk.Nominal;
    image.Width = chunk.Width;
    image.Height = chunk.Height;
    image.HotX = chunk.HotX;
    image.HotY = chunk.HotY;
    image.DelayMs = chunk.DelayMs;
    image.Frame = ++countBySize[chunk.Nominal];
    image.Kind = "Xcursor";
    images.push_back(std::move(image));
  }
  return images;
}

}  // namespace

std::vector<TListedImage> ListImages(const std::string& Path, TNotes& Notes) {
  return Refusing([&] {
    const std::unique_ptr<TFileStream> file = OpenInput(Path);
    switch (DetectKind(*file)) {
      case TFileKind::CursorOrIcon:
        return WindowsEntries(*file, false, "", Notes);
      case TFileKind::Ani:
        return AniEntries(*file, Notes);
      case TFileKind::Xcursor:
        return XcursorEntries(*file);
      default:
        break;
    }
    throw EInputRefused("not a Windows cursor, icon, animated cursor or Xcursor file");
  });
}

std::string ListingLine(const TListedImage& Image) {
  return std::to_string(Image.Nominal) + ' ' + std::to_string(Image.Width) + 'x' + std::to_string(Image.Height) + ' ' +
         std::to_string(Image.HotX) + ',' + std::to_string(Image.HotY) + ' ' + std::to_string(Image.DelayMs) + ' ' +
         std::to_string(Image.Frame) + ' ' + Image.Kind;
}

}  // namespace tandor::xcur
