// The edge of one input's work. Small whole files read with a limit (the
// text files of a theme among them) are the document's: document/reading.h.
#pragma once

#include <new>

#include "document/errors.h"
#include "document/reading.h"

namespace tandor::xcur {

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
