/*
 * Takes an exclusive flock without waiting, throws when that fails, and keeps the lock until
 * destruction closes the descriptor.
 */
#include "converter_test.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace bmpico {

THeldLock::THeldLock(const std::filesystem::path& Path) : FHandle(open(Path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (FHandle < 0 || flock(FHandle, LOCK_EX | LOCK_NB) != 0) throw std::runtime_error("cannot lock " + Path.string());
}

THeldLock::~THeldLock() { close(FHandle); }

}  // namespace bmpico
