// The two conversions and the refusal routine. Both conversions read the
// input from InFile, which the main routine has opened at byte 0, test it
// before creating OutFile, and write and close OutFile themselves. Errors of
// the file streams pass through uncaught.
#pragma once

#include "file_stream.h"

#include <string>

extern TFileStream InFile;
extern TFileStream OutFile;

// Writes Msg and a line feed to standard output, closes InFile and ends the
// process with RefusedStatus.
[[noreturn]] void Fail(const char* Msg);

// 630-byte bitmap in InFile -> 766-byte icon OutName.
void BitmapToIcon(const std::string& OutName);

// 766-byte icon in InFile -> 630-byte bitmap OutName.
void IconToBitmap(const std::string& OutName);
