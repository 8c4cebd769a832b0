// The icon and cursor container (ICO/CUR): the file header, the directory
// of 16-byte records and the images they name at their offsets, read into
// and written from the document (TCursorData). Each image is read by its
// own form (TBmpImage, TPngImage); the bytes past an image that its record
// covers are kept with the entry when they hold no other image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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

}  // namespace tandor
