// A fresh folder per test, removed with everything in it afterwards, plus
// small helpers for the files in it. Tests run in parallel, so no two share
// a path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bmpico {

using TBytes = std::vector<std::uint8_t>;

class TTempDir {
public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::filesystem::path& Path() const { return FPath; }

private:
  std::filesystem::path FPath;
};

void WriteBytes(const std::filesystem::path& Path, const TBytes& Bytes);
// The file's bytes, or nothing when it cannot be read.
std::optional<TBytes> ReadBytes(const std::filesystem::path& Path);
// Every path below Dir, relative to it, sorted ("pics", "pics/cat.bmp").
std::vector<std::string> TreeOf(const std::filesystem::path& Dir);

}  // namespace bmpico
