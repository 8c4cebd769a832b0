// Small whole files read with a limit: the text files of a theme
// (install.inf, index.theme); the edge of one input's work.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/streams.h"
#include "document/errors.h"
#include "document/reading.h"

namespace tandor::xcur {

// Largest install.inf or index.theme read: real ones hold a few kilobytes.
constexpr int64_t MaxTextFileBytes = 1 << 20;

// The whole file Path (opened as the document opens files: locked, regular
// files only), at most MaxTextFileBytes; EInputRefused otherwise.
std::vector<uint8_t> ReadTextFile(const std::string& Path);

// The edge of one input's work: Work's result, every failure becoming
// EInputRefused, which is reported with the input's name.
template <typename TWork>
auto Refusing(TWork Work) -> decltype(Work()) {
  try {
    return Work();
  } catch (const EInputRefused&) {
    throw;
  } catch (const Exception& e) {
    // The document's own errors: an entry it cannot make, a stream error.
    throw EInputRefused(e.what());
  } catch (const std::bad_alloc&) {
    throw EInputRefused("needs more memory than there is");
  }
}

}  // namespace tandor::xcur
