#include "document/formats/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "document/errors.h"

namespace tandor {

static_assert(sizeof(TRgba) == 4, "TRgba must be 4 packed bytes, the layout libpng writes");

bool StartsWithPngSignature(const uint8_t* Bytes, size_t Size) {
  return Size >= sizeof PngSignature && std::memcmp(Bytes, PngSignature, sizeof PngSignature) == 0;
}

namespace {

// A chunk is its head, at most 2^31 - 1 bytes of data and a 4-byte CRC; the
// IEND chunk ends the stream, and IHDR, the first, holds the big-endian
// width and height (PNG standard, ISO/IEC 15948, sections 5.3 to 5.6, 11.2.2).
constexpr int64_t PngChunkCrcSize = 4;
constexpr uint32_t PngMaxChunkLength = 0x7FFFFFFFu;
constexpr uint8_t PngEndType[4] = {'I', 'E', 'N', 'D'};
constexpr uint8_t PngHeaderType[4] = {'I', 'H', 'D', 'R'};
constexpr uint32_t PngHeaderLength = 13;
constexpr size_t PngWidthOffset = sizeof PngSignature + PngChunkHeadSize;
constexpr size_t RgbaChannels = 4;
// The alpha added to pixels of streams without one (libpng keeps its low
// byte for 8-bit rows): opaque.
constexpr png_uint_32 OpaqueAlpha = 0xFFFF;

uint32_t BigEndian32(const uint8_t* Bytes) {
  return uint32_t{Bytes[0]} << 24 | uint32_t{Bytes[1]} << 16 | uint32_t{Bytes[2]} << 8 | Bytes[3];
}

}  // namespace

bool PngDeclaredSides(const uint8_t* Bytes, size_t Size, TPngSides& Sides) {
  if (Size < PngWidthOffset + 8) return false;
  Sides.Width = BigEndian32(Bytes + PngWidthOffset);
  Sides.Height = BigEndian32(Bytes + PngWidthOffset + 4);
  return true;
}

int64_t PngStreamLength(const TPngHeadReader& ReadHead, int64_t Available, int64_t MaxLength, int EntryNumber) {
  int64_t length = sizeof PngSignature;
  for (;;) {
    if (Available - length < static_cast<int64_t>(PngChunkHeadSize) + PngChunkCrcSize)
      throw EImageError(EntryNumber, "its PNG stream runs past the end of the file");
    uint8_t head[PngChunkHeadSize];
    ReadHead(length, head);
    const uint32_t dataLength = BigEndian32(head);
    if (dataLength > PngMaxChunkLength)
      throw EImageError(EntryNumber, "its PNG stream is damaged (a chunk of " + std::to_string(dataLength) + " bytes)");
    // At most 2^31 + 11 is added to a length below Available: no overflow
    // in 64 bits.
    length += static_cast<int64_t>(PngChunkHeadSize) + dataLength + PngChunkCrcSize;
    if (length > Available) throw EImageError(EntryNumber, "its PNG stream runs past the end of the file");
    if (length > MaxLength) throw EReadError();
    if (std::memcmp(head + 4, PngEndType, sizeof PngEndType) == 0) return length;
  }
}

namespace {

// The stream libpng reads from, and the last error it raised.
struct TPngSource {
  const uint8_t* Bytes = nullptr;
  size_t Size = 0;
  size_t At = 0;
  char Message[256] = {};
};

void ReadFromSource(png_structp Png, png_bytep Out, size_t Count) {
  auto* source = static_cast<TPngSource*>(png_get_io_ptr(Png));
  if (Count > source->Size - source->At) png_error(Png, "cut short");
  std::memcpy(Out, source->Bytes + source->At, Count);
  source->At += Count;
}

[[noreturn]] void OnPngError(png_structp Png, png_const_charp Message) {
  auto* source = static_cast<TPngSource*>(png_get_error_ptr(Png));
  std::snprintf(source->Message, sizeof source->Message, "%s", Message);
  png_longjmp(Png, 1);
}

// A warning (a damaged ancillary chunk, which is skipped) leaves the
// picture readable.
void OnPngWarning(png_structp, png_const_charp) {}

// Frees libpng's reader state on every way out.
struct TPngReader {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  TPngSource Source;
  explicit TPngReader(const uint8_t* Bytes, size_t Size) {
    Source.Bytes = Bytes;
    Source.Size = Size;
    Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &Source, OnPngError, OnPngWarning);
    if (Png != nullptr) Info = png_create_info_struct(Png);
    if (Info == nullptr) {
      png_destroy_read_struct(&Png, nullptr, nullptr);
      throw std::bad_alloc();
    }
    png_set_read_fn(Png, &Source, ReadFromSource);
  }
  ~TPngReader() { png_destroy_read_struct(&Png, &Info, nullptr); }
  TPngReader(const TPngReader&) = delete;
  TPngReader& operator=(const TPngReader&) = delete;
};

// What the header gives: the sides and the bytes of one RGBA row as the
// rows are delivered.
struct TPngLayout {
  png_uint_32 Width = 0;
  png_uint_32 Height = 0;
  bool Deep = false;  // 16 bits a sample
  size_t RowBytes = 0;
};

// The functions that call setjmp hold only plain values: libpng leaves them
// by longjmp, which runs no destructor.

// Reads up to the image data and asks libpng for straight RGBA rows of 8
// bits a channel, or of 16 when KeepDepth and the stream's samples are 16
// bits. Ancillary chunks are skipped unread but for tRNS: none is used (no
// gamma or colour profile is applied), so none costs memory.
bool ReadLayout(TPngReader& Reader, png_uint_32 MaxSide, bool KeepDepth, TPngLayout& Layout) {
  png_structp png = Reader.Png;
  png_infop info = Reader.Info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  // Second guards behind the walk of the chunks and the check of the sides.
  png_set_user_limits(png, MaxSide, MaxSide);
  png_set_chunk_malloc_max(png, Reader.Source.Size);
  png_read_info(png, info);
  const int color = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (transparency) png_set_tRNS_to_alpha(png);
  if ((color & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if ((color & PNG_COLOR_MASK_ALPHA) == 0 && !transparency) png_set_add_alpha(png, OpaqueAlpha, PNG_FILLER_AFTER);
  Layout.Deep = depth == 16 && KeepDepth;
  if (depth == 16 && !KeepDepth) png_set_scale_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  Layout.Width = png_get_image_width(png, info);
  Layout.Height = png_get_image_height(png, info);
  Layout.RowBytes = png_get_rowbytes(png, info);
  return true;
}

bool ReadRows(TPngReader& Reader, png_bytepp Rows) {
  if (setjmp(png_jmpbuf(Reader.Png))) return false;
  png_read_image(Reader.Png, Rows);
  png_read_end(Reader.Png, nullptr);
  return true;
}

std::string LibpngSays(const TPngReader& Reader) { return std::string(" (") + Reader.Source.Message + ")"; }

// Width x Height rows of RowBytes each, from Rows on.
void ReadAllRows(TPngReader& Reader, uint8_t* Rows, const TPngLayout& Layout, int EntryNumber) {
  std::vector<png_bytep> rows(Layout.Height);
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = Rows + y * Layout.RowBytes;
  if (!ReadRows(Reader, rows.data())) throw EImageError(EntryNumber, "its PNG stream is damaged" + LibpngSays(Reader));
}

TDecodedPng Decode(const uint8_t* Bytes, size_t Size, int32_t MaxSide, int EntryNumber, bool KeepDepth) {
  if (!StartsWithPngSignature(Bytes, Size))
    throw EImageError(EntryNumber, "its PNG stream cannot be read (it does not start with the PNG signature)");
  // Walked within Size first: a chunk may claim up to 2^31 - 1 bytes, which
  // libpng would allocate before finding them missing.
  const auto head = [Bytes](int64_t Offset, uint8_t(&Head)[PngChunkHeadSize]) {
    std::memcpy(Head, Bytes + Offset, sizeof Head);
  };
  const int64_t size = static_cast<int64_t>(Size);
  const auto length = static_cast<size_t>(PngStreamLength(head, size, size, EntryNumber));
  if (BigEndian32(Bytes + sizeof PngSignature) != PngHeaderLength ||
      std::memcmp(Bytes + sizeof PngSignature + 4, PngHeaderType, sizeof PngHeaderType) != 0)
    throw EImageError(EntryNumber, "its PNG stream cannot be read (it does not start with its IHDR chunk)");
  // The header is checked before the pixels are allocated: a stream may
  // claim sides of up to 2^31 - 1.
  TPngSides sides;
  PngDeclaredSides(Bytes, Size, sides);  // the IHDR chunk is there
  const png_uint_32 width = sides.Width;
  const png_uint_32 height = sides.Height;
  const auto maxSide = static_cast<png_uint_32>(MaxSide);
  if (width < 1 || height < 1 || width > maxSide || height > maxSide)
    throw EImageError(EntryNumber, "its PNG image is " + std::to_string(width) + " x " + std::to_string(height) +
                                       " pixels; sides of 1 to " + std::to_string(MaxSide) + " are supported");

  TPngReader reader(Bytes, length);
  TPngLayout layout;
  if (!ReadLayout(reader, maxSide, KeepDepth, layout))
    throw EImageError(EntryNumber, "its PNG stream cannot be read" + LibpngSays(reader));
  const size_t pixels = size_t{layout.Width} * layout.Height;
  const size_t sampleBytes = layout.Deep ? 2 : 1;
  if (layout.Width != width || layout.Height != height || layout.RowBytes != layout.Width * RgbaChannels * sampleBytes)
    throw EImageError(EntryNumber, "its PNG stream cannot be read (libpng gives rows of another size)");
  TDecodedPng decoded;
  decoded.Picture = TPicture(static_cast<int32_t>(width), static_cast<int32_t>(height));
  if (!layout.Deep) {
    ReadAllRows(reader, reinterpret_cast<uint8_t*>(decoded.Picture.Pixels.data()), layout, EntryNumber);
    return decoded;
  }
  // The big-endian samples are read in place, then turned into numbers.
  decoded.Samples16.resize(pixels * RgbaChannels);
  auto* bytes = reinterpret_cast<uint8_t*>(decoded.Samples16.data());
  ReadAllRows(reader, bytes, layout, EntryNumber);
  for (size_t i = 0; i < decoded.Samples16.size(); ++i)
    decoded.Samples16[i] = static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  for (size_t i = 0; i < pixels; ++i) {
    const uint16_t* s = &decoded.Samples16[i * RgbaChannels];
    decoded.Picture.Pixels[i] = TRgba{NarrowSample(s[0]), NarrowSample(s[1]), NarrowSample(s[2]), NarrowSample(s[3])};
  }
  return decoded;
}

}  // namespace

TDecodedPng DecodePngKeepingDepth(const uint8_t* Bytes, size_t Size, int32_t MaxSide, int EntryNumber) {
  return Decode(Bytes, Size, MaxSide, EntryNumber, true);
}

TPicture DecodePng(const uint8_t* Bytes, size_t Size, int32_t MaxSide, int EntryNumber) {
  return Decode(Bytes, Size, MaxSide, EntryNumber, false).Picture;
}

namespace {

// Frees libpng's simplified-API state on every way out.
struct PngImage {
  png_image Image;
  PngImage() {
    std::memset(&Image, 0, sizeof Image);
    Image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&Image); }
};

}  // namespace

// Pictures below this many pixels (2^30 bytes of RGBA) are encoded against
// libpng's size bound.
constexpr size_t MaxBoundedPixels = size_t{1} << 28;

std::vector<uint8_t> EncodePng(const TPicture& Picture) {
  PngImage png;
  png.Image.width = static_cast<png_uint_32>(Picture.Width);
  png.Image.height = static_cast<png_uint_32>(Picture.Height);
  png.Image.format = PNG_FORMAT_RGBA;
  // The buffer starts at libpng's bound for the image (the raw pixels plus
  // the stream's overhead), so that the pixels are compressed once: asking
  // for the size first compresses them twice, and compressing is most of the
  // cost. It is left uninitialised: only the pages the stream fills are ever
  // touched. The bound is valid only below 2^30 bytes of pixels (png.h,
  // parts of it are 32-bit); a larger picture asks first.
  png_alloc_size_t size = 0;
  if (Picture.Pixels.size() < MaxBoundedPixels)
    size = PNG_IMAGE_PNG_SIZE_MAX(png.Image);
  else if (!png_image_write_to_memory(&png.Image, nullptr, &size, 0, Picture.Pixels.data(), 0, nullptr))
    throw EWriteError();
  const std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
  if (!png_image_write_to_memory(&png.Image, buffer.get(), &size, 0, Picture.Pixels.data(), 0, nullptr))
    throw EWriteError();
  std::vector<uint8_t> bytes(buffer.get(), buffer.get() + size);
  return bytes;
}

namespace {

struct TPngSink {
  std::vector<uint8_t> Bytes;
  char Message[256] = {};
};

void WriteToSink(png_structp Png, png_bytep Data, size_t Count) {
  auto* sink = static_cast<TPngSink*>(png_get_io_ptr(Png));
  // No exception may cross libpng's C frames.
  bool stored = true;
  try {
    sink->Bytes.insert(sink->Bytes.end(), Data, Data + Count);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  if (!stored) png_error(Png, "out of memory");
}

void FlushSink(png_structp) {}

[[noreturn]] void OnPngWriteError(png_structp Png, png_const_charp Message) {
  auto* sink = static_cast<TPngSink*>(png_get_error_ptr(Png));
  std::snprintf(sink->Message, sizeof sink->Message, "%s", Message);
  png_longjmp(Png, 1);
}

// Holds only plain values: libpng leaves it by longjmp.
bool WriteRows16(png_structp Png, png_infop Info, png_uint_32 Width, png_uint_32 Height, png_bytepp Rows) {
  if (setjmp(png_jmpbuf(Png))) return false;
  png_set_IHDR(Png, Info, Width, Height, 16, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(Png, Info);
  png_write_image(Png, Rows);
  png_write_end(Png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng16(int32_t Width, int32_t Height, const std::vector<uint16_t>& Samples) {
  const size_t rowSamples = static_cast<size_t>(Width) * RgbaChannels;
  if (Width < 1 || Height < 1 || Samples.size() != rowSamples * static_cast<size_t>(Height)) throw EWriteError();
  // PNG's samples are big-endian (section 7.1).
  std::vector<uint8_t> bigEndian(Samples.size() * 2);
  for (size_t i = 0; i < Samples.size(); ++i) {
    bigEndian[2 * i] = static_cast<uint8_t>(Samples[i] >> 8);
    bigEndian[2 * i + 1] = static_cast<uint8_t>(Samples[i]);
  }
  std::vector<png_bytep> rows(static_cast<size_t>(Height));
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = bigEndian.data() + y * rowSamples * 2;
  TPngSink sink;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngWriteError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw std::bad_alloc();
  }
  png_set_write_fn(png, &sink, WriteToSink, FlushSink);
  const bool written =
      WriteRows16(png, info, static_cast<png_uint_32>(Width), static_cast<png_uint_32>(Height), rows.data());
  png_destroy_write_struct(&png, &info);
  if (!written) throw EWriteError();
  return std::move(sink.Bytes);
}

}  // namespace tandor
