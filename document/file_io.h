// Whole-file reading and atomic replacement, the two ways the document
// touches the file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tandor {

class TStream;

// Opens FileName as a TFileStream (exclusive lock, regular files only) and
// returns all its bytes. EFOpenError when it cannot be opened, EReadError
// when reading fails. The file is closed before any error leaves.
std::vector<uint8_t> ReadWholeFile(const std::string& FileName);

// Writes all Count bytes to the descriptor Fd (retrying short writes and
// interruptions); false when the system refuses.
bool WriteAll(int Fd, const uint8_t* Bytes, size_t Count);

// Replaces the file FileName (or, for a symbolic link, the file the link
// leads to) with the bytes Produce writes into the stream it is given,
// atomically: the bytes go (buffered) into a new file in the same directory, are flushed to disk, and that file is then
// renamed over the name. The replaced file's permission bits are kept; a new
// file gets 0666 less the umask. When anything fails the old file is left as
// it was, the temporary file is removed and the error leaves: EFCreateError
// (with FileName as given) when the file cannot be created or replaced,
// EWriteError when writing or flushing fails, or whatever Produce raised.
// Produce runs after the temporary file has been created.
void ReplaceFileAtomically(const std::string& FileName, const std::function<void(TStream&)>& Produce);

}  // namespace tandor
