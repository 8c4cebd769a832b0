// Animated cursors: the RIFF 'ACON' container of .ani files (Microsoft
// "Multimedia Programming Interface and Data Spec. 1.0" (1991) for RIFF;
// the ANIHEADER as Windows' animated cursor loader reads it). Frames stay
// whole .cur/.ico files here (the model: animation.h); each opens as a
// cursor document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/animation.h"
#include "document/cursor.h"
#include "document/reading.h"
#include "base/streams.h"

namespace tandor {

// Steps and frames an animation may have: each step becomes an Xcursor
// image, and an Xcursor file holds at most 65536 (libXcursor).
constexpr size_t MaxAniSteps = 0x10000;

// Bytes of a title or artist that reading keeps (real ones are a few words);
// a longer text is cut there, with a note.
constexpr size_t MaxAniInfoTextBytes = 65536;
// Chunks an .ani file may hold in all, lists included: each costs a record
// in TAniLayout, so a file of many tiny chunks is refused before their
// records take much memory (about 10 MB at most); MaxAniSteps frames fit.
constexpr size_t MaxAniChunks = 0x20000;

// Where a chunk lies among TAniLayout::Chunks: Child of top-level chunk
// List, or the top-level chunk List itself when Child is -1; List -1: none.
struct TAniChunkPlace {
  int32_t List = -1;
  int32_t Child = -1;
  bool Found() const { return List >= 0; }
};

// Where a frame's 'icon' chunk data lies in the file.
struct TAniFrameChunk {
  int64_t Offset = 0;
  uint32_t Size = 0;
  TAniChunkPlace Place;  // the 'icon' chunk among TAniLayout::Chunks
};

// One chunk as read. Its bytes are [Start, End): the header, Size bytes of
// data and the pad byte after odd data when the file has it.
struct TAniChunk {
  char Id[4] = {0, 0, 0, 0};
  char ListType[4] = {0, 0, 0, 0};  // LIST chunks: the list's type
  int64_t Start = 0;
  int64_t End = 0;
  uint32_t Size = 0;
  // The chunks of a 'fram' or 'INFO' list, in file order; other lists are
  // kept whole and not walked. ChildrenEnd is where the last one ends
  // (stray bytes, left out by RewriteAni, may follow up to the list's data
  // end).
  std::vector<TAniChunk> Children;
  int64_t ChildrenEnd = 0;
  int64_t DataEnd() const { return Start + 8 + Size; }
  bool Is(const char* Name) const;  // Id is Name (4 characters)
  bool IsList(const char* Type) const;
};

// An .ani file as read from its chunk headers: the frames stay in the file.
struct TAniLayout {
  std::vector<TAniFrameChunk> Frames;
  bool RawFrames = false;  // no AF_ICON: frames are bitmaps, not cursor files
  std::vector<TAniStep> Steps;
  std::string Title;
  std::string Artist;

