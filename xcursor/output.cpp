#include "xcursor/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "document/file_io.h"
#include "document/streams.h"
#include "xcursor/errors.h"

namespace tandor::xcur {

namespace {

std::string Reason() { return std::strerror(errno); }

void RefuseExisting(const std::string& Path, bool Replace) {
  if (!Replace && Exists(Path)) throw EInputRefused(Path + " exists (-f replaces it)");
}

}  // namespace

bool IsFolder(const std::string& Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& Path) {
  struct stat st;
  return ::lstat(Path.c_str(), &st) == 0;
}

void WriteOutputFile(const std::string& Path, const std::vector<uint8_t>& Bytes, bool Replace,
                     const std::string& Input) {
  struct stat in;
  struct stat out;
  if (!Input.empty() && ::stat(Input.c_str(), &in) == 0 && ::stat(Path.c_str(), &out) == 0 && in.st_dev == out.st_dev &&
      in.st_ino == out.st_ino)
    throw EInputRefused("the output " + Path + " is the input itself");
  RefuseExisting(Path, Replace);
  try {
    ReplaceFileAtomically(Path, [&](TStream& Stream) { Stream.WriteBuffer(Bytes.data(), Bytes.size()); });
  } catch (const Exception& e) {
    throw EInputRefused(std::string("cannot write ") + Path + ": " + e.what());
  }
}

void WriteRelativeLink(const std::string& Folder, const std::string& Name, const std::string& Target, bool Replace) {
  const std::string path = Folder + "/" + Name;
  RefuseExisting(path, Replace);
  std::random_device seed;
  const std::string temporary = Folder + "/." + Name + "." + std::to_string(seed()) + ".tmp";
  if (::symlink(Target.c_str(), temporary.c_str()) != 0)
    throw EInputRefused("cannot make the link " + path + ": " + Reason());
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = Reason();
    ::unlink(temporary.c_str());
    throw EInputRefused("cannot make the link " + path + ": " + reason);
  }
}

void MakeFolders(const std::string& Path) {
  for (size_t slash = Path.find('/', 1);; slash = Path.find('/', slash + 1)) {
    const std::string part = Path.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
      throw EInputRefused("cannot make the folder " + part + ": " + Reason());
    if (slash == std::string::npos) break;
  }
  if (!IsFolder(Path)) throw EInputRefused(Path + " is not a folder");
}

}  // namespace tandor::xcur
