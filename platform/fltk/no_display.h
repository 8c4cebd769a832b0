// The error of a window-system connection that cannot be made, raised by the
// backend and by the clipboard's own connection alike.
#pragma once

#include <stdexcept>

namespace tandor {

// No X display could be opened.
class ENoDisplay : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace tandor
