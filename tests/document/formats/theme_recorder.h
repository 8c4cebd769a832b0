// A program's side of the theme readers and writers for their tests: the
// report kept as lines, and outputs written straight to disk, each cursor
// "converted" by copying its file (or refused when its file holds
// "refuse").
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "document/cursor_names.h"
#include "document/reading.h"
#include "document/theme.h"

namespace tandor::testing {

class TThemeRecorder : public IThemeReport, public IThemeOutput {
public:
  std::vector<std::string> Lines;    // "note FILE: TEXT", "refused FILE: REASON"
  std::vector<std::string> Written;  // the paths of files and links, in order

  void Note(const std::string& File, const std::string& Text) override {
    Lines.push_back("note " + File + ": " + Text);
  }
  void Refused(const std::string& File, const std::string& Reason) override {
    Lines.push_back("refused " + File + ": " + Reason);
  }
  void Progress(const std::string&) override {}

  TEncodedCursor Encode(const TThemeCursor& Cursor, TCursorFamily Family) override {
    std::ifstream in(Cursor.Source, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (std::string(bytes.begin(), bytes.end()) == "refuse") throw EInputRefused("does not convert");
    return TEncodedCursor{bytes, Family == TCursorFamily::Windows ? ".cur" : ""};
  }
  void CheckFolder(const std::string&) override {}
  void MakeFolder(const std::string& Folder) override { MakeDirectories(Folder, 0755); }
  void AddFile(const std::string& Path, const std::vector<uint8_t>& Bytes, const std::string&) override {
    std::ofstream(Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    Written.push_back(Path);
  }
  void AddLink(const std::string& Folder, const std::string& Name, const std::string& Target,
               const std::string&) override {
    ::symlink(Target.c_str(), (Folder + "/" + Name).c_str());
    Written.push_back(Folder + "/" + Name);
  }
};

// Indexes into Roles() of the roles the tests name.
inline const int ArrowRole = RoleByRegistryName("Arrow");
inline const int HelpRole = RoleByRegistryName("Help");
inline const int WaitRole = RoleByRegistryName("Wait");

// A small file holding Text.
inline void WriteText(const std::string& Path, const std::string& Text) { std::ofstream(Path) << Text; }

}  // namespace tandor::testing
