// Writing outputs: never half-written, and an existing name replaced only
// when asked. Each output goes at once into a new temporary file beside its
// name; at the end of the run all of them are made durable with one flush of
// the file system (one flush per file would cost most of the run's time),
// then each is renamed over its name. A name shows either its old content
// or the whole new one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xcursor/report.h"

namespace tandor::xcur {

class TOutputBatch {
public:
  // Replace: outputs may take the place of existing names.
  explicit TOutputBatch(bool Replace) : FReplace(Replace) {}
  // Removes the temporary files of outputs not committed.
  ~TOutputBatch();
  TOutputBatch(const TOutputBatch&) = delete;
  TOutputBatch& operator=(const TOutputBatch&) = delete;

  // Writes Bytes into a temporary file for Path. EInputRefused when another
  // output of the batch has that name, when Path exists and replacing was
  // not asked, when Path is the file Input (if
  // given), or when the temporary file cannot be written (nothing is left).
  void AddFile(const std::string& Path, const std::vector<uint8_t>& Bytes, const std::string& Input = "");
  // The same for a symbolic link Folder/Name to Target (a relative path);
  // Source is the file it stands for.
  void AddLink(const std::string& Folder, const std::string& Name, const std::string& Target,
               const std::string& Source);
  // Flushes every temporary file to disk, renames each over its name and
  // flushes the folders. An output that cannot take its name (it appeared
  // meanwhile, or the rename fails) is refused in Report under its input's
  // name (or its own when it has none).
  void Commit(TReport& Report);

private:
  struct TPending {
    std::string Temporary;
    std::string Path;
    std::string Source;
  };
  void CheckName(const std::string& Path) const;
  std::string TemporaryName(const std::string& Path) const;
  bool FReplace;
  std::vector<TPending> FPending;
};

// Creates Path and its missing parents as folders; EInputRefused on failure.
void MakeFolders(const std::string& Path);

bool IsFolder(const std::string& Path);
bool Exists(const std::string& Path);  // anything, links included, even dangling

}  // namespace tandor::xcur