  // Every chunk of the RIFF, in file order, and where the walk of them
  // ended: bytes from there to RiffDataEnd are stray bytes inside the RIFF,
  // bytes past RiffDataEnd lie after it (both left out by RewriteAni).
  std::vector<TAniChunk> Chunks;
  int64_t ChunksEnd = 0;
  int64_t RiffDataEnd = 0;
  // The chunks the reading took its parts from (two of a kind: the one
  // used; of 'INAM' and 'IART', the last).
  TAniChunkPlace HeaderChunk, RateChunk, SequenceChunk, TitleChunk, ArtistChunk;
  // The header as read (ANIHEADER, 36 bytes): a writer that keeps the file
  // changes only its counts.
  uint32_t HeaderFrameCount = 0;
  uint32_t HeaderStepCount = 0;
  uint32_t HeaderRate = 0;
  uint32_t HeaderFlags = 0;
};

// ANIHEADER flags: frames are whole icon or cursor files (not raw bitmaps);
// a 'seq ' chunk orders the steps.
constexpr uint32_t AniFlagIcon = 1;
constexpr uint32_t AniFlagSequence = 2;
// Size of ANIHEADER, and where its counts lie in it.
constexpr size_t AniHeaderSize = 36;
constexpr size_t AniHeaderFramesAt = 4;
constexpr size_t AniHeaderStepsAt = 8;
constexpr size_t AniHeaderFlagsAt = 32;

// "RIFF" at 0 and "ACON" at 8.
bool LooksLikeAni(const uint8_t* Bytes, size_t Size);

// Reads an .ani file. Damage that has one sensible reading (a wrong RIFF
// size, an odd chunk without its pad byte, frame and step counts that
// disagree, steps naming missing frames, zero rates) is repaired and
// described in Notes; anything else (a chunk claiming more bytes than the
// file has, no header, no frame, no playable step) raises EInputRefused.
// The reading walks the chunks by their headers and reads only the chunks
// it uses ('anih', 'rate', 'seq ', INFO texts), so that a file costs
// memory for its named parts and a record per chunk only; a step list
// longer than MaxAniSteps, or more than MaxAniChunks chunks, is refused.
TAniLayout ReadAniLayout(TStream& In, TNotes& Notes);
TAniFile ReadAni(const std::vector<uint8_t>& Bytes, TNotes& Notes);

// Frame Index of Layout as a whole cursor file: the 'icon' chunk's bytes,
// or a raw frame wrapped into a one-entry cursor file.
std::vector<uint8_t> FrameFile(TStream& In, const TAniLayout& Layout, size_t Index);

// The frame the first step of the .ani In shows, as FrameFile gives it, read
// as ReadAniLayout reads the file but walking the 'fram' list only up to
// that frame: a thumbnail of a file of many frames costs the reads of one.
// Notes gets the repairs of the chunks read. The refusals of ReadAniLayout,
// but for damage past that frame.
std::vector<uint8_t> FirstStepFrameFile(TStream& In, TNotes& Notes);

// Writes Ani as RIFF 'ACON': an INFO list when there is a title or artist,
// 'anih' (frames are whole cursor files, with a 'seq ' chunk), 'rate',
// 'seq ', then the frames. EInputRefused when it would exceed 4 GB.
std::vector<uint8_t> WriteAni(const TAniFile& Ani);

// A frame for RewriteAni: its 'icon' chunk data (Data), or, with Data
// empty, frame Origin of the file unchanged (its chunk copied).
struct TAniFrameOut {
  std::vector<uint8_t> Data;
  int32_t Origin = -1;
};

// What RewriteAni writes into the file it keeps.
struct TAniContent {
  std::vector<TAniFrameOut> Frames;  // at least one
  std::vector<TAniStep> Steps;       // at least one, naming existing frames
  std::string Title;
  std::string Artist;
};

// Original (the .ani file Layout was read from) written again with Content,
// keeping what did not change: every chunk is copied byte for byte
// (unknown chunks, lists other than 'fram' and 'INFO') unless it holds a
// changed part. Only these are written anew: the 'anih' chunk's frame and
// step counts (and its sequence flag: set when a 'seq ' chunk is written,
// else clear), 'rate' and 'seq ' when the steps differ (added after 'anih'
// when the file had none and they are needed), a 'fram' list whose frames
// changed (its 'icon' chunks in order; other chunks kept in place; frames
// added after the last 'icon', frames removed leaving their place out) and
// the INFO list holding a changed title or artist, or one that reading cut
// (a new one at the front when there was none). What reading repaired is
// written as it was read: a missing pad byte is added, and stray bytes and
// bytes after the RIFF data, which reading left out, stay out (moved next
// to other bytes, they could read as chunks: frames the user never saw).
// Every RIFF and LIST length is that of what is written. An unchanged
// Content gives Original exactly. EInputRefused past 4 GB.
std::vector<uint8_t> RewriteAni(TBytesView Original, const TAniLayout& Layout, const TAniContent& Content);

// The cursor model (document/cursor.h) of an .ani file.

// The nominal sizes of an animation's frame entries, given each frame's
// entries as their pixel sides (ascending): when every frame has as many
// entries, the k-th entry of each is one nominal size, the side most of
// them have (the larger on a tie), with a note naming the sizes drawn at
// other sides. Frames with different numbers of entries (a note says so),
// places whose sides differ by more than an eighth (frames of different
// sizes) or whose sizes would not ascend keep their sides.
std::vector<std::vector<int32_t>> NominalSizesByPlace(const std::vector<std::vector<int32_t>>& Sides, TNotes& Notes);

// The ANI row's reader: each frame read where it lies as a cursor file
// (CursorFrameFromFile; an icon frame keeps its hotspot fields when they lie
// inside), its entries given nominal sizes by NominalSizesByPlace, the
// steps' jiffies in ms (StepsInMs), the title and artist. Notes and
// refusals as ReadAniLayout and CursorFrameFromFile ("frame N: ...").
TCursor ReadAniCursor(TStream& In, TNotes& Notes);

// The ANI row's writer: one frame per distinct picture set (each a .cur,
// CurFileOfFrame), with 'rate' and 'seq '. Delays become jiffies spread so
// that the cycle keeps its length (StepsInJiffies); steps that get none are
// left out of the sequence, with a note. Title and artist are cut to what
// an .ani reader keeps, with a note.
std::vector<uint8_t> WriteAniCursor(TCursor Cursor, TNotes& Notes);

// The ANI row's thumbnail: IcoThumbnail of the frame the first step shows
// (FirstStepFrameFile), repairs of a damaged file left unsaid.
TPicture AniThumbnail(TStream& In, int32_t Size);

// The entries of each step's frame in step order (IcoListing), each with
// the step's delay (its jiffies in ms, StepsInMs) and its frame from 1, the
// nominal sizes by place (NominalSizesByPlace) as the conversion gives them.
std::vector<TListedImage> AniListing(TStream& In, TNotes& Notes);

}  // namespace tandor
