/*
 * Lays out the icon header records as the first 22 bytes of an icon file and reads the leading 6
 * back. Fields go to fixed offsets one by one, so struct padding cannot reach the file.
 */
#include "records.h"

#include "little_endian.h"

namespace bmpico {

void StoreIconHeader(std::array<std::uint8_t, IconHeaderSize>& Buffer, const TCursorFileHeader& Header,
                     const TCursorDirEntry& Entry) {
  StoreU16<0>(Buffer, Header.Reserved);
  StoreU16<2>(Buffer, Header.ImageType);
  StoreU16<4>(Buffer, Header.EntryCount);
  // Entry offsets count from here: ImageOffset starts at 6 + 12 = 18 and fills the last four
  // bytes.
  constexpr std::size_t E = CursorFileHeaderSize;
  StoreU8<E + 0>(Buffer, Entry.Width);
  StoreU8<E + 1>(Buffer, Entry.Height);
  StoreU8<E + 2>(Buffer, Entry.ColorCount);
  StoreU8<E + 3>(Buffer, Entry.Reserved);
  StoreU16<E + 4>(Buffer, Entry.HotSpotX);
  StoreU16<E + 6>(Buffer, Entry.HotSpotY);
  StoreU32<E + 8>(Buffer, Entry.BytesInRes);
  StoreU32<E + 12>(Buffer, Entry.ImageOffset);
}

TCursorFileHeader LoadCursorFileHeader(const std::array<std::uint8_t, IconHeaderSize>& Buffer) {
  TCursorFileHeader Header;
  Header.Reserved = LoadU16<0>(Buffer);
  Header.ImageType = LoadU16<2>(Buffer);
  Header.EntryCount = LoadU16<4>(Buffer);
  return Header;
}

}  // namespace bmpico
