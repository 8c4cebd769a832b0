// Lines to standard output and standard error, written straight to the file
// descriptors so that nothing waits in a buffer when the process ends.
#pragma once

#include <string_view>

void WriteLine(std::string_view Text);       // standard output
void WriteErrorLine(std::string_view Text);  // standard error
