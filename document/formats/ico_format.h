// The icon and cursor container (ICO/CUR): the file header, the directory
// of 16-byte records and the images they name at their offsets, read into
// and written from the document (TCursorData). Each image is read by its
// own form (TBmpImage, TPngImage); the bytes past an image that its record
// covers are kept with the entry when they hold no other image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/cursor.h"

#include "document/entry_image.h"
#include "document/reading.h"
#include "document/formats/records.h"

namespace tandor {

class TCursorData;
class TStream;

// Reads the header and the directory at the stream's position and appends
// an entry for each record to Document, reading only what the records name.
// Each image is at most what is left of the document's byte budget
// (TCursorData::MaxImageBytesBeyondStream, and 2^31 - 1 for the whole
// file); beyond it, or when a record or image lies outside the stream,
// loading stops with EReadError after the entries read whole, the error
// naming the entry it stopped in. With Repairs, an error after at least one
// entry read whole is no error: that entry and the ones after it are left
// out, with a note in Repairs saying which and why.
void ReadCursorFile(TStream& Stream, TCursorData& Document, TNotes* Repairs);
// The header and directory records of the cursor file at the stream's
// position, without their images: EReadError when a record lies outside
// the stream, the header's errors (ReadFileHeader) otherwise. Only the
// records are allocated for.
std::vector<TCursorDirEntry> ReadCursorDirectory(TStream& Stream);
// Reads the image that Record names for entry number EntryNumber (counted
// from 1, for messages): a PNG stream or a bitmap, as its first bytes say.
// The stream's position is left anywhere. An image larger than
// MaxImageSize bytes is refused with EReadError; unsupported bit counts
// raise EBitCountError, an image that does not lie whole inside the stream
// EReadError, and an image that is not valid EImageError, before anything
// is allocated for its pixels.
std::unique_ptr<IEntryImage> ReadEntryImage(TStream& Stream, const TCursorDirEntry& Record, int EntryNumber,
                                            int64_t MaxImageSize);
// Writes the header, the directory and the images of Document; with Index
// 0 or above entry Index alone. Each record's ImageOffset and BytesInRes
// become where its image is written and its size.
void WriteCursorFile(TCursorData& Document, int32_t Index, TStream& Stream);

// The cursor model (document/cursor.h) of a cursor or icon file.

// Reads the cursor or icon file In (from its start) into Data;
// EInputRefused "WHERE entry N cannot be read: ..." (or "WHERE entry N is
// cut short: ...") naming the first entry that cannot be (Where: "" or
// "frame N: "). Entries past the first whole ones that cannot be read are
// dropped, with a note in Notes.
void LoadWindowsFile(TStream& In, TCursorData& Data, const std::string& Where, TNotes& Notes);

// How an icon's hotspot fields are read: an icon (.ico) has none, so 0, 0;
// an icon inside an .ani keeps the fields when they lie inside the image
// (as Windows' loader reads them).
enum class TIconHotspot { Origin, FieldsWhenInside };

// The frame of the cursor or icon file In: each entry an image of nominal
// size max(width, height), XOR pixels resolved, its hotspot inside it (a
// note when moved). Two entries of one size: the one with more bits per
// pixel is kept, with a note. EInputRefused as LoadWindowsFile, and when the
// file holds no entry.
TCursorFrame CursorFrameFromFile(TStream& In, TIconHotspot IconRule, const std::string& Where, TNotes& Notes);

// The ICO/CUR row's reader: one frame, one step.
TCursor ReadIcoCursor(TStream& In, TNotes& Notes);

// A .cur file of Frame: every image a 32-bit entry with alpha and a mask
// made from the alpha.
std::vector<uint8_t> CurFileOfFrame(const TCursorFrame& Frame);

// The ICO/CUR row's writer: a still cursor of the first step's frame. A
// .cur has no place for the title and artist; a note says so.
std::vector<uint8_t> WriteCurCursor(TCursor Cursor, TNotes& Notes);

// The ICO/CUR row's thumbnail: of the entries of the file In, the one
// ChooseBySize picks at Size (the longer side, then the bit count), its XOR
// pixels resolved; only that entry's pixels are decoded. A file cut short
// past its first entry shows the whole ones.
TPicture IcoThumbnail(TStream& In, int32_t Size);

// The entries of the cursor or icon file Stream as the conversion reads
// them, without decoding pixels: an icon's hotspot fields (planes and bit
// count) count only inside an .ani (InAni) and inside the image. Kind is
// "PNG" or "N-bit". Notes and refusals as LoadWindowsFile.
std::vector<TListedImage> IcoListing(TStream& Stream, bool InAni, const std::string& Where, TNotes& Notes);

}  // namespace tandor
