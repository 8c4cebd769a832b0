// Writing outputs: never half-written, and an existing name replaced only
// when asked. Each output goes at once into a new temporary file beside its
// name; at the end of the run all of them are made durable with one flush of
// the file system (one flush per file would cost most of the run's time),
// then put in place. A name shows either its old content or the whole new
// one.
//
// A theme (WriteAsOneFolder) is put in place whole: its folder is built
// anew as a hidden sibling (".DEST.xxxxxxxx.tmp") holding the new outputs
// and, hard-linked, whatever else the old folder held, and swapped with the
// old folder by one rename (renameat2 RENAME_EXCHANGE); the old one is then
// removed. A run killed at any moment leaves the old theme or the new one,
// never a mix. Where that cannot be done (the folder or what it holds is
// not the user's, its parent is not writable, the file system has no
// exchange), each output is renamed over its name as below.
//
// Several single outputs are put in place one after the other: each name
// holds its old file or its new one whole, but a run killed during that
// last step can leave some names new and others old.
//
// The temporary files are unnamed (O_TMPFILE) where the file system has
// them. An output that may not replace anything is linked straight to its
// name (a link fails on an existing name, as the rule wants); one that
// replaces gets a hidden name (".NAME.xxxxxxxx.tmp") only for the moment
// before its rename. What a run killed in that last step leaves (such a
// name, or a theme's sibling folder) is removed by the next run that writes
// into that folder: entries of that form, the user's own, older than the
// run. Where temporary files are named from the start (a file system
// without unnamed files, no /proc, more than 256 outputs at once, or
// XCURCONV_NAMED_TEMPORARIES set in the environment, which the tests use),
// SIGINT, SIGTERM and SIGHUP first remove them, then end the process as the
// signal would have; they wait while a theme is being swapped in. Links
// are made only at the commit.
#pragma once

#include <ctime>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/file_handle.h"
#include "xcursor/report.h"

namespace tandor::xcur {

class TOutputBatch {
public:
  // Replace: outputs may take the place of existing names.
  explicit TOutputBatch(bool Replace);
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
  // The outputs all go into Folder (the paths given start with Folder and
  // "/") and make one whole: Commit swaps the folder in at once (see
  // above). Call before adding outputs, with the folder's links checked.
  void WriteAsOneFolder(const std::string& Folder);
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
  // Gives the output the name Name, which must not exist: a link made, a
  // file linked there (an unnamed one stays open, a named temporary keeps
  // its own name too); false with errno set on failure.
  bool PlaceAt(TPending& Pending, const std::string& Name) const;
  // Removes what killed runs left in Folder, once per folder and batch.
  void CleanOnce(const std::string& Folder);
  // The commit of WriteAsOneFolder; false (nothing changed) when the folder
  // cannot be swapped in whole.
  bool CommitAsOneFolder(TReport& Report);
  void CommitEach(TReport& Report);
  bool FReplace;
  timespec FStarted{};  // the batch's start: older leftovers are stale
  std::string FFolder;  // of WriteAsOneFolder, "" for single outputs
  std::set<std::string> FCleaned;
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
