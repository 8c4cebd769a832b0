#include "thumbnailer/thumbnail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "base/errors.h"
#include "base/file_handle.h"
#include "base/file_io.h"
#include "base/printable.h"
#include "base/streams.h"
#include "document/formats/format_table.h"
#include "document/operations/scale.h"
#include "document/formats/png_codec.h"
#include "document/reading.h"
#include "project_version.h"

namespace tandor::thumb {

namespace {

constexpr const char* ProgramName = "tandor-thumbnailer";
constexpr const char* UsageText = "usage: tandor-thumbnailer INPUT OUTPUT SIZE";

// Writes Png into Output when Output is an empty regular file of this user,
// and says whether it did. Tumbler (4.18) creates the
// output itself, keeps it open, and reads the PNG back through its own
// descriptor: a new file renamed over the name would leave it reading the
// old, empty one. A write that fails cuts the file back to empty, so that
// no part of a PNG is taken for a thumbnail; the error then leaves.
bool WriteIntoEmptyOutput(const std::string& Output, const std::vector<uint8_t>& Png) {
  // No following of links, and no waiting on a named pipe: anything but a
  // plain file of ours is replaced whole instead.
  const TFileHandle file(::open(Output.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!file.Valid() || ::fstat(file.Get(), &info) != 0) return false;
  if (!S_ISREG(info.st_mode) || info.st_size != 0 || info.st_uid != ::geteuid()) return false;
  errno = 0;
  if (WriteAll(file.Get(), Png.data(), Png.size()) == Png.size()) return true;
  // A full disk may store nothing and leave errno unset.
  const int reason = errno != 0 ? errno : ENOSPC;
  // Cutting back can only fail where the write did; the write's reason is
  // the one told either way.
  const bool emptied = ::ftruncate(file.Get(), 0) == 0;
  throw Exception(Printable(Output) + ": " + std::strerror(reason) + (emptied ? "" : " (left part written)"));
}

}  // namespace

int32_t ParseThumbnailSize(const std::string& Text) {
  int64_t value = 0;
  for (const char c : Text) {
    if (c < '0' || c > '9') throw EInputRefused("the size " + Printable(Text) + " is not a number");
    // Stops growing past the limit, so that a long number cannot overflow.
    value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{MaxThumbnailSize} + 1);
  }
  if (Text.empty() || value < 1 || value > MaxThumbnailSize)
    throw EInputRefused("the size " + Printable(Text) + " is not between 1 and " + std::to_string(MaxThumbnailSize));
  return static_cast<int32_t>(value);
}

TPicture ChosenPicture(TStream& In, int32_t Size) {
  const TFormat* format = FormatOf(DetectKind(In));
  // Any other start is read as a cursor or icon file, whose reader names
  // what is wrong with it.
  if (format == nullptr || format->Thumbnail == nullptr) format = FormatOf(TFileKind::CursorOrIcon);
  return format->Thumbnail(In, Size);
}

TPicture FitInto(TPicture Picture, int32_t Size) {
  const int32_t longer = std::max(Picture.Width, Picture.Height);
  if (longer <= Size) return Picture;
  // Sides are at most 32767 and Size below that: the products fit 64 bits
  // with room, and rounding to the nearest keeps a square square.
  const auto side = [&](int32_t S) {
    return std::max<int32_t>(1, static_cast<int32_t>((int64_t{S} * Size + longer / 2) / longer));
  };
  return ScalePicture(Picture, side(Picture.Width), side(Picture.Height));
}

TPicture ThumbnailOf(TStream& In, int32_t Size) { return FitInto(ChosenPicture(In, Size), Size); }

int RunThumbnailer(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err) {
  if (Arguments.size() == 1 && Arguments[0] == "--help") {
    Out << UsageText << "\n       tandor-thumbnailer --help | --version\n"
        << "Writes OUTPUT, a PNG thumbnail at most SIZE pixels a side, of INPUT: a Windows cursor or icon\n"
        << "(.cur, .ico), an animated cursor (.ani) or an Xcursor file.\n";
    return SucceededStatus;
  }
  if (Arguments.size() == 1 && Arguments[0] == "--version") {
    Out << ProgramName << ' ' << ProjectVersion << '\n';
    return SucceededStatus;
  }
  if (Arguments.size() != 3) {
    Err << UsageText << '\n';
    return FailedStatus;
  }
  const std::string& input = Arguments[0];
  const std::string& output = Arguments[1];
  try {
    const int32_t size = ParseThumbnailSize(Arguments[2]);
    std::vector<uint8_t> png;
    try {
      TFileStream in(input, TFileStream::Mode::OpenRead);
      png = EncodePng(ThumbnailOf(in, size));
    } catch (const std::exception& e) {
      throw Exception(Printable(input) + ": " + CommandLineText(e));
    }
    // The picture is whole before the output is touched: a bad input leaves
    // no file, and the output is written whole or not at all. It is not
    // flushed to disk: the desktop reads it back at once into its own cache.
    if (WriteIntoEmptyOutput(output, png)) return SucceededStatus;  // names the output on failure
    try {
      ReplaceFileAtomically(
          output, [&](TStream& Stream) { Stream.WriteBuffer(png.data(), png.size()); }, TDurability::Cache);
    } catch (const std::exception& e) {
      throw Exception(Printable(output) + ": " + CommandLineText(e));
    }
    return SucceededStatus;
  } catch (const std::exception& e) {
    // Out of memory and the like included: a file manager only needs the
    // status, a person reading its log one line.
    Err << ProgramName << ": " << Printable(CommandLineText(e)) << '\n';
    return FailedStatus;
  }
}

}  // namespace tandor::thumb
