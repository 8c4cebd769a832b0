// Lines to standard output and standard error, written straight to the file
// descriptors so that nothing waits in a buffer when the process ends.
#pragma once

#include <string_view>

namespace bmpico {

// Opens /dev/null on any of descriptors 0, 1 and 2 that the process was
// started without, so that no file the program opens can take their place
// and receive a message meant for the terminal.
void ReserveStandardHandles();

void WriteLine(std::string_view Text);       // standard output
void WriteErrorLine(std::string_view Text);  // standard error

}  // namespace bmpico
