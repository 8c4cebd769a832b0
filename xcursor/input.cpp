#include "xcursor/input.h"

#include "document/errors.h"
#include "document/reading.h"
#include "document/stream_window.h"
#include "base/streams.h"

namespace tandor::xcur {

std::vector<uint8_t> ReadTextFile(const std::string& Path) {
  try {
    TFileStream file(Path, TFileStream::Mode::OpenRead);
    const int64_t size = file.Size();
    if (size > MaxTextFileBytes)
      throw EInputRefused("holds " + std::to_string(size) + " bytes; a text file of a theme holds at most " +
                          std::to_string(MaxTextFileBytes));
    return BytesAt(file, 0, static_cast<size_t>(size));
  } catch (const EInputRefused&) {
    throw;
  } catch (const Exception& e) {
    throw EInputRefused(std::string("cannot be read: ") + e.what());
  }
}

}  // namespace tandor::xcur
