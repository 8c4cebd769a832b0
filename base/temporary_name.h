// The one way of making names for files that must not exist yet: the
// hidden temporary file written beside its target and renamed over it, the
// save's safety copies, the preview file. The random part makes a clash
// unlikely; creating with O_EXCL makes it harmless (a clash is retried).
#pragma once

#include <sys/types.h>

#include <ctime>

#include <cstddef>
#include <string>

#include "file_handle.h"

namespace tandor {

// How often a fresh random name is tried before giving up.
constexpr int TemporaryNameAttempts = 100;

// Only the start of a long name goes into a derived name, so that the name
// plus its suffix stays within the file system's limit of 255 bytes.
constexpr size_t TemporaryNameStemBytes = 100;

// Eight random letters and digits.
std::string RandomSuffix();

// "<folder of Path>/.<name of Path>.": the start of the hidden temporary
// names beside Path (the name cut to TemporaryNameStemBytes).
std::string TemporaryPrefixBeside(const std::string& Path);

// A fresh hidden temporary name beside Path:
// "<folder>/.<name>.<RandomSuffix()>.tmp".
std::string TemporaryNameBeside(const std::string& Path);

// Whether Name (no folder) has the form TemporaryNameBeside gives:
// ".<name>.<eight letters and digits>.tmp".
bool IsTemporaryName(const std::string& Name);

// Removes from Folder what a run killed before it could clean up left
// there: entries named as IsTemporaryName says, owned by the user, and last
// changed before Before (the start of this run, so that a name of its own
// is never taken), of the kinds our temporaries are: regular files,
// symbolic links and folders (with everything in them, never following a
// link). Failures are ignored: what stays is only clutter.
void RemoveStaleTemporaries(const std::string& Folder, const timespec& Before);

// Removes the folder Name in the open folder Parent and everything in it,
// never following a symbolic link nor entering a folder that is not the
// user's; false when something stays.
bool RemoveFolderTree(int Parent, const std::string& Name);

// Creates a new file named Prefix + RandomSuffix() + Suffix with O_EXCL,
// never through a link, trying TemporaryNameAttempts names; the descriptor,
// with the name in Name, or an invalid handle (errno tells why).
TFileHandle CreateUniqueFile(const std::string& Prefix, const std::string& Suffix, mode_t Mode, std::string& Name);

}  // namespace tandor
