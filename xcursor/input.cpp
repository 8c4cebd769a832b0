#include "xcursor/input.h"

#include "document/errors.h"
#include "document/reading.h"
#include "document/stream_window.h"
#include "base/streams.h"

namespace tandor::xcur {

std::unique_ptr<TFileStream> OpenInput(const std::string& Path) {
  try {
    return std::make_unique<TFileStream>(Path, TFileStream::Mode::OpenRead);
  } catch (const Exception& e) {
    throw EInputRefused(CommandLineText(e));
  }
}

}  // namespace tandor::xcur
