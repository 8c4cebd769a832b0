// The user's folders: absolute variables taken, relative ones ignored, the
// home folder's defaults.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/user_folders.h"

namespace tandor {
namespace {

// Sets the variables for one test and restores them afterwards.
class UserFolders : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The value is copied because a later setenv may invalidate the pointer from getenv. nullopt
      // records an unset variable, which is not the same as an empty one.
      FSaved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  // Runs after a failed assertion too. Variables that were unset are removed again rather than
  // left empty.
  void TearDown() override {
    for (const auto& [name, value] : FSaved) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }
  // Takes the expected home folder straight from the password database; empty when the user has no
  // entry there.
  static std::string PasswordHome() {
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
  }

private:
  // A test here may change only the variables in this list: any other would keep the test's value
  // for later tests in the same process.
  static constexpr const char* kNames[] = {"HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"};
  std::vector<std::pair<const char*, std::optional<std::string>>> FSaved;
};

TEST_F(UserFolders, AbsoluteVariablesAreTakenAsTheyAre) {
  ::setenv("HOME", "/home/someone", 1);
  ::setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
  ::setenv("XDG_STATE_HOME", "/elsewhere/state", 1);
  ::setenv("TMPDIR", "/scratch", 1);
  EXPECT_EQ(HomeFolder(), "/home/someone");
  EXPECT_EQ(UserFolder("XDG_CONFIG_HOME", ".config"), "/elsewhere/config");
  // StateFolder adds its own tandor level even below an absolute variable, while UserFolder
  // returns the variable as given.
  EXPECT_EQ(StateFolder(), "/elsewhere/state/tandor");
  EXPECT_EQ(TemporaryFolder(), "/scratch");
}

TEST_F(UserFolders, UnsetOrRelativeVariablesFallBackToTheDefaults) {
  ::setenv("HOME", "/home/someone", 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("XDG_STATE_HOME", "relative/state", 1);
  ::setenv("TMPDIR", "relative", 1);
  EXPECT_EQ(UserFolder("XDG_CONFIG_HOME", ".config"), "/home/someone/.config");
  EXPECT_EQ(StateFolder(), "/home/someone/.local/state/tandor");
  EXPECT_EQ(TemporaryFolder(), "/tmp");
  ::setenv("HOME", "/", 1);
  // With the root as home, joining the parts must not give a double slash.
  EXPECT_EQ(StateFolder(), "/.local/state/tandor");
}

// Unset, empty and relative values all give the default (the XDG rules).
TEST_F(UserFolders, DataHomeIsTheVariableWhenAbsolute) {
  ::setenv("HOME", "/home/someone", 1);
  // nullptr stands for an unset variable, as opposed to the empty string, which is set but holds
  // nothing.
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "/home/someone/.local/share"},
      {"", "/home/someone/.local/share"},
      {"share", "/home/someone/.local/share"},
      {"/data/share", "/data/share"},
  };
  for (const auto& [value, expected] : cases) {
    if (value == nullptr)
      ::unsetenv("XDG_DATA_HOME");
    else
      ::setenv("XDG_DATA_HOME", value, 1);
    EXPECT_EQ(DataHomeFolder(), expected) << (value == nullptr ? "(unset)" : value);
  }
}

TEST_F(UserFolders, RelativeOrMissingHomeFallsBackToThePasswordEntry) {
  for (const bool set : {true, false}) {
    if (set) {
      ::setenv("HOME", "not/absolute", 1);
    } else {
      ::unsetenv("HOME");
    }
    // The answer depends on the account running the test, so it is compared with the database and
    // not with a fixed path.
    EXPECT_EQ(HomeFolder(), PasswordHome());
  }
}

}  // namespace
}  // namespace tandor
