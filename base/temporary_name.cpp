/*
 * Makes random names, creates files under them, and clears away leftovers recognised by the same
 * pattern. TemporaryNameBeside and IsTemporaryName share the length of the random part and the
 * suffix, and have to agree on the alphabet too. Clean-up works through descriptors of open
 * folders, so it stays with the folder it opened even if the path is renamed meanwhile.
 */
#include "temporary_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "file_handle.h"
#include "path_names.h"

namespace tandor {

namespace {

constexpr size_t kRandomLetters = 8;
constexpr const char* kTemporarySuffix = ".tmp";

}  // namespace

std::string RandomSuffix() {
  // IsTemporaryName accepts exactly these characters; with others added only here, it would no
  // longer recognise some of the names made.
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // One generator per thread: threads never share its state.
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string suffix;
  // The array's size counts its terminating zero, so one is taken off: the index runs from 0 to
  // 35.
  for (size_t i = 0; i < kRandomLetters; ++i) suffix += kDigits[random() % (sizeof kDigits - 1)];
  return suffix;
}

std::string TemporaryPrefixBeside(const std::string& Path) {
  return DirectoryOf(Path) + "/." + BaseNameOf(Path).substr(0, TemporaryNameStemBytes) + ".";
}

std::string TemporaryNameBeside(const std::string& Path) {
  return TemporaryPrefixBeside(Path) + RandomSuffix() + kTemporarySuffix;
}

namespace {

// The names in the open folder Folder; none when it cannot be listed.
std::vector<std::string> EntriesOf(int Folder) {
  // All names are gathered before the caller removes anything, so that deletions cannot disturb a
  // listing in progress.
  std::vector<std::string> names;
  FolderEntryNames(Folder, names);
  return names;
}

bool Older(const timespec& A, const timespec& B) {
  return A.tv_sec != B.tv_sec ? A.tv_sec < B.tv_sec : A.tv_nsec < B.tv_nsec;
}

}  // namespace

bool IsTemporaryName(const std::string& Name) {
  const size_t suffix = std::strlen(kTemporarySuffix);
  // "." + at least one byte of the name + "." + the random part + ".tmp"
  if (Name.size() < 3 + kRandomLetters + suffix || Name[0] != '.' ||
      Name.compare(Name.size() - suffix, suffix, kTemporarySuffix) != 0)
    return false;
  // For ".a.abcd1234.tmp", 15 bytes long, this is 15 - 4 - 8 = 3, and the dot that ends the stem
  // is at 2.
  const size_t random = Name.size() - suffix - kRandomLetters;
  if (Name[random - 1] != '.') return false;
  for (size_t i = random; i < random + kRandomLetters; ++i) {
    const char c = Name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

bool RemoveFolderTree(int Parent, const std::string& Name) {
  const TFileHandle folder(::openat(Parent, Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  // Checked on the folder opened: one put in its place meanwhile by another
  // user is left alone.
  struct stat own;
  if (!folder.Valid() || ::fstat(folder.Get(), &own) != 0 || own.st_uid != ::geteuid()) return false;
  for (const std::string& entry : EntriesOf(folder.Get())) {
    struct stat st;
    if (::fstatat(folder.Get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode))
      RemoveFolderTree(folder.Get(), entry);
    else
      ::unlinkat(folder.Get(), entry.c_str(), 0);
  }
  // A folder that still holds an entry cannot be removed, so failures ignored in the loop show up
  // here as false.
  return ::unlinkat(Parent, Name.c_str(), AT_REMOVEDIR) == 0;
}

void RemoveStaleTemporaries(const std::string& Folder, const timespec& Before) {
  const TFileHandle folder(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY));
  if (!folder.Valid()) return;
  for (const std::string& name : EntriesOf(folder.Get())) {
    struct stat st;
    // The name is tested first, which spares a system call for unrelated entries. An entry changed
    // exactly at Before stays.
    if (!IsTemporaryName(name) || ::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        st.st_uid != ::geteuid() || !Older(st.st_mtim, Before))
      continue;
    if (S_ISDIR(st.st_mode))
      RemoveFolderTree(folder.Get(), name);
    else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
      ::unlinkat(folder.Get(), name.c_str(), 0);
  }
}

TFileHandle CreateUniqueFile(const std::string& Prefix, const std::string& Suffix, mode_t Mode, std::string& Name) {
  for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
    Name = Prefix + RandomSuffix() + Suffix;
    TFileHandle file(::open(Name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, Mode));
    // Only a name already taken is worth another try; any other error ends the loop at once.
    if (file.Valid() || errno != EEXIST) return file;
  }
  return TFileHandle();
}

}  // namespace tandor
