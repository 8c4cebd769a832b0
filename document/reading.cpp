/*
 * Opens input files and turns a failure to open or read one into EInputRefused, so that callers
 * have one type to catch for it.
 */
#include "document/reading.h"

#include "base/errors.h"
#include "document/stream_window.h"

namespace tandor {

std::vector<uint8_t> ReadFileUpTo(const std::string& Path, int64_t MaxBytes, const std::string& What) {
  try {
    TFileStream file(Path, TFileStream::Mode::OpenRead);
    const int64_t size = file.Size();
    // Checked before the bytes are allocated; a file of exactly MaxBytes is still read.
    if (size > MaxBytes)
      throw EInputRefused("holds " + std::to_string(size) + " bytes; " + What + " holds at most " +
                          std::to_string(MaxBytes));
    return BytesAt(file, 0, static_cast<size_t>(size));
  } catch (const EInputRefused&) {
    // EInputRefused is itself an Exception, so without this handler the next one would catch the
    // size refusal and reword it.
    throw;
  } catch (const Exception& e) {
    throw EInputRefused(CommandLineText(e));
  }
}

std::vector<uint8_t> ReadTextFile(const std::string& Path) {
  return ReadFileUpTo(Path, MaxTextFileBytes, "a text file of a theme");
}

std::unique_ptr<TFileStream> OpenInput(const std::string& Path) {
  try {
    return std::make_unique<TFileStream>(Path, TFileStream::Mode::OpenRead);
  } catch (const Exception& e) {
    throw EInputRefused(CommandLineText(e));
  }
}

}  // namespace tandor
