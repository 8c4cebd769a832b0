// The document's ways of touching the file system, and the one home of the
// path and file helpers that the platform layer and the editor use too:
// folder and name of a path, symbolic links, folder creation, bounded
// whole-file reading, and the saving that never loses the old file.
#pragma once

#include <sys/types.h>

#include <ctime>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "path_names.h"

namespace tandor {

class TStream;

// Resolves Path component by component, as the kernel looks it up, and
// returns it without symbolic links (relative when Path is). Each link on
// the way, in a folder or at the last name, is followed only as the kernel
// follows links with fs.protected_symlinks on (whatever that setting is):
// in a sticky, world-writable folder (/tmp) only a link owned by the user
// or by the folder's owner; any other raises ELinkRefusedError naming it,
// so that a link planted by another user never leads an output to a file
// or folder of ours, however the path is spelt ("dir/", "dir/.", "dir//").
// With TLastLink::Keep a link at the last name is checked (with the chain
// it starts) but not followed, for an output that takes its place; a path
// ending in "/" follows it anyway.
// The walk stops at a name that does not exist yet (so a dangling link
// names the file it would create) and at anything that cannot be looked
// up, keeping the rest as written; after 40 links the rest is kept too,
// and looking it up fails with ELOOP.
enum class TLastLink { Follow, Keep };
std::string ResolveLinks(const std::string& Path, TLastLink Last);

// ResolveLinks(Path, TLastLink::Follow): a save replaces the file a link
// leads to and keeps the link.
std::string FollowLinks(const std::string& Path);

// What the symbolic link Path holds, as written (readlink); "" when Path is
// no link or cannot be read.
std::string LinkTarget(const std::string& Path);

// Creates Path and its missing parents with Mode (less the umask), like
// mkdir -p; true when Path is a folder afterwards.
bool MakeDirectories(const std::string& Path, mode_t Mode);

// Reads a whole regular file of at most MaxBytes into Bytes; false when it
// cannot be opened (a named pipe is never waited for), read, or is larger,
// with errno saying why: the system's error, EISDIR for a folder, 0 for
// another file that is not a regular one, EFBIG for one too large.
bool ReadFileLimited(const std::string& Path, size_t MaxBytes, std::string& Bytes);

// One state of a file on disk: which file it is (device and inode) and what
// it held when it was looked at (size, and the time of its last change to
// the nanosecond). Two states compare equal when nothing tells them apart;
// a missing file has one state of its own.
struct TFileIdentity {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
};
bool operator==(const TFileIdentity& A, const TFileIdentity& B);
bool operator!=(const TFileIdentity& A, const TFileIdentity& B);

// The state of the file Path names, following symbolic links; one that
// does not exist (or cannot be looked up) has Exists false.
TFileIdentity FileIdentityOf(const std::string& Path);

// A regular file directly in a folder and which file it is (names linked
// to one file share Device and Inode).
struct TFolderFile {
  std::string Name;
  TFileIdentity Id;
};

// The regular files (links followed) directly in Folder, sorted by name,
// and in Skipped, sorted, the names of every other entry but folders (a
// FIFO, a device, a link to one, a link that leads nowhere). stat alone
// looks at each, so nothing is opened. False with errno when Folder
// cannot be read as a folder.
bool RegularFilesIn(const std::string& Folder, std::vector<TFolderFile>& Files, std::vector<std::string>& Skipped);

// Replaces the file FileName (or, for a symbolic link, the file the link
// leads to) with the bytes Produce writes into the stream it is given, and
// returns the state of the file as written.
//
// Where the file can be replaced whole without losing anything of it (its
// folder is writable, it has one name, and the new file can carry its owner,
// group, permission bits and extended attributes, ACLs included), the bytes
// go into a new unnamed file in the same folder (a named one where the file
// system has no unnamed files), are flushed to disk, and that file is then
// renamed over the name: readers see the old file or the new one, never a
// part. A new file gets 0666 less the umask.
//
// Otherwise (a read-only folder, a hard-linked file, a file of another owner
// or group) the file is rewritten in place, so that it stays the same file
// for all its names and keeps its owner: a private copy of the old bytes goes
// into StateFolder() first, then the file is written from its start, cut to
// the new length and flushed, and the copy is removed after that success.
// When the state folder is not the user's own private one (another user's,
// as after sudo), the copy goes into RuntimeFolder(), else into a fresh
// private folder in TemporaryFolder() removed with it: the save still
// happens. A save interrupted on the way leaves the copy, which
// UnfinishedSaveCopies then finds (in a temporary folder: only by the
// error's naming it). After every successful save the copies left by earlier
// unfinished saves of the same file are removed.
//
// The existing file must be a writable regular file that no other stream has
// locked; it stays locked until the end. When anything fails before the file
// is touched, it is left as it was, nothing is left behind, and the error
// leaves: EFCreateError (with FileName as given, or the safety copy's name
// when that cannot be made) when the file cannot be created or replaced,
// EWriteError when writing or flushing the new file fails, or whatever
// Produce raised. A write in place that fails part way raises
// ESaveCopyKeptError naming the safety copy, which is then kept.
//
// With TDurability::Cache the whole-file replacement skips the two flushes
// (the new file, then its folder after the rename): readers still see the
// old file or the new one, never a part, but a crash of the system may lose
// the new file. For outputs that are made again when lost (a thumbnail,
// which the desktop reads back at once), where the flushes would cost more
// than everything else. A write in place always flushes.
enum class TDurability { Flushed, Cache };
TFileIdentity ReplaceFileAtomically(const std::string& FileName, const std::function<void(TStream&)>& Produce,
                                    TDurability Durability = TDurability::Flushed);

// A copy of a file's old bytes that a write in place left behind because it
// did not finish (the program was killed, or the write failed part way).
struct TSaveCopy {
  std::string Path;  // in StateFolder() or RuntimeFolder()
  timespec Made{};   // when the copy was made
};

// The copies that unfinished saves left of the file Path names, newest
// first. A copy belongs to the file of its device and inode when that file
// is opened under the absolute path it was saved under, or, for a file of
// several names, under any of them: a file that merely took over the inode
// number of a deleted one is not offered its copies. Only folders that are
// the user's own and private are looked in.
std::vector<TSaveCopy> UnfinishedSaveCopies(const std::string& Path);

// Puts the bytes of Copy back into the file FileName, saving them as
// ReplaceFileAtomically does (which then removes the copy and the older
// ones); the state of the file as written. The errors of
// ReplaceFileAtomically, or EFOpenError naming the copy when it cannot be
// read.
TFileIdentity RestoreSaveCopy(const TSaveCopy& Copy, const std::string& FileName);

// Replaces Path by Bytes as ReplaceFileAtomically does, creating its folder
// and the missing parents (mode 0700, as the XDG Base Directory
// rules give). False on any failure, with Path as it was.
bool SaveWholeFile(const std::string& Path, const std::string& Bytes);

}  // namespace tandor
