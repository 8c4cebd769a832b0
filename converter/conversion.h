// The two conversions and the refusal routine. Both conversions read the
// input from InFile, which the main routine has opened at byte 0, test it
// before creating OutFile, and write and close OutFile themselves. Errors of
// the file streams and refusals pass through uncaught.
#pragma once

#include "file_stream.h"

#include <stdexcept>
#include <string>

namespace bmpico {

extern TFileStream InFile;
extern TFileStream OutFile;

// A refused input, raised by Fail before any output is created. The main
// routine writes its message and a line feed to standard output, closes
// InFile and ends with RefusedStatus; a fuzzer goes on with the next input.
class ERefusedInput final : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Raises ERefusedInput(Msg).
[[noreturn]] void Fail(const char* Msg);

// 630-byte bitmap in InFile -> 766-byte icon OutName.
void BitmapToIcon(const std::string& OutName);

// 766-byte icon in InFile -> 630-byte bitmap OutName.
void IconToBitmap(const std::string& OutName);

}  // namespace bmpico
