#include "document/formats/ani_format.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <limits>
#include <optional>

#include "document/byte_io.h"
#include "document/errors.h"
#include "document/formats/ico_format.h"
#include "document/formats/records.h"
#include "document/stream_window.h"

namespace tandor {

namespace {

constexpr size_t ChunkHeaderSize = 8;  // id + u32 size
constexpr size_t IdSize = 4;
constexpr size_t RiffHeaderSize = 12;  // "RIFF" size "ACON"
// One 'icon' chunk per frame, and a few more beside them.
constexpr size_t MaxChunksPerList = MaxAniSteps + 256;
// A raw frame of at most 256 x 256 pixels: bitmap header, colours, XOR and
// AND bitmaps take well under this.
constexpr size_t MaxRawFrameBytes = 1 << 20;

// ANIHEADER: nine u32 fields.
struct TAniHeader {
  static constexpr size_t Size = 36;
  uint32_t cbSize = Size;
  uint32_t nFrames = 0;
  uint32_t nSteps = 0;
  uint32_t iWidth = 0;
  uint32_t iHeight = 0;
  uint32_t iBitCount = 0;
  uint32_t nPlanes = 0;
  uint32_t iDispRate = 0;
  uint32_t bfAttributes = 0;
};
static_assert(sizeof(TAniHeader) == TAniHeader::Size, "ANIHEADER is nine u32 fields");

constexpr uint32_t AF_ICON = AniFlagIcon;
constexpr uint32_t AF_SEQUENCE = AniFlagSequence;
static_assert(TAniHeader::Size == AniHeaderSize, "one size of ANIHEADER");

std::string IdAt(const uint8_t* Bytes) { return std::string(reinterpret_cast<const char*>(Bytes), IdSize); }

uint32_t U32At(const uint8_t* Bytes) { return ByteReader(Bytes, 4).U32(); }

std::string Offset(size_t Position) { return "offset " + std::to_string(Position); }

// Ids a reader meets in .ani files; used to tell whether an odd-sized chunk
// is followed by its pad byte. INFO entries are all 'I' and three capitals.
bool IsKnownId(const std::string& Id) {
  static const char* const known[] = {"RIFF", "LIST", "anih", "rate", "seq ", "icon", "fram", "INFO"};
  for (const char* k : known)
    if (Id == k) return true;
  return Id.size() == IdSize && Id[0] == 'I' &&
         std::all_of(Id.begin() + 1, Id.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

struct TChunk {
  std::string Id;
  int64_t Start;  // of the chunk header
  int64_t Data;   // of its data
  uint32_t Size;
  int64_t End = 0;  // where the next chunk starts
};

std::string IdAt(TStream& In, int64_t Position) {
  const std::vector<uint8_t> id = BytesAt(In, Position, IdSize);
  return IdAt(id.data());
}

// Calls Visit for each chunk in [Begin, End) of In, reading only the chunk
// headers. DeclaredEnd is where the enclosing chunk says its data ends: past
// it, a chunk that does not fit ends the walk with a note instead of a
// refusal. The walk stops early, before reading the next header, once Enough
// (when given) says so. Returns where the last chunk walked ends.
int64_t WalkChunks(TStream& In, int64_t Begin, int64_t End, int64_t DeclaredEnd, TNotes& Notes,
                   const std::function<void(const TChunk&)>& Visit, const std::function<bool()>& Enough = {}) {
  int64_t pos = Begin;
  size_t chunks = 0;
  while (pos < End && !(Enough && Enough())) {
    // Empty chunks are 8 bytes each: without a limit a large file of zeros
    // would be walked for hours.
    if (++chunks > MaxChunksPerList)
      throw EInputRefused("more than " + std::to_string(MaxChunksPerList) + " chunks from " +
                          Offset(static_cast<size_t>(Begin)) + " on");
    const uint64_t left = static_cast<uint64_t>(End - pos);
    if (left < ChunkHeaderSize) {
      Notes.push_back(std::to_string(left) + " stray bytes at " + Offset(static_cast<size_t>(pos)) + " ignored");
      return pos;
    }
    const std::vector<uint8_t> header = BytesAt(In, pos, ChunkHeaderSize);
    TChunk chunk{IdAt(header.data()), pos, pos + static_cast<int64_t>(ChunkHeaderSize), U32At(header.data() + IdSize)};
    if (chunk.Size > left - ChunkHeaderSize) {
      if (pos >= DeclaredEnd) {
        Notes.push_back(std::to_string(left) + " bytes after the RIFF data ignored");
        return pos;
      }
      throw EInputRefused("chunk '" + chunk.Id + "' at " + Offset(static_cast<size_t>(pos)) + " claims " +
                          std::to_string(chunk.Size) + " bytes, but only " + std::to_string(left - ChunkHeaderSize) +
                          " remain");
    }
    const int64_t unpadded = chunk.Data + chunk.Size;
    int64_t next = unpadded + (chunk.Size & 1);
    if ((chunk.Size & 1) != 0) {
      // Some writers leave out the pad byte after an odd-sized chunk: when
      // the padded position holds no chunk id but the unpadded one does,
      // the unpadded one is meant.
      const auto idFits = [&](int64_t At) {
        return At + static_cast<int64_t>(IdSize) <= End && IsKnownId(IdAt(In, At));
      };
      if (next > End || (!idFits(next) && idFits(unpadded))) {
        Notes.push_back("odd-sized chunk '" + chunk.Id + "' at " + Offset(static_cast<size_t>(pos)) +
                        " has no pad byte");
        next = unpadded;
      }
    }
    chunk.End = next;
    Visit(chunk);
    pos = next;
  }
  return pos;
}

struct TParts {
  std::optional<TAniHeader> Header;
  std::optional<std::vector<uint32_t>> Rates;
  std::optional<std::vector<uint32_t>> Sequence;
  std::vector<TAniFrameChunk> Frames;
  std::string Title;
  std::string Artist;
};

std::vector<uint32_t> U32List(TStream& In, const TChunk& Chunk) {
  const size_t count = Chunk.Size / 4;
  // Each step becomes an Xcursor image, and an Xcursor file holds at most
  // 65536: a longer list cannot be converted and is not read.
  if (count > MaxAniSteps)
    throw EInputRefused("'" + Chunk.Id + "' at " + Offset(static_cast<size_t>(Chunk.Start)) + " lists " +
                        std::to_string(count) + " steps (at most " + std::to_string(MaxAniSteps) + ")");
  const std::vector<uint8_t> bytes = BytesAt(In, Chunk.Data, count * 4);
  std::vector<uint32_t> values(count);
  ByteReader reader(bytes.data(), bytes.size());
  for (uint32_t& v : values) v = reader.U32();
  return values;
}

std::string InfoText(TStream& In, const TChunk& Chunk, TNotes& Notes) {
  // One byte past the limit: the NUL that ends a text of the full length.
  const std::vector<uint8_t> bytes = BytesAt(In, Chunk.Data, std::min<size_t>(Chunk.Size, MaxAniInfoTextBytes + 1));
  std::string text(bytes.begin(), bytes.end());
  text = text.substr(0, text.find('\0'));
  if (text.size() > MaxAniInfoTextBytes) {
    Notes.push_back("'" + Chunk.Id + "' at " + Offset(static_cast<size_t>(Chunk.Start)) + " holds " +
                    std::to_string(Chunk.Size) + " bytes; the first " + std::to_string(MaxAniInfoTextBytes) + " kept");
    text.resize(MaxAniInfoTextBytes);
  }
  return text;
}

TAniHeader ReadHeader(TStream& In, const TChunk& Chunk) {
  if (Chunk.Size < TAniHeader::Size)
    throw EInputRefused("'anih' chunk at " + Offset(static_cast<size_t>(Chunk.Start)) + " holds " +
                        std::to_string(Chunk.Size) + " bytes; 36 are needed");
  const std::vector<uint8_t> bytes = BytesAt(In, Chunk.Data, TAniHeader::Size);
  ByteReader reader(bytes.data(), bytes.size());
  TAniHeader h;
  h.cbSize = reader.U32();
  h.nFrames = reader.U32();
  h.nSteps = reader.U32();
  h.iWidth = reader.U32();
  h.iHeight = reader.U32();
  h.iBitCount = reader.U32();
  h.nPlanes = reader.U32();
  h.iDispRate = reader.U32();
  h.bfAttributes = reader.U32();
  return h;
}

// A raw frame (no AF_ICON: a bitmap header, colours, XOR and AND bitmaps)
// wrapped into a one-entry cursor file with hotspot 0, 0.
std::vector<uint8_t> WrapRawFrame(const std::vector<uint8_t>& Dib, size_t FrameNumber) {
  constexpr int32_t MaxSide = MaxEntrySide;
  if (Dib.size() < BITMAPINFOHEADER::Size)
    throw EInputRefused("raw frame " + std::to_string(FrameNumber) + " is shorter than a bitmap header");
  const BITMAPINFOHEADER info = ReadBitmapInfoHeader(Dib.data());
  const int32_t width = info.biWidth;
  const int32_t height = info.biHeight / 2;  // XOR and AND bitmaps stacked
  if (width < 1 || width > MaxSide || height < 1 || height > MaxSide)
    throw EInputRefused("raw frame " + std::to_string(FrameNumber) + " is " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels");
  TCursorFileHeader header;
  header.ImageType = static_cast<uint16_t>(TImageType::Cursor);
  header.EntryCount = 1;
  TCursorDirEntry entry;
  entry.Width = static_cast<uint8_t>(width % MaxSide);  // 0 stands for 256
  entry.Height = static_cast<uint8_t>(height % MaxSide);
  entry.BytesInRes = static_cast<uint32_t>(Dib.size());
  entry.ImageOffset = TCursorFileHeader::Size + TCursorDirEntry::Size;
  std::vector<uint8_t> file(entry.ImageOffset);
  WriteFileHeader(header, file.data());
  WriteDirEntry(entry, file.data() + TCursorFileHeader::Size);
  file.insert(file.end(), Dib.begin(), Dib.end());
  return file;
}

std::vector<TAniStep> MakeSteps(const TParts& Parts, TNotes& Notes) {
  const TAniHeader& h = *Parts.Header;
  const size_t frames = Parts.Frames.size();
  size_t count = h.nSteps;
  if (Parts.Sequence) {
    if (Parts.Sequence->size() != count) {
      Notes.push_back("'anih' says " + std::to_string(h.nSteps) + " steps, 'seq ' holds " +
                      std::to_string(Parts.Sequence->size()) + "; " +
                      std::to_string(count == 0 ? Parts.Sequence->size() : std::min(count, Parts.Sequence->size())) +
                      " used");
      count = count == 0 ? Parts.Sequence->size() : std::min(count, Parts.Sequence->size());
    }
  } else {
    if ((h.bfAttributes & AF_SEQUENCE) != 0)
      Notes.push_back("no 'seq ' chunk although the header announces one; frames play in order");
    if (count != frames) {
      Notes.push_back("'anih' says " + std::to_string(h.nSteps) + " steps without 'seq '; the " +
                      std::to_string(frames) + " frames play in order");
      count = frames;
    }
  }
  if (Parts.Rates && Parts.Rates->size() < count)
    Notes.push_back("'rate' holds " + std::to_string(Parts.Rates->size()) + " of " + std::to_string(count) +
                    " steps; the others last the header's " + std::to_string(h.iDispRate) + " jiffies");

  std::vector<TAniStep> steps;
  size_t missingFrames = 0;
  size_t zeroRates = 0;
  for (size_t s = 0; s < count; ++s) {
    const uint32_t frame = Parts.Sequence ? (*Parts.Sequence)[s] : static_cast<uint32_t>(s);
    if (frame >= frames) {
      ++missingFrames;
      continue;
    }
    uint32_t jiffies = Parts.Rates && s < Parts.Rates->size() ? (*Parts.Rates)[s] : h.iDispRate;
    if (jiffies == 0) {
      ++zeroRates;
      jiffies = 1;
    }
    steps.push_back(TAniStep{frame, jiffies});
  }
  if (missingFrames != 0)
    Notes.push_back(std::to_string(missingFrames) + " steps name frames past the " + std::to_string(frames) +
                    " the file holds; dropped");
  if (zeroRates != 0) Notes.push_back(std::to_string(zeroRates) + " steps last 0 jiffies; 1 jiffy used");
  if (steps.empty()) throw EInputRefused("no step of the animation shows an existing frame");
  return steps;
}

// Appends little-endian values and chunks to a growing byte vector.
class ChunkWriter {
public:
  void U32(uint32_t V) {
    uint8_t b[4];
    ByteWriter(b, sizeof b).U32(V);
    FBytes.insert(FBytes.end(), b, b + sizeof b);
  }
  void Id(const char* Id) { FBytes.insert(FBytes.end(), Id, Id + IdSize); }
  void Bytes(const std::vector<uint8_t>& V) { FBytes.insert(FBytes.end(), V.begin(), V.end()); }
  // Bytes [From, To) of Source, which lie inside it.
  void Range(TBytesView Source, int64_t From, int64_t To) {
    if (From < 0 || To < From || static_cast<uint64_t>(To) > Source.size()) throw EReadError();
    FBytes.insert(FBytes.end(), Source.begin() + From, Source.begin() + To);
  }
  // A whole chunk: header, Data and the pad byte after odd data.
  void Chunk(const char* ChunkId, const std::vector<uint8_t>& Data) {
    const size_t at = Begin(ChunkId);
    Bytes(Data);
    End(at);
  }
  // A chunk header with its size still 0; returns where to patch it.
  size_t Begin(const char* ChunkId) {
    Id(ChunkId);
    const size_t at = FBytes.size();
    U32(0);
    return at;
  }
  // Patches the size and adds the pad byte of an odd-sized chunk.
  void End(size_t SizeAt) {
    const size_t size = FBytes.size() - SizeAt - 4;
    if (size > std::numeric_limits<uint32_t>::max()) throw EInputRefused("the animated cursor would exceed 4 GB");
    ByteWriter(&FBytes[SizeAt], 4).U32(static_cast<uint32_t>(size));
    if ((size & 1) != 0) FBytes.push_back(0);
  }
  std::vector<uint8_t>& Get() { return FBytes; }

private:
  std::vector<uint8_t> FBytes;
};

void TextChunk(ChunkWriter& Out, const char* Id, const std::string& Text) {
  const size_t at = Out.Begin(Id);
  Out.Bytes(std::vector<uint8_t>(Text.begin(), Text.end()));
  Out.Bytes({0});
  Out.End(at);
}

// How much of the 'fram' lists ReadLayout walks: all of them, or (after
// every other chunk) only up to the frame the first step shows.
enum class TFrameWalk { All, UpToFirstStep };

TAniLayout ReadLayout(TStream& In, TNotes& Notes, TFrameWalk FrameWalk = TFrameWalk::All) {
  const std::vector<uint8_t> start = FirstBytes(In, RiffHeaderSize);
  if (!LooksLikeAni(start.data(), start.size())) throw EInputRefused("not a RIFF 'ACON' file");
  const int64_t fileSize = In.Size();
  const uint64_t declared = uint64_t{U32At(&start[4])} + ChunkHeaderSize;
  if (declared > static_cast<uint64_t>(fileSize))
    Notes.push_back("RIFF size says " + std::to_string(declared) + " bytes, the file holds " +
                    std::to_string(fileSize) + "; read to the end of the file");
  const auto declaredEnd = static_cast<int64_t>(std::min<uint64_t>(declared, static_cast<uint64_t>(fileSize)));

  TParts parts;
  TAniLayout layout;
  size_t chunkCount = 0;
  // A record of Chunk; every chunk is counted against MaxAniChunks.
  const auto record = [&](const TChunk& Chunk) {
    if (++chunkCount > MaxAniChunks) throw EInputRefused("more than " + std::to_string(MaxAniChunks) + " chunks");
    TAniChunk c;
    std::memcpy(c.Id, Chunk.Id.data(), IdSize);
    c.Start = Chunk.Start;
    c.End = Chunk.End;
    c.Size = Chunk.Size;
    return c;
  };
  // The place of the chunk being visited: the top-level chunk (and child).
  const auto here = [&](bool Child) {
    TAniChunkPlace place;
    place.List = static_cast<int32_t>(layout.Chunks.size() - 1);
    if (Child) place.Child = static_cast<int32_t>(layout.Chunks.back().Children.size() - 1);
    return place;
  };
  // Walks the children of top-level chunk ListIndex, the list List.
  const auto visitListAt = [&](size_t ListIndex, const TChunk& List, const std::function<void(const TChunk&)>& Visit,
                               const std::function<bool()>& Enough) {
    const int64_t begin = List.Data + static_cast<int64_t>(IdSize);
    const int64_t end = List.Data + List.Size;
    layout.Chunks[ListIndex].ChildrenEnd = WalkChunks(
        In, begin, end, end, Notes,
        [&](const TChunk& Child) {
          layout.Chunks[ListIndex].Children.push_back(record(Child));
          Visit(Child);
        },
        Enough);
  };
  const auto visitList = [&](const TChunk& List, const std::function<void(const TChunk&)>& Visit) {
    visitListAt(layout.Chunks.size() - 1, List, Visit, {});
  };
  const auto addFrames = [&](size_t ListIndex) {
    return [&, ListIndex](const TChunk& Frame) {
      if (Frame.Id != "icon") return;
      if (parts.Frames.size() == MaxAniSteps)
        throw EInputRefused("more than " + std::to_string(MaxAniSteps) + " frames");
      const auto list = static_cast<int32_t>(ListIndex);
      const auto child = static_cast<int32_t>(layout.Chunks[ListIndex].Children.size() - 1);
      parts.Frames.push_back(TAniFrameChunk{Frame.Data, Frame.Size, TAniChunkPlace{list, child}});
    };
  };
  // The 'fram' lists left for after the other chunks: (index, chunk).
  std::vector<std::pair<size_t, TChunk>> frameLists;
  layout.ChunksEnd = WalkChunks(In, RiffHeaderSize, fileSize, declaredEnd, Notes, [&](const TChunk& Chunk) {
    layout.Chunks.push_back(record(Chunk));
    if (Chunk.Id == "anih") {
      if (parts.Header) {
        Notes.push_back("second 'anih' chunk at " + Offset(static_cast<size_t>(Chunk.Start)) + " ignored");
        return;
      }
      parts.Header = ReadHeader(In, Chunk);
      layout.HeaderChunk = here(false);
    } else if (Chunk.Id == "rate") {
      if (!parts.Rates) {
        parts.Rates = U32List(In, Chunk);
        layout.RateChunk = here(false);
      }
    } else if (Chunk.Id == "seq ") {
      if (!parts.Sequence) {
        parts.Sequence = U32List(In, Chunk);
        layout.SequenceChunk = here(false);
      }
    } else if (Chunk.Id == "LIST") {
      if (Chunk.Size < IdSize)
        throw EInputRefused("'LIST' chunk at " + Offset(static_cast<size_t>(Chunk.Start)) +
                            " is too short for its list type");
      const std::string type = IdAt(In, Chunk.Data);
      std::memcpy(layout.Chunks.back().ListType, type.data(), IdSize);
      if (type == "fram" && FrameWalk == TFrameWalk::UpToFirstStep) {
        frameLists.emplace_back(layout.Chunks.size() - 1, Chunk);
      } else if (type == "fram") {
        visitList(Chunk, addFrames(layout.Chunks.size() - 1));
      } else if (type == "INFO") {
        visitList(Chunk, [&](const TChunk& Info) {
          if (Info.Id == "INAM") {
            parts.Title = InfoText(In, Info, Notes);
            layout.TitleChunk = here(true);
          }
          if (Info.Id == "IART") {
            parts.Artist = InfoText(In, Info, Notes);
            layout.ArtistChunk = here(true);
          }
        });
      }
    }
  });
  layout.RiffDataEnd = std::max(layout.ChunksEnd, declaredEnd);

  // The first step shows the first frame the sequence names (or frame 0
  // without one) once that frame exists; later frames change nothing of it.
  const auto firstStepFrameRead = [&] {
    const size_t first = !parts.Sequence ? 0 : parts.Sequence->empty() ? SIZE_MAX : parts.Sequence->front();
    return parts.Header && first < parts.Frames.size();
  };
  for (const auto& [index, list] : frameLists) visitListAt(index, list, addFrames(index), firstStepFrameRead);
  const bool allFrames = frameLists.empty() || !firstStepFrameRead();
  TNotes stepNotes;  // of steps naming frames not walked to: not told
  if (!parts.Header) throw EInputRefused("no 'anih' header chunk");
  if (parts.Frames.empty()) throw EInputRefused("no frame ('icon' chunk in a 'fram' list)");
  if (allFrames && parts.Header->nFrames != parts.Frames.size())
    Notes.push_back("'anih' says " + std::to_string(parts.Header->nFrames) + " frames, the file holds " +
                    std::to_string(parts.Frames.size()) + "; " + std::to_string(parts.Frames.size()) + " used");

  layout.RawFrames = (parts.Header->bfAttributes & AF_ICON) == 0;
  layout.HeaderFrameCount = parts.Header->nFrames;
  layout.HeaderStepCount = parts.Header->nSteps;
  layout.HeaderRate = parts.Header->iDispRate;
  layout.HeaderFlags = parts.Header->bfAttributes;
  layout.Steps = MakeSteps(parts, allFrames ? Notes : stepNotes);
  layout.Title = parts.Title;
  layout.Artist = parts.Artist;
  layout.Frames = std::move(parts.Frames);
  return layout;
}

}  // namespace

bool TAniChunk::Is(const char* Name) const { return std::memcmp(Id, Name, IdSize) == 0; }

bool TAniChunk::IsList(const char* Type) const { return Is("LIST") && std::memcmp(ListType, Type, IdSize) == 0; }

bool LooksLikeAni(const uint8_t* Bytes, size_t Size) {
  return Size >= RiffHeaderSize && std::memcmp(Bytes, "RIFF", 4) == 0 && std::memcmp(Bytes + 8, "ACON", 4) == 0;
}

TAniLayout ReadAniLayout(TStream& In, TNotes& Notes) {
  try {
    return ReadLayout(In, Notes);
  } catch (const EReadError& e) {
    throw EInputRefused(CommandLineText(e));
  }
}

std::vector<uint8_t> FirstStepFrameFile(TStream& In, TNotes& Notes) {
  try {
    const TAniLayout layout = ReadLayout(In, Notes, TFrameWalk::UpToFirstStep);
    return FrameFile(In, layout, layout.Steps.front().Frame);
  } catch (const EReadError& e) {
    throw EInputRefused(std::string("cannot be read: ") + e.what());
  }
}

std::vector<uint8_t> FrameFile(TStream& In, const TAniLayout& Layout, size_t Index) {
  const TAniFrameChunk& frame = Layout.Frames.at(Index);
  if (!Layout.RawFrames) return BytesAt(In, frame.Offset, frame.Size);
  // A raw frame needs its bitmap header, colours and two bitmaps of at most
  // 256 x 256 pixels: more is never read.
  return WrapRawFrame(BytesAt(In, frame.Offset, std::min<size_t>(frame.Size, MaxRawFrameBytes)), Index + 1);
}

TAniFile ReadAni(const std::vector<uint8_t>& Bytes, TNotes& Notes) {
  TMemoryStream in(Bytes);
  const TAniLayout layout = ReadAniLayout(in, Notes);
  TAniFile ani;
  ani.Steps = layout.Steps;
  ani.Title = layout.Title;
  ani.Artist = layout.Artist;
  for (size_t i = 0; i < layout.Frames.size(); ++i) ani.Frames.push_back(FrameFile(in, layout, i));
  return ani;
}

std::vector<uint8_t> WriteAni(const TAniFile& Ani) {
  ChunkWriter out;
  const size_t riff = out.Begin("RIFF");
  out.Id("ACON");
  if (!Ani.Title.empty() || !Ani.Artist.empty()) {
    const size_t info = out.Begin("LIST");
    out.Id("INFO");
    if (!Ani.Title.empty()) TextChunk(out, "INAM", Ani.Title);
    if (!Ani.Artist.empty()) TextChunk(out, "IART", Ani.Artist);
    out.End(info);
  }
  const size_t header = out.Begin("anih");
  out.U32(TAniHeader::Size);
  out.U32(static_cast<uint32_t>(Ani.Frames.size()));
  out.U32(static_cast<uint32_t>(Ani.Steps.size()));
  for (int unused = 0; unused < 4; ++unused) out.U32(0);  // width, height, bit count, planes: raw frames only
  out.U32(Ani.Steps.empty() ? 1 : Ani.Steps.front().Jiffies);
  out.U32(AF_ICON | AF_SEQUENCE);
  out.End(header);
  const size_t rate = out.Begin("rate");
  for (const TAniStep& step : Ani.Steps) out.U32(step.Jiffies);
  out.End(rate);
  const size_t seq = out.Begin("seq ");
  for (const TAniStep& step : Ani.Steps) out.U32(step.Frame);
  out.End(seq);
  const size_t frames = out.Begin("LIST");
  out.Id("fram");
  for (const std::vector<uint8_t>& frame : Ani.Frames) {
    const size_t icon = out.Begin("icon");
    out.Bytes(frame);
    out.End(icon);
  }
  out.End(frames);
  out.End(riff);
  return std::move(out.Get());
}

namespace {

std::vector<uint8_t> U32Bytes(const std::vector<uint32_t>& Values) {
  std::vector<uint8_t> bytes(Values.size() * 4);
  ByteWriter writer(bytes.data(), bytes.size());
  for (const uint32_t v : Values) writer.U32(v);
  return bytes;
}

// Writes RewriteAni's file: one pass over the chunks of the original.
class AniRewriter {
public:
  AniRewriter(TBytesView Original, const TAniLayout& Layout, const TAniContent& Content)
      : FIn(Original), FLayout(Layout), FContent(Content) {
    if (Content.Frames.empty() || Content.Steps.empty()) throw EListError();
    std::vector<uint32_t> rates, sequence;
    for (const TAniStep& step : Content.Steps) {
      if (step.Frame >= Content.Frames.size()) throw EListError();
      rates.push_back(step.Jiffies);
      sequence.push_back(step.Frame);
    }
    FRate = U32Bytes(rates);
    FSequence = U32Bytes(sequence);
    bool inOrder = Content.Steps.size() == Content.Frames.size();
    for (size_t i = 0; inOrder && i < sequence.size(); ++i) inOrder = sequence[i] == i;
    // The header's rate serves steps without a 'rate' entry, and frames
    // play in order without a 'seq ': each is needed only when the steps
    // say otherwise (or the file had it).
    FNeedRate = Layout.RateChunk.Found() ||
                std::any_of(rates.begin(), rates.end(), [&](uint32_t r) { return r != Layout.HeaderRate; });
    FNeedSequence = Layout.SequenceChunk.Found() || !inOrder;
    // A text that reading cut is written as it was shown, not as the file
    // held it.
    FTitleChanged = Content.Title != Layout.Title || Cut(Layout.TitleChunk, Layout.Title);
    FArtistChanged = Content.Artist != Layout.Artist || Cut(Layout.ArtistChunk, Layout.Artist);
    for (const TAniChunk& chunk : Layout.Chunks)
      if (chunk.IsList("fram"))
        for (const TAniChunk& child : chunk.Children) FSlots += child.Is("icon") ? 1 : 0;
    FInfoList = Layout.TitleChunk.Found() ? Layout.TitleChunk.List : Layout.ArtistChunk.List;
    for (size_t i = 0; FInfoList < 0 && i < Layout.Chunks.size(); ++i)
      if (Layout.Chunks[i].IsList("INFO")) FInfoList = static_cast<int32_t>(i);
  }

  std::vector<uint8_t> Write() {
    const size_t riff = FOut.Begin("RIFF");
    FOut.Id("ACON");
    if ((FTitleChanged || FArtistChanged) && FInfoList < 0 && (!FContent.Title.empty() || !FContent.Artist.empty())) {
      const size_t info = FOut.Begin("LIST");
      FOut.Id("INFO");
      if (!FContent.Title.empty()) TextChunk(FOut, "INAM", FContent.Title);
      if (!FContent.Artist.empty()) TextChunk(FOut, "IART", FContent.Artist);
      FOut.End(info);
    }
    // Stray bytes and bytes after the RIFF data that reading left out stay
    // out: placed after other bytes, they could read as chunks, frames the
    // user never saw.
    for (size_t i = 0; i < FLayout.Chunks.size(); ++i) Chunk(static_cast<int32_t>(i));
    FOut.End(riff);
    return std::move(FOut.Get());
  }

private:
  // The chunk as it is, but for a missing pad byte, which is added: what
  // follows may differ from the file's, and decide the reading otherwise.
  void Copy(const TAniChunk& Chunk) {
    FOut.Range(FIn, Chunk.Start, Chunk.End);
    if (Chunk.End == Chunk.DataEnd() && (Chunk.Size & 1) != 0) FOut.Get().push_back(0);
  }

  // The INFO text at Place holds more than Text, what reading kept of it.
  bool Cut(const TAniChunkPlace& Place, const std::string& Text) const {
    if (!Place.Found()) return false;
    const TAniChunk& chunk = FLayout.Chunks[static_cast<size_t>(Place.List)].Children[static_cast<size_t>(Place.Child)];
    const std::vector<uint8_t> data = DataOf(chunk);
    return static_cast<size_t>(std::find(data.begin(), data.end(), 0) - data.begin()) > Text.size();
  }

  // Chunk's data as it is in the file.
  std::vector<uint8_t> DataOf(const TAniChunk& Chunk) const {
    // The layout must be Original's: its chunks lie inside it.
    if (Chunk.Start < 0 || static_cast<uint64_t>(Chunk.DataEnd()) > FIn.size()) throw EReadError();
    return std::vector<uint8_t>(FIn.begin() + Chunk.Start + static_cast<int64_t>(ChunkHeaderSize),
                                FIn.begin() + Chunk.DataEnd());
  }

  // The chunk copied when its data is Data already, written anew otherwise.
  void Keep(const TAniChunk& Chunk, const char* Id, const std::vector<uint8_t>& Data) {
    if (DataOf(Chunk) == Data) return Copy(Chunk);
    FOut.Chunk(Id, Data);
  }

  void Chunk(int32_t Index) {
    const TAniChunk& chunk = FLayout.Chunks[static_cast<size_t>(Index)];
    if (Index == FLayout.HeaderChunk.List) return Header(chunk);
    if (Index == FLayout.RateChunk.List) return Keep(chunk, "rate", FRate);
    if (Index == FLayout.SequenceChunk.List) return Keep(chunk, "seq ", FSequence);
    if (chunk.IsList("fram"))
      return List(
          chunk, [&](const TAniChunk& Child) { Frames(Child); }, [] {});
    const bool holdsText = Index == FInfoList || Index == FLayout.TitleChunk.List || Index == FLayout.ArtistChunk.List;
    if (chunk.IsList("INFO") && holdsText && (FTitleChanged || FArtistChanged)) return Info(Index, chunk);
    // Another INFO list: its chunks as they are, its stray bytes left out.
    if (chunk.IsList("INFO"))
      return List(
          chunk, [&](const TAniChunk& Child) { Copy(Child); }, [] {});
    Copy(chunk);
  }

  void Header(const TAniChunk& Chunk) {
    std::vector<uint8_t> data = DataOf(Chunk);
    ByteWriter(&data[AniHeaderFramesAt], 4).U32(static_cast<uint32_t>(FContent.Frames.size()));
    ByteWriter(&data[AniHeaderStepsAt], 4).U32(static_cast<uint32_t>(FContent.Steps.size()));
    // The sequence flag says whether a 'seq ' chunk is written: a flag
    // without one was repaired by reading.
    const uint32_t flags = ByteReader(&data[AniHeaderFlagsAt], 4).U32();
    ByteWriter(&data[AniHeaderFlagsAt], 4).U32(FNeedSequence ? flags | AniFlagSequence : flags & ~AniFlagSequence);
    Keep(Chunk, "anih", data);
    // Parts the file did not have but the steps now need follow the header.
    if (FNeedRate && !FLayout.RateChunk.Found()) FOut.Chunk("rate", FRate);
    if (FNeedSequence && !FLayout.SequenceChunk.Found()) FOut.Chunk("seq ", FSequence);
  }

  // A walked list: its header, type, children (each through Child), then
  // After (its stray bytes left out); copied whole when that gives its
  // bytes.
  template <typename ChildWriter, typename AfterWriter>
  void List(const TAniChunk& Chunk, ChildWriter Child, AfterWriter After) {
    const size_t start = FOut.Get().size();
    const size_t at = FOut.Begin("LIST");
    FOut.Range(FIn, Chunk.Start + static_cast<int64_t>(ChunkHeaderSize),
               Chunk.Start + static_cast<int64_t>(ChunkHeaderSize + IdSize));
    for (const TAniChunk& child : Chunk.Children) Child(child);
    After();
    FOut.End(at);
    // The same bytes as the file's (its length included): the file's list
    // is copied instead, so that its pad byte stays as it was.
    std::vector<uint8_t>& out = FOut.Get();
    const size_t written = out.size() - start;
    const auto unpadded = static_cast<size_t>(Chunk.DataEnd() - Chunk.Start);
    if ((written == unpadded || written == unpadded + 1) &&
        std::equal(out.begin() + static_cast<std::ptrdiff_t>(start),
                   out.begin() + static_cast<std::ptrdiff_t>(start + unpadded), FIn.begin() + Chunk.Start)) {
      out.resize(start);
      Copy(Chunk);
    }
  }

  void Frames(const TAniChunk& Child) {
    if (!Child.Is("icon")) return Copy(Child);
    const size_t slot = FSlot++;
    // The last place of the file's frames takes every frame beyond it.
    const size_t last = slot + 1 == FSlots ? FContent.Frames.size() : slot + 1;
    for (size_t f = slot; f < last && f < FContent.Frames.size(); ++f) Frame(f, Child);
  }

  void Frame(size_t Index, const TAniChunk& Slot) {
    const TAniFrameOut& frame = FContent.Frames[Index];
    if (!frame.Data.empty()) return FOut.Chunk("icon", frame.Data);
    if (frame.Origin < 0 || static_cast<size_t>(frame.Origin) >= FLayout.Frames.size()) throw EListError();
    const TAniChunkPlace& place = FLayout.Frames[static_cast<size_t>(frame.Origin)].Place;
    const TAniChunk& origin =
        FLayout.Chunks[static_cast<size_t>(place.List)].Children[static_cast<size_t>(place.Child)];
    // In its own place the chunk is copied whole, pad byte or not.
    if (&origin == &Slot) return Copy(origin);
    FOut.Chunk("icon", DataOf(origin));
  }

  void Info(int32_t Index, const TAniChunk& Chunk) {
    bool titleDone = false, artistDone = false;
    int32_t child = 0;
    const auto same = [&](const TAniChunkPlace& P) { return P.List == Index && P.Child == child; };
    List(
        Chunk,
        [&](const TAniChunk& Child) {
          if (same(FLayout.TitleChunk) && FTitleChanged) {
            titleDone = true;
            if (!FContent.Title.empty()) TextChunk(FOut, "INAM", FContent.Title);
          } else if (same(FLayout.ArtistChunk) && FArtistChanged) {
            artistDone = true;
            if (!FContent.Artist.empty()) TextChunk(FOut, "IART", FContent.Artist);
          } else {
            Copy(Child);
          }
          ++child;
        },
        [&] {
          if (Index != FInfoList) return;
          if (FTitleChanged && !titleDone && !FContent.Title.empty()) TextChunk(FOut, "INAM", FContent.Title);
          if (FArtistChanged && !artistDone && !FContent.Artist.empty()) TextChunk(FOut, "IART", FContent.Artist);
        });
  }

  TBytesView FIn;
  const TAniLayout& FLayout;
  const TAniContent& FContent;
  ChunkWriter FOut;
  std::vector<uint8_t> FRate, FSequence;
  bool FNeedRate = false, FNeedSequence = false, FTitleChanged = false, FArtistChanged = false;
  size_t FSlots = 0;  // 'icon' chunks of the file
  size_t FSlot = 0;   // the next of them
  int32_t FInfoList = -1;
};

}  // namespace

std::vector<uint8_t> RewriteAni(TBytesView Original, const TAniLayout& Layout, const TAniContent& Content) {
  // Nothing changed: the file as it is, even where reading repaired it.
  bool unchanged = Content.Title == Layout.Title && Content.Artist == Layout.Artist && Content.Steps == Layout.Steps &&
                   Content.Frames.size() == Layout.Frames.size();
  for (size_t i = 0; unchanged && i < Content.Frames.size(); ++i)
    unchanged = Content.Frames[i].Data.empty() && Content.Frames[i].Origin == static_cast<int32_t>(i);
  if (unchanged) return std::vector<uint8_t>(Original.begin(), Original.end());
  return AniRewriter(Original, Layout, Content).Write();
}

namespace {

// Each frame of an .ani is written from the same nominal sizes, yet its
// pictures may differ by a pixel or two (Redglass `watch`: 63 and 64 pixels
// for one size), so the place of an entry among its frame's entries, not its
// pixel size, tells its nominal size.
void GiveFramesNominalSizesByPlace(std::vector<TCursorFrame>& Frames, TNotes& Notes) {
  std::vector<std::vector<int32_t>> sides;
  for (const TCursorFrame& frame : Frames) {
    sides.emplace_back();
    for (const TSizedImage& image : frame.Images) sides.back().push_back(image.Nominal);
  }
  const std::vector<std::vector<int32_t>> nominal = NominalSizesByPlace(sides, Notes);
  for (size_t f = 0; f < Frames.size(); ++f)
    for (size_t k = 0; k < Frames[f].Images.size(); ++k) Frames[f].Images[k].Nominal = nominal[f][k];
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

TCursor ReadAniCursor(TStream& In, TNotes& Notes) {
  const TAniLayout ani = ReadAniLayout(In, Notes);
  TCursor cursor;
  cursor.Title = ani.Title;
  cursor.Artist = ani.Artist;
  for (size_t i = 0; i < ani.Frames.size(); ++i) {
    const std::string where = "frame " + std::to_string(i + 1) + ": ";
    // A cursor file frame is read where it lies, as the document reads
    // files: only what its records name.
    if (!ani.RawFrames) {
      TStreamWindow frame(In, ani.Frames[i].Offset, ani.Frames[i].Size);
      cursor.Frames.push_back(CursorFrameFromFile(frame, TIconHotspot::FieldsWhenInside, where, Notes));
      continue;
    }
    TMemoryStream frame(FrameFile(In, ani, i));
    cursor.Frames.push_back(CursorFrameFromFile(frame, TIconHotspot::FieldsWhenInside, where, Notes));
  }
  GiveFramesNominalSizesByPlace(cursor.Frames, Notes);
  std::vector<uint32_t> jiffies;
  for (const TAniStep& step : ani.Steps) jiffies.push_back(step.Jiffies);
  const std::vector<uint32_t> ms = StepsInMs(jiffies);
  for (size_t s = 0; s < ani.Steps.size(); ++s) cursor.Steps.push_back(TCursorStep{ani.Steps[s].Frame, ms[s]});
  return cursor;
}

std::vector<uint8_t> WriteAniCursor(TCursor Cursor, TNotes& Notes) {
  TAniFile ani;
  // Reading an .ani keeps no more of a text, and none past a NUL byte.
  const auto infoText = [&Notes](const std::string& Text, const char* What) {
    const std::string kept = Text.substr(0, std::min(Text.find('\0'), MaxAniInfoTextBytes));
    if (kept.size() != Text.size())
      Notes.push_back(std::string("the ") + What + " is cut to its first " + std::to_string(kept.size()) +
                      " bytes (an .ani keeps at most " + std::to_string(MaxAniInfoTextBytes) +
                      ", none past a NUL byte)");
    return kept;
  };
  ani.Title = infoText(Cursor.Title, "title");
  ani.Artist = infoText(Cursor.Artist, "artist");
  // The cursor is this writer's: each frame's pictures go once its file is made.
  for (TCursorFrame& frame : Cursor.Frames) {
    ani.Frames.push_back(CurFileOfFrame(frame));
    frame = TCursorFrame();
  }
  std::vector<uint32_t> ms;
  for (const TCursorStep& step : Cursor.Steps) ms.push_back(step.DelayMs);
  const std::vector<uint32_t> jiffies = StepsInJiffies(ms);
  size_t shortSteps = 0;
  for (size_t s = 0; s < Cursor.Steps.size(); ++s) {
    if (jiffies[s] == 0) {
      ++shortSteps;
      continue;
    }
    ani.Steps.push_back(TAniStep{static_cast<uint32_t>(Cursor.Steps[s].Frame), jiffies[s]});
  }
  if (shortSteps != 0)
    Notes.push_back(std::to_string(shortSteps) + " of " + std::to_string(Cursor.Steps.size()) +
                    " steps fall within a jiffy (1/60 s, the shortest .ani step) and are left out of the sequence, so "
                    "that the cycle keeps its length; every frame stays in the file");
  return WriteAni(ani);
}

TPicture AniThumbnail(TStream& In, int32_t Size) {
  TNotes notes;  // repairs of a damaged file: a thumbnail shows what it can
  TMemoryStream frame(FirstStepFrameFile(In, notes));
  return IcoThumbnail(frame, Size);
}

namespace {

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

}  // namespace

std::vector<TListedImage> AniListing(TStream& In, TNotes& Notes) {
  const TAniLayout ani = ReadAniLayout(In, Notes);
  std::vector<std::vector<TListedImage>> frames;
  for (size_t i = 0; i < ani.Frames.size(); ++i) {
    const std::string where = "frame " + std::to_string(i + 1) + ": ";
    if (!ani.RawFrames) {
      TStreamWindow frame(In, ani.Frames[i].Offset, ani.Frames[i].Size);
      frames.push_back(IcoListing(frame, true, where, Notes));
    } else {
      TMemoryStream frame(FrameFile(In, ani, i));
      frames.push_back(IcoListing(frame, true, where, Notes));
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

}  // namespace tandor
