// Where a user's files go: the home folder, the XDG base folders
// (the XDG Base Directory rules) and the temporary folder. The one
// look-up for the editor, the registry store, the desktop association, the
// preview file and the save's safety copies.
#pragma once

#include <string>

namespace tandor {

// $HOME when it is an absolute path, else the home folder of the password
// entry; empty when neither gives one.
std::string HomeFolder();

// An XDG base folder: the variable when it holds an absolute path (a
// relative one is ignored, as the XDG rules say), else UnderHome below
// the home folder; empty when there is no home folder.
// Example: UserFolder("XDG_CONFIG_HOME", ".config").
std::string UserFolder(const char* Variable, const char* UnderHome);

// The user's data folder: $XDG_DATA_HOME (default ~/.local/share); empty
// when there is no home folder.
std::string DataHomeFolder();

// The program's own folder for state kept between runs:
// $XDG_STATE_HOME/tandor (default ~/.local/state/tandor); empty when there is
// no home folder.
std::string StateFolder();

// The program's folder in the user's runtime folder: $XDG_RUNTIME_DIR/tandor
// when the variable holds an absolute path, else empty.
std::string RuntimeFolder();

// The folder for temporary files: $TMPDIR when it is an absolute path,
// else /tmp.
std::string TemporaryFolder();

}  // namespace tandor
