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
#include "document/reading.h"
#include "base/streams.h"

namespace tandor {

// Steps and frames an animation may have: each step becomes an Xcursor
// image, and an Xcursor file holds at most 65536 (libXcursor).
constexpr size_t MaxAniSteps = 0x10000;

// Bytes of a title or artist that reading keeps (real ones are a few words);
// a longer text is cut there, with a note.
constexpr size_t MaxAniInfoTextBytes = 65536;

// Where a frame's 'icon' chunk data lies in the file.
struct TAniFrameChunk {
  int64_t Offset = 0;
  uint32_t Size = 0;
};

// An .ani file as read from its chunk headers: the frames stay in the file.
struct TAniLayout {
  std::vector<TAniFrameChunk> Frames;
  bool RawFrames = false;  // no AF_ICON: frames are bitmaps, not cursor files
  std::vector<TAniStep> Steps;
  std::string Title;
  std::string Artist;
};

// "RIFF" at 0 and "ACON" at 8.
bool LooksLikeAni(const uint8_t* Bytes, size_t Size);

// Reads an .ani file. Damage that has one sensible reading (a wrong RIFF
// size, an odd chunk without its pad byte, frame and step counts that
// disagree, steps naming missing frames, zero rates) is repaired and
// described in Notes; anything else (a chunk claiming more bytes than the
// file has, no header, no frame, no playable step) raises EInputRefused.
// The reading walks the chunks by their headers and reads only the chunks
// it uses ('anih', 'rate', 'seq ', INFO texts), so that a file costs
// memory for its named parts only; a step list longer than MaxAniSteps is
// refused.
TAniLayout ReadAniLayout(TStream& In, TNotes& Notes);
TAniFile ReadAni(const std::vector<uint8_t>& Bytes, TNotes& Notes);

// Frame Index of Layout as a whole cursor file: the 'icon' chunk's bytes,
// or a raw frame wrapped into a one-entry cursor file.
std::vector<uint8_t> FrameFile(TStream& In, const TAniLayout& Layout, size_t Index);

// Writes Ani as RIFF 'ACON': an INFO list when there is a title or artist,
// 'anih' (frames are whole cursor files, with a 'seq ' chunk), 'rate',
// 'seq ', then the frames. EInputRefused when it would exceed 4 GB.
std::vector<uint8_t> WriteAni(const TAniFile& Ani);

}  // namespace tandor
