// What reading a file from outside reports besides its content: a refusal
// when the file cannot be read, and notes of the repairs made to a damaged
// one. Each program catches the refusal at its edge and shows the notes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/streams.h"

#include "document/errors.h"

namespace tandor {

// One input cannot be read; what() says why, without the file name.
class EInputRefused : public Exception {
public:
  using Exception::Exception;
};

// Repairs made while reading a damaged file, reported on standard error so
// that nothing is changed or dropped silently.
using TNotes = std::vector<std::string>;

// Largest install.inf or index.theme read: real ones hold a few kilobytes.
constexpr int64_t MaxTextFileBytes = 1 << 20;

// The whole text file of a theme Path (install.inf, index.theme), at most
// MaxTextFileBytes, read as ReadFileUpTo reads.
std::vector<uint8_t> ReadTextFile(const std::string& Path);

// The whole file Path, opened as the document opens files (locked, regular
// files only), of at most MaxBytes; What names the kind of file in the
// refusal ("a configuration", "a PNG frame").
std::vector<uint8_t> ReadFileUpTo(const std::string& Path, int64_t MaxBytes, const std::string& What);

// The input file Path open for reading (locked, regular files only);
// EInputRefused ("cannot be read: ...") otherwise.
std::unique_ptr<TFileStream> OpenInput(const std::string& Path);

}  // namespace tandor
