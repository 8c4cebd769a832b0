/*
 * Works out folder paths from environment variables, with fallbacks where there are any. A
 * variable that is unset, empty or relative counts as absent. The functions only build strings:
 * they neither create a folder nor check that it exists.
 */
#include "user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tandor {

namespace {

bool IsAbsolute(const char* Path) { return Path != nullptr && Path[0] == '/'; }

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  // The entry belongs to the C library and a later look-up may overwrite it, so the path is
  // returned as a copy.
  const passwd* user = ::getpwuid(::getuid());
  if (user != nullptr && IsAbsolute(user->pw_dir)) return user->pw_dir;
  return std::string();
}

std::string UserFolder(const char* Variable, const char* UnderHome) {
  const char* value = std::getenv(Variable);
  if (IsAbsolute(value)) return value;
  const std::string home = HomeFolder();
  if (home.empty()) return home;
  // A home of "/" gives "/.config", not "//.config".
  return (home == "/" ? home : home + "/") + UnderHome;
}

std::string DataHomeFolder() { return UserFolder("XDG_DATA_HOME", ".local/share"); }

std::string StateFolder() {
  const std::string state = UserFolder("XDG_STATE_HOME", ".local/state");
  return state.empty() ? state : state + "/tandor";
}

std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return IsAbsolute(runtime) ? std::string(runtime) + "/tandor" : std::string();
}

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  if (IsAbsolute(folder)) return folder;
  return "/tmp";
}

}  // namespace tandor
