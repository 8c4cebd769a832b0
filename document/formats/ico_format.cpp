// The ICO/CUR container: header, directory, image offsets and trailing
// bytes, read into and written from the document.
#include "document/formats/ico_format.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <limits>
#include <vector>

#include "document/formats/bmp_image.h"
#include "document/cursor_data.h"
#include "document/picture.h"
#include "document/errors.h"
#include "base/file_io.h"
#include "document/formats/png_codec.h"
#include "document/formats/png_image.h"
#include "base/streams.h"

namespace tandor {

namespace {

constexpr int64_t kLargestFile = std::numeric_limits<int32_t>::max();
constexpr int64_t kOneEntryImageOffset = TCursorFileHeader::Size + TCursorDirEntry::Size;

// Where the images that the records name lie in the stream, to tell whether
// the span a record's BytesInRes gives holds some other image.
class TImageMap {
public:
  // Start and end of each record's image; a record whose image was not
  // read counts by its first byte.
  void Add(int64_t Start, int64_t End) { FImages.push_back({Start, End}); }
  void Sort() {
    std::sort(FImages.begin(), FImages.end());
    FEndsBefore.resize(FImages.size());
    int64_t end = kLowest;
    for (size_t i = 0; i < FImages.size(); ++i) FEndsBefore[i] = end = std::max(end, FImages[i].second);
  }
  // Whether [Start, End) meets any image but the one starting at Start
  // that it holds: one more image starting inside it, or one starting
  // before it that reaches into it.
  bool MeetsAnother(int64_t Start, int64_t End) const {
    const auto first = std::lower_bound(FImages.begin(), FImages.end(), std::pair<int64_t, int64_t>{Start, kLowest});
    const auto after = std::lower_bound(first, FImages.end(), std::pair<int64_t, int64_t>{End, kLowest});
    if (after - first > 1) return true;
    const auto before = static_cast<size_t>(first - FImages.begin());
    return before > 0 && FEndsBefore[before - 1] > Start;
  }

private:
  std::vector<std::pair<int64_t, int64_t>> FImages;  // sorted by Sort
  std::vector<int64_t> FEndsBefore;                  // the furthest end of images 0..i
  static constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
};

// After the image that Record names was read into Entry: takes the bytes
// from the image's end to where Record's BytesInRes ends as the entry's
// own, written back after its image, when they lie inside the stream and
// the whole stays within MaxImageSize; false, with nothing changed,
// otherwise. Whether they belong to no other image is the caller's to know.
bool LoadTrailingBytes(TStream& Stream, TCursorEntry& Entry, const TCursorDirEntry& Record, int64_t MaxImageSize) {
  const int64_t image = Entry.ImageSize();
  const int64_t end = int64_t{Record.ImageOffset} + int64_t{Record.BytesInRes};
  if (!Entry.TrailingBytes().empty() || Record.BytesInRes <= image || end > Stream.Size() ||
      Record.BytesInRes > MaxImageSize)
    return false;
  Stream.SetPosition(int64_t{Record.ImageOffset} + image);
  Entry.SetTrailingBytes(Stream.ReadBytes(static_cast<size_t>(Record.BytesInRes - image)));
  return true;
}

// Places Entry's image at Offset, advances Offset by its size and writes
// its 16-byte record.
void WriteRecord(TCursorEntry& Entry, TStream& Stream, int32_t& Offset) {
  const int64_t size = Entry.ImageSize();
  const int64_t next = int64_t{Offset} + size;
  // A file whose images run past 2^31 - 1 cannot be addressed.
  if (Offset < 0 || next > std::numeric_limits<int32_t>::max()) throw EWriteError();
  // The record's byte count is what is written for the entry, so that the
  // next entry's image follows it (a PNG stream's length changes when
  // painted pixels are encoded anew).
  Entry.SetImagePlace(static_cast<uint32_t>(Offset));
  Offset = static_cast<int32_t>(next);
  uint8_t record[TCursorDirEntry::Size];
  WriteDirEntry(Entry.DirEntry(), record);
  Stream.WriteBuffer(record, sizeof record);
}

// The image, then the bytes past it that the entry keeps.
void WriteImage(const TCursorEntry& Entry, TStream& Stream) {
  Entry.Image().Write(Stream);
  Stream.WriteBuffer(Entry.TrailingBytes().data(), Entry.TrailingBytes().size());
}

// The note of a file opened with its entries First to Last (from 1)
// dropped, for Error met in reading entry First.
std::string DroppedEntriesNote(int32_t First, int32_t Last, const Exception& Error) {
  const std::string which = First == Last
                                ? "entry " + std::to_string(First) + " of " + std::to_string(Last) + " is dropped"
                                : "entries " + std::to_string(First) + " to " + std::to_string(Last) + " of " +
                                      std::to_string(Last) + " are dropped";
  const auto* cutShort = dynamic_cast<const EReadError*>(&Error);
  if (cutShort == nullptr) return which + ": " + CommandLineText(Error);
  const std::string place = cutShort->Place();
  return which + ": the file is cut short" + (place.empty() ? "" : " (" + place + ")");
}

}  // namespace

std::unique_ptr<IEntryImage> ReadEntryImage(TStream& Stream, const TCursorDirEntry& Record, int EntryNumber,
                                            int64_t MaxImageSize) {
  // Offsets of 2^31 and above are no valid stream position.
  const int64_t offset = Record.ImageOffset;
  if (offset > std::numeric_limits<int32_t>::max()) throw EReadError(offset, sizeof PngSignature, Stream.Size());
  Stream.SetPosition(offset);
  uint8_t head[BITMAPINFOHEADER::Size];
  Stream.ReadBuffer(head, sizeof PngSignature);

  if (StartsWithPngSignature(head, sizeof PngSignature))
    return TPngImage::Read(Stream, offset, EntryNumber, MaxImageSize);
  Stream.ReadBuffer(head + sizeof PngSignature, sizeof head - sizeof PngSignature);
  return TBmpImage::Read(Stream, ReadBitmapInfoHeader(head), EntryNumber, MaxImageSize, offset);
}

std::vector<TCursorDirEntry> ReadCursorDirectory(TStream& Stream) {
  uint8_t bytes[TCursorFileHeader::Size];
  Stream.ReadBuffer(bytes, sizeof bytes);
  const TCursorFileHeader header = ReadFileHeader(bytes);
  // The count is checked against what the stream holds before the records
  // are allocated for.
  const int64_t left = std::max<int64_t>(0, Stream.Size() - Stream.Position());
  const int64_t recordBytes = int64_t{header.EntryCount} * int64_t{TCursorDirEntry::Size};
  if (recordBytes > left) throw EReadError(Stream.Position(), static_cast<uint64_t>(recordBytes), Stream.Size());
  std::vector<uint8_t> records = Stream.ReadBytes(size_t{header.EntryCount} * TCursorDirEntry::Size);
  std::vector<TCursorDirEntry> directory;
  directory.reserve(header.EntryCount);
  for (size_t i = 0; i < header.EntryCount; ++i)
    directory.push_back(ReadDirEntry(records.data() + i * TCursorDirEntry::Size));
  return directory;
}

void TCursorData::LoadFromFile(const std::string& FileName) {
  // Only what the records name is read: the header, the directory, then
  // each image at its offset.
  TFileStream file(FileName, TFileStream::Mode::OpenRead);
  LoadFromStream(file);
}

TFileIdentity TCursorData::SaveToFile(int32_t Index, const std::string& FileName) {
  return ReplaceFileAtomically(FileName, [&](TStream& Stream) { SaveToStream(Index, Stream); });
}

void TCursorData::LoadFromStream(TStream& Stream) { ReadCursorFile(Stream, *this, nullptr); }

void TCursorData::LoadFromStream(TStream& Stream, TNotes& Repairs) { ReadCursorFile(Stream, *this, &Repairs); }

void TCursorData::SaveToStream(int32_t Index, TStream& Stream) { WriteCursorFile(*this, Index, Stream); }

void ReadCursorFile(TStream& Stream, TCursorData& Document, TNotes* Repairs) {
  uint8_t bytes[TCursorFileHeader::Size];
  Stream.ReadBuffer(bytes, sizeof bytes);
  const TCursorFileHeader header = ReadFileHeader(bytes);
  Document.SetHeader(header);

  const int64_t count = header.EntryCount;
  const int64_t streamLimit = Stream.Size() + TCursorData::MaxImageBytesBeyondStream;
  int64_t held = 0;  // image bytes of all entries, for the addressable limit
  for (int32_t i = 0; i < Document.Count(); ++i) held += Document.GetEntry(i).ImageSize();
  int64_t loadedHere = 0;
  const int64_t directory =
      int64_t{TCursorFileHeader::Size} + int64_t{TCursorDirEntry::Size} * (int64_t{Document.Count()} + count);

  // The directory is read in one piece, as far as the stream holds it; the
  // entries whose records are there load before a short directory stops
  // loading with EReadError.
  const int64_t present =
      std::min(count, std::max<int64_t>(0, Stream.Size() - Stream.Position()) / int64_t{TCursorDirEntry::Size});
  const int64_t recordsAt = Stream.Position();
  std::vector<uint8_t> records(static_cast<size_t>(present) * TCursorDirEntry::Size);
  Stream.ReadBuffer(records.data(), records.size());
  const auto recordOf = [&records](int64_t I) { return ReadDirEntry(records.data() + I * TCursorDirEntry::Size); };
  const int32_t firstHere = Document.Count();

  // The bytes past an image up to where its record's BytesInRes ends belong
  // to the entry when they lie inside the stream and hold no other image;
  // otherwise BytesInRes is a wrong hint, and the entry is its image alone.
  // This is decided once every image is known, also for the entries read
  // whole before an error; only records longer than their image need it.
  bool anyLonger = false;
  const auto takeTrailingBytes = [&] {
    if (!anyLonger) return;
    TImageMap images;
    for (int64_t i = 0; i < present; ++i) {
      const int64_t start = recordOf(i).ImageOffset;
      const int64_t loaded = firstHere + i;
      images.Add(start,
                 start + (loaded < Document.Count() ? Document.GetEntry(static_cast<int32_t>(loaded)).ImageSize() : 1));
    }
    images.Sort();
    for (int32_t i = firstHere; i < Document.Count(); ++i) {
      TCursorEntry& entry = Document.GetEntry(i);
      const TCursorDirEntry record = recordOf(i - firstHere);
      const int64_t image = entry.ImageSize();
      if (record.BytesInRes <= image ||
          images.MeetsAnother(record.ImageOffset, int64_t{record.ImageOffset} + record.BytesInRes))
        continue;
      if (LoadTrailingBytes(Stream, entry, record, image + (kLargestFile - directory - held)))
        held += entry.ImageSize() - image;
    }
  };

  try {
    for (int64_t i = 0; i < count; ++i) {
      if (i == present)
        throw EReadError(recordsAt + i * TCursorDirEntry::Size, TCursorDirEntry::Size, Stream.Size());
      const int64_t budget = std::min(kLargestFile - directory - held, streamLimit - loadedHere);
      auto entry = std::make_unique<TCursorEntry>(&Document);
      const TCursorDirEntry record = recordOf(i);
      entry->SetImage(record, ReadEntryImage(Stream, record, Document.Count() + 1, budget));
      const int64_t image = entry->ImageSize();
      held += image;
      loadedHere += image;
      anyLonger = anyLonger || record.BytesInRes > image;
      Document.AddEntry(std::move(entry));
    }
  } catch (Exception& e) {
    takeTrailingBytes();
    const int32_t failed = Document.Count() + 1;  // the entry being read, from 1
    auto* cutShort = dynamic_cast<EReadError*>(&e);
    const int64_t readWhole = Document.Count() - firstHere;
    if (Repairs != nullptr && readWhole > 0) {
      Repairs->push_back(DroppedEntriesNote(failed, static_cast<int32_t>(firstHere + count), e));
      return;
    }
    if (cutShort != nullptr && cutShort->EntryNumber() == 0) cutShort->SetEntryNumber(failed);
    throw;
  }
  takeTrailingBytes();
}

void WriteCursorFile(TCursorData& Document, int32_t Index, TStream& Stream) {
  uint8_t bytes[TCursorFileHeader::Size];
  TCursorFileHeader header = Document.Header();
  if (Index < 0) {
    header.EntryCount = static_cast<uint16_t>(Document.Count());
    Document.SetHeader(header);
    WriteFileHeader(header, bytes);
    Stream.WriteBuffer(bytes, sizeof bytes);
    const int64_t start = int64_t{TCursorFileHeader::Size} + int64_t{TCursorDirEntry::Size} * Document.Count();
    if (start > kLargestFile) throw EWriteError();
    int32_t offset = static_cast<int32_t>(start);
    for (int32_t i = 0; i < Document.Count(); ++i) WriteRecord(Document.GetEntry(i), Stream, offset);
    for (int32_t i = 0; i < Document.Count(); ++i) WriteImage(Document.GetEntry(i), Stream);
  } else {
    header.EntryCount = 1;
    Document.SetHeader(header);
    WriteFileHeader(header, bytes);
    Stream.WriteBuffer(bytes, sizeof bytes);
    TCursorEntry& entry = Document.GetEntry(Index);
    int32_t offset = static_cast<int32_t>(kOneEntryImageOffset);
    WriteRecord(entry, Stream, offset);
    WriteImage(entry, Stream);
  }
}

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

TCursorFrame CursorFrameFromFile(TStream& Stream, TIconHotspot IconRule, const std::string& Where, TNotes& Notes) {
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
    image.HotX = InsidePicture(hotX, w);
    image.HotY = InsidePicture(hotY, h);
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
  TCursorFrame frame;
  for (auto& [nominal, kept] : bySize) frame.Images.push_back(std::move(kept.first));
  return frame;
}

TCursor ReadIcoCursor(TStream& In, TNotes& Notes) {
  TCursor cursor;
  cursor.Frames.push_back(CursorFrameFromFile(In, TIconHotspot::Origin, "", Notes));
  cursor.Steps.push_back(TCursorStep{0, 0});
  return cursor;
}

std::vector<uint8_t> CurFileOfFrame(const TCursorFrame& Frame) {
  TCursorData data;
  data.SetImageType(TImageType::Cursor);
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

std::vector<uint8_t> WriteCurCursor(TCursor Cursor, TNotes& Notes) {
  if (!Cursor.Title.empty() || !Cursor.Artist.empty())
    Notes.push_back("the title and artist are left out: a .cur file has no place for them");
  return CurFileOfFrame(Cursor.Frames.at(Cursor.Steps.at(0).Frame));
}

TPicture IcoThumbnail(TStream& In, int32_t Size) {
  TCursorData data;
  In.SetPosition(0);
  TNotes repairs;  // a file cut short past its first entry: a thumbnail shows the whole ones
  data.LoadFromStream(In, repairs);
  if (data.Count() == 0) throw EInputRefused("the file holds no image");
  std::vector<TSizeCandidate> candidates;
  for (int32_t i = 0; i < data.Count(); ++i) {
    const TCursorEntry& entry = data.GetEntry(i);
    candidates.push_back(TSizeCandidate{std::max(entry.Width(), entry.Height()), entry.BitCount()});
  }
  const auto chosen = static_cast<int32_t>(ChooseBySize(candidates, Size));
  return ResolveXor(data.GetEntry(chosen).Picture());
}

// The entries of one cursor or icon file; an icon's hotspot fields are
// planes and bit count, so they count only inside an .ani and inside the
// image (as ReadIcoCursor reads them).
std::vector<TListedImage> IcoListing(TStream& Stream, bool InAni, const std::string& Where, TNotes& Notes) {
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

}  // namespace tandor
