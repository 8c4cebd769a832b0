#include "document/formats/xcursor_format.h"

#include <X11/Xcursor/Xcursor.h>

#include <algorithm>
#include <map>
#include <set>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "document/byte_io.h"
#include "document/errors.h"
#include "document/stream_window.h"

namespace tandor {

namespace {

// Layout constants of Xcursor(3) ("FILE FORMAT").
constexpr size_t FileHeaderSize = 16;        // magic, header size, version, ntoc
constexpr size_t TocEntrySize = 12;          // type, subtype, position
constexpr size_t ImageHeaderSize = XcursorImagePixelsAt;  // header .. delay
constexpr uint32_t MaxTocEntries = 0x10000;  // libXcursor refuses more
constexpr size_t CommentHeaderSize = 20;     // header .. length
constexpr uint32_t ImageType = 0xfffd0002;
constexpr uint32_t CommentType = 0xfffe0001;
constexpr size_t BytesPerPixel = 4;
static_assert(CommentHeaderSize == XCURSOR_COMMENT_HEADER_LEN && CommentType == XCURSOR_COMMENT_TYPE);
static_assert(XcursorMaxCommentBytes == XCURSOR_COMMENT_MAX_LEN);
static_assert(XcursorCommentCopyright == XCURSOR_COMMENT_COPYRIGHT &&
              XcursorCommentLicense == XCURSOR_COMMENT_LICENSE && XcursorCommentOther == XCURSOR_COMMENT_OTHER);

struct TocEntry {
  uint32_t Type;
  uint32_t Subtype;
  uint32_t Position;
};

std::string Ordinal(size_t Index) { return "image " + std::to_string(Index + 1); }

// Damaged comments noted one by one; past these, one note counts the rest,
// so that a table of 65536 broken entries does not flood the report.
constexpr size_t DamagedCommentsNoted = 3;

// One comment chunk at Entry, or nothing (with a note in Damaged) when it is
// damaged: libXcursor leaves such a comment out and still loads the cursor.
// TextBytes counts the bytes read for all comments, so that a table naming
// one chunk many times cannot make the reading cost more than the file.
std::optional<TXcursorComment> ReadComment(TStream& In, uint64_t Size, const TocEntry& Entry, size_t Index,
                                           uint64_t& TextBytes, TNotes& Damaged, TNotes& Notes) {
  const std::string name = "comment " + std::to_string(Index + 1);
  if (uint64_t{Entry.Position} + CommentHeaderSize > Size) {
    Damaged.push_back(name + " lies past the end of the file; left out");
    return std::nullopt;
  }
  const std::vector<uint8_t> headerBytes = BytesAt(In, Entry.Position, CommentHeaderSize);
  ByteReader header(headerBytes.data(), headerBytes.size());
  const uint32_t chunkHeader = header.U32();
  const uint32_t type = header.U32();
  const uint32_t subtype = header.U32();
  header.U32();  // version
  const uint32_t length = header.U32();
  if (chunkHeader != CommentHeaderSize || type != Entry.Type || subtype != Entry.Subtype) {
    Damaged.push_back(name + "'s chunk header does not match the table of contents; left out");
    return std::nullopt;
  }
  if (uint64_t{Entry.Position} + CommentHeaderSize + length > Size) {
    Damaged.push_back(name + "'s " + std::to_string(length) + " bytes run past the end of the file; left out");
    return std::nullopt;
  }
  uint32_t kept = length;
  if (length > XcursorMaxCommentBytes) {
    kept = XcursorMaxCommentBytes;
    Notes.push_back(name + " holds " + std::to_string(length) + " bytes; the first " + std::to_string(kept) +
                    " kept (libXcursor reads no longer comment)");
  }
  TextBytes += kept;
  if (TextBytes > Size) throw EInputRefused("the table of contents names the same comment bytes several times");
  const std::vector<uint8_t> text =
      BytesAt(In, int64_t{Entry.Position} + static_cast<int64_t>(CommentHeaderSize), kept);
  return TXcursorComment{subtype, std::string(text.begin(), text.end())};
}

// Reads the image and comment chunks the table of contents names, as
// libXcursor would (XcursorXcFileLoad), checking every field first: only
// the header, the table and the named chunks are read, never the rest of
// the file.
TXcursorContents ReadContents(TStream& In, uint32_t PixelsUpToSide, TNotes& Notes) {
  const int64_t fileSize = In.Size();
  if (fileSize < static_cast<int64_t>(FileHeaderSize) || !LooksLikeXcursor(FirstBytes(In, 4).data(), 4))
    throw EInputRefused("too short for an Xcursor header");
  const uint64_t size = static_cast<uint64_t>(fileSize);
  const std::vector<uint8_t> headerBytes = BytesAt(In, 0, FileHeaderSize);
  ByteReader header(headerBytes.data(), headerBytes.size());
  header.U32();  // magic
  const uint32_t headerSize = header.U32();
  header.U32();  // version
  const uint32_t ntoc = header.U32();
  if (headerSize < FileHeaderSize || headerSize > size)
    throw EInputRefused("header size " + std::to_string(headerSize) + " is impossible for a file of " +
                        std::to_string(size) + " bytes");
  if (ntoc > MaxTocEntries)
    throw EInputRefused("table of contents of " + std::to_string(ntoc) + " entries (at most 65536)");
  // 64-bit arithmetic: ntoc x 12 stays far below overflow after the check above.
  if (uint64_t{headerSize} + uint64_t{ntoc} * TocEntrySize > size)
    throw EInputRefused("table of contents of " + std::to_string(ntoc) + " entries runs past the end of the file");

  const std::vector<uint8_t> tocBytes = BytesAt(In, headerSize, size_t{ntoc} * TocEntrySize);
  ByteReader toc(tocBytes.data(), tocBytes.size());
  uint64_t pixelBytes = 0;
  uint64_t commentBytes = 0;
  size_t commentIndex = 0;
  TNotes damaged;
  TXcursorContents contents;
  std::vector<TXcursorImage>& images = contents.Images;
  for (size_t i = 0; i < ntoc; ++i) {
    const TocEntry entry{toc.U32(), toc.U32(), toc.U32()};
    if (entry.Type == CommentType) {
      std::optional<TXcursorComment> comment =
          ReadComment(In, size, entry, commentIndex++, commentBytes, damaged, Notes);
      if (comment) contents.Comments.push_back(std::move(*comment));
      continue;
    }
    if (entry.Type != ImageType) continue;
    const std::string name = Ordinal(images.size());
    if (uint64_t{entry.Position} + ImageHeaderSize > size) throw EInputRefused(name + " lies past the end of the file");
    const std::vector<uint8_t> chunkBytes = BytesAt(In, entry.Position, ImageHeaderSize);
    ByteReader chunk(chunkBytes.data(), chunkBytes.size());
    const uint32_t chunkHeader = chunk.U32();
    const uint32_t type = chunk.U32();
    const uint32_t subtype = chunk.U32();
    chunk.U32();  // version
    TXcursorImage image;
    image.Nominal = subtype;
    image.ChunkAt = entry.Position;
    image.Width = chunk.U32();
    image.Height = chunk.U32();
    image.HotX = chunk.U32();
    image.HotY = chunk.U32();
    image.DelayMs = chunk.U32();
    if (chunkHeader != ImageHeaderSize || type != entry.Type || subtype != entry.Subtype)
      throw EInputRefused(name + "'s chunk header does not match the table of contents");
    if (image.Width == 0 || image.Height == 0 || image.Width > XcursorMaxSide || image.Height > XcursorMaxSide)
      throw EInputRefused(name + " is " + std::to_string(image.Width) + " x " + std::to_string(image.Height) +
                          " pixels (1 to 32767 each)");
    if (image.HotX > image.Width || image.HotY > image.Height)
      throw EInputRefused(name + "'s hotspot lies outside the image");
    // width, height <= 0x7fff: the product times 4 fits in 64 bits easily.
    const uint64_t bytes = uint64_t{image.Width} * image.Height * BytesPerPixel;
    if (entry.Position + ImageHeaderSize + bytes > size)
      throw EInputRefused(name + "'s pixels run past the end of the file");
    pixelBytes += bytes;
    // Table entries may point at one chunk many times; each would be read
    // again, so together they may not exceed the file.
    if (pixelBytes > size) throw EInputRefused("the table of contents names the same image bytes several times");
    if (image.Width <= PixelsUpToSide && image.Height <= PixelsUpToSide) {
      const std::vector<uint8_t> pixels =
          BytesAt(In, int64_t{entry.Position} + static_cast<int64_t>(ImageHeaderSize), static_cast<size_t>(bytes));
      ByteReader reader(pixels.data(), pixels.size());
      image.Pixels.resize(size_t{image.Width} * image.Height);
      for (uint32_t& pixel : image.Pixels) pixel = reader.U32();
    }
    images.push_back(std::move(image));
  }
  if (images.empty()) throw EInputRefused("holds no image");
  for (size_t i = 0; i < damaged.size() && i < DamagedCommentsNoted; ++i) Notes.push_back(damaged[i]);
  if (damaged.size() > DamagedCommentsNoted)
    Notes.push_back(std::to_string(damaged.size() - DamagedCommentsNoted) + " more damaged comments left out");
  return contents;
}

struct ImagesDestroyer {
  void operator()(XcursorImages* Images) const { XcursorImagesDestroy(Images); }
};

struct CommentsDestroyer {
  void operator()(XcursorComments* Comments) const { XcursorCommentsDestroy(Comments); }
};

// libXcursor writes through an XcursorFile (Xcursor(3)): here into bytes
// in memory, so that no stdio stream (and its lock on every 4-byte value)
// stands between.
class MemoryFile {
public:
  explicit MemoryFile(std::vector<uint8_t>* Sink) : FSource(Sink), FSink(Sink) { Connect(); }
  XcursorFile* Get() { return &FFile; }

private:
  void Connect() {
    FFile.closure = this;
    FFile.read = &Read;
    FFile.write = &Write;
    FFile.seek = &Seek;
  }
  static MemoryFile& Of(XcursorFile* File) { return *static_cast<MemoryFile*>(File->closure); }
  static int Read(XcursorFile* File, unsigned char* Buffer, int Length) {
    MemoryFile& m = Of(File);
    if (Length <= 0 || m.FPosition >= m.FSource->size()) return 0;
    const size_t n = std::min(static_cast<size_t>(Length), m.FSource->size() - m.FPosition);
    std::memcpy(Buffer, m.FSource->data() + m.FPosition, n);
    m.FPosition += n;
    return static_cast<int>(n);
  }
  static int Write(XcursorFile* File, unsigned char* Buffer, int Length) {
    MemoryFile& m = Of(File);
    if (Length <= 0 || m.FSink == nullptr) return 0;
    const size_t end = m.FPosition + static_cast<size_t>(Length);
    // The library writes each value on its own, mostly at the end: appended
    // there, without first filling the new bytes with zeros.
    if (m.FPosition == m.FSink->size()) {
      m.FSink->insert(m.FSink->end(), Buffer, Buffer + Length);
    } else {
      if (end > m.FSink->size()) m.FSink->resize(end);
      std::memcpy(m.FSink->data() + m.FPosition, Buffer, static_cast<size_t>(Length));
    }
    m.FPosition = end;
    return Length;
  }
  static int Seek(XcursorFile* File, long Offset, int Whence) {
    MemoryFile& m = Of(File);
    if (Whence != SEEK_SET || Offset < 0) return -1;  // the library seeks from the start only
    m.FPosition = static_cast<size_t>(Offset);
    return static_cast<int>(Offset);
  }
  const std::vector<uint8_t>* FSource;
  std::vector<uint8_t>* FSink = nullptr;
  size_t FPosition = 0;
  XcursorFile FFile{};
};

}  // namespace

bool LooksLikeXcursor(const uint8_t* Bytes, size_t Size) {
  return Size >= sizeof XcursorMagic && std::memcmp(Bytes, XcursorMagic, sizeof XcursorMagic) == 0;
}

TXcursorContents ReadXcursorFile(TStream& In, uint32_t PixelsUpToSide, TNotes& Notes) {
  try {
    return ReadContents(In, PixelsUpToSide, Notes);
  } catch (const EReadError& e) {
    throw EInputRefused(CommandLineText(e));
  }
}

std::vector<TXcursorImage> ReadXcursor(TStream& In, uint32_t PixelsUpToSide) {
  TNotes unused;
  return ReadXcursorFile(In, PixelsUpToSide, unused).Images;
}

std::vector<TXcursorImage> ReadXcursor(const std::vector<uint8_t>& Bytes) {
  TMemoryStream stream(Bytes);
  return ReadXcursor(stream);
}

std::vector<uint8_t> WriteXcursor(std::vector<TXcursorImage> Images, const std::vector<TXcursorComment>& Comments) {
  std::unique_ptr<XcursorComments, CommentsDestroyer> comments(
      XcursorCommentsCreate(static_cast<int>(Comments.size())));
  if (!comments) throw EInputRefused("out of memory for the Xcursor comments");
  size_t total = FileHeaderSize;
  for (const TXcursorComment& source : Comments) {
    // libXcursor measures a comment with strlen when writing it.
    const std::string text = source.Text.substr(0, std::min<size_t>(source.Text.find('\0'), XcursorMaxCommentBytes));
    XcursorComment* comment = XcursorCommentCreate(source.Kind, static_cast<int>(text.size()));
    if (comment == nullptr) throw EInputRefused("out of memory for an Xcursor comment");
    comments->comments[comments->ncomment++] = comment;  // owned by comments from here
    std::memcpy(comment->comment, text.data(), text.size());
    comment->comment[text.size()] = '\0';
    total += TocEntrySize + CommentHeaderSize + text.size();
  }
  std::unique_ptr<XcursorImages, ImagesDestroyer> images(XcursorImagesCreate(static_cast<int>(Images.size())));
  if (!images) throw EInputRefused("out of memory for the Xcursor images");
  for (TXcursorImage& source : Images) {
    if (source.Pixels.size() != size_t{source.Width} * source.Height)
      throw EInputRefused("an Xcursor image's pixels do not match its size");
    XcursorImage* image = XcursorImageCreate(static_cast<int>(source.Width), static_cast<int>(source.Height));
    if (image == nullptr)
      throw EInputRefused("libXcursor refuses an image of " + std::to_string(source.Width) + " x " +
                          std::to_string(source.Height) + " pixels");
    images->images[images->nimage++] = image;  // owned by images from here
    image->size = source.Nominal;
    image->xhot = source.HotX;
    image->yhot = source.HotY;
    image->delay = source.DelayMs;
    std::memcpy(image->pixels, source.Pixels.data(), source.Pixels.size() * sizeof(XcursorPixel));
    total += TocEntrySize + ImageHeaderSize + source.Pixels.size() * BytesPerPixel;
    std::vector<uint32_t>().swap(source.Pixels);
  }
  std::vector<uint8_t> bytes;
  // Header, table of contents, comment and image chunks: the size is known,
  // so the writes never move the bytes.
  bytes.reserve(total);
  MemoryFile file(&bytes);
  if (XcursorXcFileSave(file.Get(), comments.get(), images.get()) != XcursorTrue)
    throw EInputRefused("libXcursor could not write the file");
  return bytes;
}

namespace {

// An .ani's title and artist travel as OTHER comments labelled "Title: " and
// "Artist: ": Xcursor has no fields for them, COPYRIGHT would present the
// artist's name as a copyright statement it is not, and the labels keep the
// two apart and readable to anyone listing a file's comments.
const std::string TitleLabel = "Title: ";
const std::string ArtistLabel = "Artist: ";

std::vector<TXcursorComment> CommentsOf(const TCursor& Cursor) {
  std::vector<TXcursorComment> comments;
  if (!Cursor.Title.empty()) comments.push_back(TXcursorComment{XcursorCommentOther, TitleLabel + Cursor.Title});
  if (!Cursor.Artist.empty()) comments.push_back(TXcursorComment{XcursorCommentOther, ArtistLabel + Cursor.Artist});
  for (const TCarriedText& text : Cursor.OtherTexts) comments.push_back(TXcursorComment{text.Kind, text.Text});
  return comments;
}

// The first labelled title and artist; every other comment is carried, and
// counted in a note when Target has no place for it.
void TakeComments(const std::vector<TXcursorComment>& Comments, const TFormatHolds& Target, TCursor& Cursor,
                  TNotes& Notes) {
  bool hasTitle = false;
  bool hasArtist = false;
  size_t others = 0;
  for (const TXcursorComment& comment : Comments) {
    const auto take = [&](const std::string& Label, bool& Taken, std::string& Field) {
      if (Taken || comment.Kind != XcursorCommentOther || comment.Text.compare(0, Label.size(), Label) != 0)
        return false;
      Field = comment.Text.substr(Label.size());
      return Taken = true;
    };
    if (take(TitleLabel, hasTitle, Cursor.Title) || take(ArtistLabel, hasArtist, Cursor.Artist)) continue;
    Cursor.OtherTexts.push_back(TCarriedText{comment.Kind, comment.Text});
    ++others;
  }
  if (others != 0 && !Target.OtherTexts)
    Notes.push_back(std::to_string(others) + " comments left out (" + Target.Phrase + " keeps only " +
                    Target.KeptTexts + ", taken from the first \"Title: \" and \"Artist: \" comments)");
}

// A format without nominal sizes apart from pixel sizes (a Windows entry:
// its pixel size stands for it) cannot keep them. Nominal
// sizes drawn at another pixel size are listed once, since converting back
// gives them their pixel size and X then picks other images.
void NoteNominalSizes(const std::map<uint32_t, std::vector<const TXcursorImage*>>& BySize, const TFormatHolds& Target,
                      TNotes& Notes) {
  std::string differing;
  for (const auto& [nominal, list] : BySize) {
    std::set<uint32_t> sides;
    for (const TXcursorImage* image : list) sides.insert(std::max(image->Width, image->Height));
    if (sides.size() == 1 && *sides.begin() == nominal) continue;
    std::string drawn;
    for (const uint32_t side : sides) drawn += (drawn.empty() ? "" : ", ") + std::to_string(side);
    differing += (differing.empty() ? "" : ", ") + std::to_string(nominal) + " (drawn at " + drawn + ")";
  }
  if (!differing.empty())
    Notes.push_back("nominal sizes " + differing + " differ from their pixel sizes; " + Target.Phrase +
                    " cannot keep them "
                    "(each entry's pixel size becomes its nominal size when converted back)");
}

TSizedImage ImageFromXcursor(const TXcursorImage& Image) {
  TSizedImage result;
  result.Nominal = static_cast<int32_t>(Image.Nominal);
  result.Picture.Width = static_cast<int32_t>(Image.Width);
  result.Picture.Height = static_cast<int32_t>(Image.Height);
  result.Picture.Pixels.resize(Image.Pixels.size());
  for (size_t i = 0; i < Image.Pixels.size(); ++i) result.Picture.Pixels[i] = StraightRgba(Image.Pixels[i]);
  result.HotX = InsidePicture(static_cast<int32_t>(Image.HotX), result.Picture.Width);
  result.HotY = InsidePicture(static_cast<int32_t>(Image.HotY), result.Picture.Height);
  return result;
}

}  // namespace

TCursor CursorFromXcursorImages(const std::vector<TXcursorImage>& Images, const TFormatHolds& Target, TNotes& Notes,
                                const std::vector<TXcursorComment>& Comments) {
  // Images of one nominal size play in file order (Xcursor(3)).
  const auto LargestSide = static_cast<uint32_t>(Target.LargestSide);
  std::map<uint32_t, std::vector<const TXcursorImage*>> bySize;
  size_t tooLarge = 0;
  for (const TXcursorImage& image : Images) {
    if (image.Width > LargestSide || image.Height > LargestSide) {
      ++tooLarge;
      continue;
    }
    bySize[image.Nominal].push_back(&image);
  }
  if (tooLarge != 0)
    Notes.push_back(std::to_string(tooLarge) + " images larger than " + std::to_string(LargestSide) +
                    " pixels left out (" + Target.Phrase + " cannot hold them)");
  if (bySize.empty())
    throw EInputRefused(std::string("every image is larger than ") + Target.Phrase + " can hold (" +
                        std::to_string(LargestSide) + " pixels)");
  // The size with the most images sets the steps; a size with fewer shows,
  // at each step, the image due at that point of its own sequence.
  const std::vector<const TXcursorImage*>* longest = &bySize.begin()->second;
  for (const auto& [nominal, list] : bySize)
    if (list.size() > longest->size()) longest = &list;
  const size_t steps = longest->size();
  bool uneven = false;
  size_t sameSide = 0;
  size_t hotspotsMoved = 0;
  TCursor cursor;
  TakeComments(Comments, Target, cursor, Notes);
  for (size_t s = 0; s < steps; ++s) {
    TCursorFrame frame;
    std::set<uint32_t> sides;
    for (const auto& [nominal, list] : bySize) {
      uneven = uneven || list.size() != steps;
      const TXcursorImage& image = *list[s * list.size() / steps];
      // A format without nominal sizes apart from pixel sizes (a Windows
      // cursor) tells its entries apart by their pixel size only, so two
      // nominal sizes drawn at one pixel size cannot both be kept there.
      if (!sides.insert(std::max(image.Width, image.Height)).second && !Target.NominalApartFromPixels) {
        ++sameSide;
        continue;
      }
      frame.Images.push_back(ImageFromXcursor(image));
      // libXcursor lets a hotspot sit just past the last column or row.
      if (image.HotX >= image.Width || image.HotY >= image.Height) ++hotspotsMoved;
    }
    cursor.Frames.push_back(std::move(frame));
    cursor.Steps.push_back(TCursorStep{s, steps > 1 ? (*longest)[s]->DelayMs : 0});
  }
  if (hotspotsMoved != 0)
    Notes.push_back(std::to_string(hotspotsMoved) + " hotspots lie just outside their image; moved inside");
  if (sameSide != 0)
    Notes.push_back(std::to_string(sameSide) +
                    " images left out: drawn at the pixel size of a smaller nominal size, and " + Target.Phrase +
                    " holds one entry per pixel size");
  if (uneven) Notes.push_back("the nominal sizes hold different numbers of images; the longest sets the steps");
  if (!Target.NominalApartFromPixels) NoteNominalSizes(bySize, Target, Notes);
  ShareEqualFrames(cursor);
  return cursor;
}

TCursor ReadXcursorCursor(TStream& In, const TFormatHolds& Target, TNotes& Notes) {
  // Pixels of images Target cannot hold are not even read.
  const TXcursorContents contents = ReadXcursorFile(In, static_cast<uint32_t>(Target.LargestSide), Notes);
  return CursorFromXcursorImages(contents.Images, Target, Notes, contents.Comments);
}

std::vector<uint8_t> WriteXcursorCursor(TCursor Cursor, TNotes& Notes) {
  const std::vector<TXcursorComment> comments = CommentsOf(Cursor);
  return WriteXcursor(XcursorImagesOf(std::move(Cursor), Notes), comments);
}

std::vector<TXcursorImage> XcursorImagesOf(TCursor Cursor, TNotes& Notes) {
  std::vector<TXcursorImage> images;
  const bool animated = Cursor.Animated();
  std::set<int32_t> sizes;
  for (const TCursorStep& step : Cursor.Steps)
    for (const TSizedImage& image : Cursor.Frames.at(step.Frame).Images) sizes.insert(image.Nominal);
  bool mixed = false;
  for (const int32_t nominal : sizes) {
    // Each size plays the steps whose frame holds it; a step without it
    // lengthens the image before it (the last one for leading steps), so
    // that every size keeps the cycle's length and no image is made up.
    const size_t first = images.size();
    uint32_t leading = 0;
    for (const TCursorStep& step : Cursor.Steps) {
      const TCursorFrame& frame = Cursor.Frames.at(step.Frame);
      auto found = std::find_if(frame.Images.begin(), frame.Images.end(),
                                [&](const TSizedImage& i) { return i.Nominal == nominal; });
      if (found == frame.Images.end()) {
        mixed = true;
        uint32_t& longer = images.size() == first ? leading : images.back().DelayMs;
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
  Cursor = TCursor();
  return images;
}

TPicture XcursorThumbnail(TStream& In, int32_t Size) {
  In.SetPosition(0);
  const std::vector<TXcursorImage> images = ReadXcursor(In);
  // Nominal sizes above the largest side stand as one past it, larger than
  // any thumbnail. The first image of each nominal size is its first frame;
  // later ones of the same size (animation) stay out of the choice by
  // ranking lower.
  std::vector<TSizeCandidate> candidates;
  std::set<uint32_t> seen;
  for (const TXcursorImage& image : images) {
    const auto nominal = static_cast<int32_t>(std::min<uint32_t>(image.Nominal, XcursorMaxSide + 1));
    const bool first = seen.insert(image.Nominal).second;
    candidates.push_back(TSizeCandidate{nominal, first ? 1 : 0});
  }
  const TXcursorImage& image = images[ChooseBySize(candidates, Size)];
  TPicture picture(static_cast<int32_t>(image.Width), static_cast<int32_t>(image.Height));
  std::transform(image.Pixels.begin(), image.Pixels.end(), picture.Pixels.begin(), StraightRgba);
  return picture;
}

std::vector<TListedImage> XcursorListing(TStream& In, TNotes&) {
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

}  // namespace tandor
