// Writing outputs: never half-written, and an existing name replaced only
// when asked. Each output goes at once into a new temporary file beside its
// name; at the end of the run all of them are made durable with one flush of
// the file system (one flush per file would cost most of the run's time),
// then each is renamed over its name. A name shows either its old content
// or the whole new one.
//
// The temporary files are unnamed (O_TMPFILE) where the file system has
// them, so that a run ended by any means leaves nothing; each gets a hidden
// name (".NAME.xxxxxxxx.tmp") only for the moment before its rename. Where
// they are named from the start (a file system without unnamed files, no
// /proc, more than 256 outputs at once, or XCURCONV_NAMED_TEMPORARIES set in
// the environment, which the tests use), SIGINT, SIGTERM and SIGHUP first
// remove them, then end the process as the signal would have. Links are
// made only at the commit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/file_handle.h"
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
  // Also when Path or its folder is a symbolic link in a sticky,
  // world-writable folder that belongs neither to the user nor to the
  // folder's owner (see ResolveLinks).
  void AddFile(const std::string& Path, const std::vector<uint8_t>& Bytes, const std::string& Input = "");
  // The same for a symbolic link Folder/Name to Target (a relative path);
  // Source is the file it stands for.
  void AddLink(const std::string& Folder, const std::string& Name, const std::string& Target,
               const std::string& Source);
  // The number of outputs added so far, and the undoing of those added
  // after it: an input whose outputs belong together (a configuration and
  // its PNG files) leaves none of them when one cannot be added.
  size_t Count() const { return FPending.size(); }
  void DropFrom(size_t Count);
  // Flushes every temporary file to disk, renames each over its name and
  // flushes the folders. An output that cannot take its name (it appeared
  // meanwhile, or the rename fails) is refused in Report under its input's
  // name (or its own when it has none).
  void Commit(TReport& Report);

private:
  struct TPending {
    TFileHandle File;       // the unnamed file, open until it gets a name
    std::string Temporary;  // the file's or link's temporary name, "" while it has none
    std::string Path;
    std::string Source;
    std::string LinkTarget;  // of a link, "" for a file
  };
  void CheckName(const std::string& Path) const;
  // Makes a fresh temporary name for Path by Make (0 on success, else -1
  // with errno; EEXIST tries another name) and remembers it for the signal
  // cleanup; "" with errno set on failure.
  std::string MakeTemporary(const std::string& Path, const std::function<int(const std::string&)>& Make) const;
  // Gives the output its temporary name (making a link output); false with
  // errno set on failure.
  bool NameTemporary(TPending& Pending) const;
  bool FReplace;
  std::vector<TPending> FPending;
  size_t FUnnamed = 0;  // unnamed files held open
};

// Refuses (EInputRefused) Path when a symbolic link on its way or at its
// name is one that the kernel would not follow with fs.protected_symlinks
// on (ResolveLinks, which walks the path component by component).
void CheckOutputLinks(const std::string& Path);

// Creates Path and its missing parents as folders; EInputRefused on failure,
// also for a link refused as AddFile refuses one.
void MakeFolders(const std::string& Path);

bool IsFolder(const std::string& Path);
bool Exists(const std::string& Path);  // anything, links included, even dangling

}  // namespace tandor::xcur
