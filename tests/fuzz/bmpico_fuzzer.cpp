// libFuzzer target for bmpico's bitmap and icon readers, through its own
// file streams. An input of 630 bytes is accepted exactly when it begins
// with "BM" and its BITMAPINFOHEADER says 32 x 32 at 4 bits per pixel; it
// then gives a 766-byte icon that converts back to a bitmap with the same
// BITMAPINFOHEADER, palette and colour indices, but the pixels of the
// reference colour (column 1 of the bottom row) now index 3. An accepted
// 766-byte input gives a 630-byte bitmap that converts on. A refused input
// leaves no output. The buffers are fixed, so no input allocates.
#include "conversion.h"
#include "records.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bmpico {
namespace {

using TBytes = std::vector<std::uint8_t>;

void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "bmpico fuzzer: %s\n", What);
  std::abort();
}

// The 14 bytes that open every bitmap written, and the 22 of every icon.
constexpr std::uint8_t BitmapFileHeader[] = {0x42, 0x4D, 0x76, 0x02, 0, 0, 0, 0, 0, 0, 0x76, 0, 0, 0};
constexpr std::uint8_t IconFileHeader[] = {0, 0, 1, 0,    1,    0, 0x20, 0x20, 0x10, 0, 0,
                                           0, 0, 0, 0xE8, 0x02, 0, 0,    0x16, 0,    0, 0};

constexpr std::size_t BitmapInfoAt = 14;
constexpr std::size_t BitmapPixelsAt = 118;
constexpr std::size_t IconInfoAt = 22;
constexpr std::size_t HeightInInfo = 8;

std::int32_t I32At(const TBytes& Bytes, std::size_t At) {
  return static_cast<std::int32_t>(std::uint32_t{Bytes[At]} | std::uint32_t{Bytes[At + 1]} << 8 |
                                   std::uint32_t{Bytes[At + 2]} << 16 | std::uint32_t{Bytes[At + 3]} << 24);
}

bool SameBytes(const TBytes& A, std::size_t AAt, const TBytes& B, std::size_t BAt, std::size_t Count) {
  return std::memcmp(A.data() + AAt, B.data() + BAt, Count) == 0;
}

// The private folder of this run, removed at exit.
const std::string& Folder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bmpico-fuzz-XXXXXX";
    Check(::mkdtemp(pattern.data()) != nullptr, "no temporary folder");
    return pattern;
  }();
  return folder;
}

std::string InPath() { return Folder() + "/in"; }
std::string OutPath() { return Folder() + "/out"; }

void RemoveFolder() {
  ::unlink(InPath().c_str());
  ::unlink(OutPath().c_str());
  ::rmdir(Folder().c_str());
}

void WriteFile(const std::string& Path, const TBytes& Bytes) {
  const int fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Check(fd >= 0, "cannot write the input");
  Check(::write(fd, Bytes.data(), Bytes.size()) == static_cast<ssize_t>(Bytes.size()), "short write");
  ::close(fd);
}

TBytes ReadFile(const std::string& Path) {
  TBytes bytes(IconFileSize + 1);  // one more than either output
  const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  Check(fd >= 0, "an accepted input left no output");
  const ssize_t n = ::read(fd, bytes.data(), bytes.size());
  ::close(fd);
  Check(n >= 0, "cannot read the output");
  bytes.resize(static_cast<std::size_t>(n));
  return bytes;
}

// Converts Input (630 or 766 bytes) as the main routine would; false when
// it is refused.
bool Convert(const TBytes& Input, TBytes& Output) {
  ::unlink(OutPath().c_str());
  WriteFile(InPath(), Input);
  InFile.OpenRead(InPath());
  bool refused = false;
  try {
    if (static_cast<std::int64_t>(Input.size()) == BitmapFileSize)
      BitmapToIcon(OutPath());
    else
      IconToBitmap(OutPath());
  } catch (const ERefusedInput&) {
    refused = true;
  }
  InFile.Close();
  if (refused) {
    Check(::access(OutPath().c_str(), F_OK) != 0, "a refused input left an output");
    return false;
  }
  Output = ReadFile(OutPath());
  return true;
}

void CheckBitmap(const TBytes& Bitmap) {
  const bool isBitmap = Bitmap[0] == 'B' && Bitmap[1] == 'M' && I32At(Bitmap, BitmapInfoAt + 4) == 32 &&
                        I32At(Bitmap, BitmapInfoAt + HeightInInfo) == 32 && Bitmap[BitmapInfoAt + 14] == 4 &&
                        Bitmap[BitmapInfoAt + 15] == 0;
  TBytes icon;
  Check(Convert(Bitmap, icon) == isBitmap, "a bitmap is refused or a non-bitmap accepted");
  if (!isBitmap) return;
  Check(icon.size() == static_cast<std::size_t>(IconFileSize), "the icon is not 766 bytes");
  Check(SameBytes(icon, 0, TBytes(std::begin(IconFileHeader), std::end(IconFileHeader)), 0, IconHeaderSize),
        "the icon's header");
  Check(I32At(icon, IconInfoAt + HeightInInfo) == 64, "the icon's height is not 64");
  TBytes back;
  Check(Convert(icon, back), "the icon written is refused");
  Check(back.size() == static_cast<std::size_t>(BitmapFileSize), "the bitmap is not 630 bytes");
  Check(SameBytes(back, 0, TBytes(std::begin(BitmapFileHeader), std::end(BitmapFileHeader)), 0, BitmapInfoAt),
        "the bitmap's file header");
  Check(SameBytes(back, BitmapInfoAt, Bitmap, BitmapInfoAt, BitmapPixelsAt - BitmapInfoAt),
        "the BITMAPINFOHEADER or the palette changed on the way");
  const std::uint8_t reference = Bitmap[BitmapPixelsAt] & 0x0F;
  constexpr std::uint8_t MaskedIndex = 3;
  for (std::size_t i = BitmapPixelsAt; i < Bitmap.size(); ++i) {
    for (const int shift : {4, 0}) {
      const std::uint8_t before = (Bitmap[i] >> shift) & 0x0F;
      const std::uint8_t after = (back[i] >> shift) & 0x0F;
      Check(after == (before == reference ? MaskedIndex : before), "a colour index changed on the way");
    }
  }
}

void CheckIcon(const TBytes& Icon) {
  TBytes bitmap;
  if (!Convert(Icon, bitmap)) return;
  Check(bitmap.size() == static_cast<std::size_t>(BitmapFileSize), "the bitmap is not 630 bytes");
  Check(SameBytes(bitmap, 0, TBytes(std::begin(BitmapFileHeader), std::end(BitmapFileHeader)), 0, BitmapInfoAt),
        "the bitmap's file header");
  TBytes again;
  Check(Convert(bitmap, again), "the bitmap written is refused");
}

}  // namespace
}  // namespace bmpico

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace bmpico;
  // The folder is made before the clean-up is registered, so that it is
  // still there (static objects end in reverse order) when that runs.
  static const int cleanup = (Folder(), std::atexit(RemoveFolder));
  (void)cleanup;
  // Every other size is refused by the main routine before anything is read.
  const TBytes input(Data, Data + Size);
  if (static_cast<std::int64_t>(Size) == BitmapFileSize) CheckBitmap(input);
  if (static_cast<std::int64_t>(Size) == IconFileSize) CheckIcon(input);
  return 0;
}
