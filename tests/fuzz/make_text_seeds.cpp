// Writes the seed corpora of the registry, mimeapps.list and save copy name
// fuzzers: make_text_seeds REGISTRY_DIR MIME_APPS_DIR COPY_NAME_DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/save_copy_name.h"
#include "editor/mime_apps.h"
#include "platform/registry_text.h"

using namespace tandor;

namespace {

// Makes three corpora in one run, one per directory argument, mixing output of the program's own
// writers with hand-written texts that vary line endings of values, repeats and groups. Every seed
// goes through this function, which creates its folder first, so main needs no setup and the seeds
// can be written in any order. A failed stream throws, which main turns into exit code 1.
void Write(const std::string& Folder, const std::string& Name, const std::string& Bytes) {
  std::filesystem::create_directories(Folder);
  std::ofstream out(Folder + "/" + Name, std::ios::binary);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + Folder + "/" + Name);
}

// The keys the editor's file association writes, a value of each type.
std::string RegistrySeed() {
  TRegistryTree tree;
  bool created = false;
  // The explicit length keeps the terminating NUL as part of the data: 7 letters and a NUL make 8.
  // Without it the string would stop before the NUL.
  tree.Create({".cur"}, created).Values[""] = TRegValue{"", REG_SZ, std::string("curfile\0", 8)};
  TRegKey& icon = tree.Create({"curfile", "DefaultIcon"}, created);
  icon.Values[""] = TRegValue{"", REG_SZ, std::string("%1\0", 3)};
  // The map key is lower case while the value keeps its own spelling. The four bytes are
  // little-endian, so the number is 0x2a = 42.
  icon.Values["count"] = TRegValue{"Count", REG_DWORD, std::string("\x2a\0\0\0", 4)};
  icon.Values["bytes"] = TRegValue{"Bytes", REG_BINARY, std::string("\x01\xff", 2)};
  icon.Values["quoted"] = TRegValue{"quoted", REG_SZ, std::string("a \"b\" \\ c\0", 11)};
  // Two strings, each ended by a NUL, and one more NUL closing the list: 5 bytes in all.
  icon.Values["multi"] = TRegValue{"multi", 7, std::string("a\0b\0\0", 5)};
  return FormatRegistryText(tree);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_text_seeds REGISTRY_DIR MIME_APPS_DIR COPY_NAME_DIR\n");
    return 2;
  }
  try {
    Write(argv[1], "association", RegistrySeed());
    // The backslash at the line's end continues the hex list, so its third byte stands on the next
    // line.
    Write(argv[1], "continued", "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\x]\n\"b\"=hex:01,02,\\\n  03\n; note\n");
    Write(argv[2], "empty", "");
    Write(argv[2], "other-groups",
          "[Added Associations]\nimage/png=viewer.desktop;\n\n[Default Applications]\ntext/plain=edit.desktop;\n");
    // The same type appears twice, once with spaces around the equals sign and no final semicolon,
    // once the other way round.
    Write(argv[2], "repeated",
          "[Default Applications]\nimage/x-win-bitmap = a.desktop;b.desktop\n"
          "image/x-win-bitmap=c.desktop;\n\n[Removed Associations]\n");
    Write(argv[2], "ours", MimeAppsWithDefault(""));
    const TSaveCopyKey key{0x803, 0x1a2b3c, 0xfedcba9876543210ull};
    Write(argv[3], "copy", SaveCopyName("cat.cur", key, "Ab3dE6gH", SaveCopySuffix));
    Write(argv[3], "part", SaveCopyName("my.file.ani", key, "zz99yy88", SaveCopyPartSuffix));
    // The name follows 24 raw bytes, all zero but those at offsets 0 and 8, so the seed is 24 + 8
    // = 32 bytes long.
    std::string keyed(24, '\0');
    keyed[0] = 3;
    keyed[8] = 7;
    Write(argv[3], "written", keyed + "name.cur");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_text_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
