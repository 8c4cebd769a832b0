// Writes the seed corpora of the install.inf and index.theme fuzzers:
// make_theme_seeds INF_DIR INDEX_DIR. The install.inf seeds include files
// whose %key% strings would expand far past the field cap, up to the 1 MiB
// a theme's text file may have.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/cursor_names.h"
#include "document/formats/index_theme.h"
#include "document/formats/install_inf.h"
#include "document/reading.h"

using namespace tandor;

namespace {

// Fills two directories: one with install.inf texts, some from WriteInstallInf and some by hand,
// the other with index.theme texts. The hand-written inf seeds centre on %key% references, and
// three of them make a small or capped file stand for a far larger expansion. Both directories are
// created before any seed is written, which this function relies on, as it only opens files.
void WriteSeed(const std::string& Folder, const std::string& Name, const std::string& Bytes) {
  std::ofstream out(Folder + "/" + Name, std::ios::binary);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + Folder + "/" + Name);
}

// Appends whole copies only, so the result may fall short of Bytes but never passes it: three-byte
// "%K%" with 10 gives 9 bytes. Part must not be empty, or the length would never grow and the loop
// would not end.
std::string Repeated(const std::string& Part, size_t Bytes) {
  std::string out;
  while (out.size() + Part.size() <= Bytes) out += Part;
  return out;
}

// Writes the little-endian byte order mark, then each character followed by a zero byte, so "A"
// becomes 41 00. That is right only for ASCII input; a multi-byte UTF-8 letter would come out as
// several wrong characters.
std::string Utf16(const std::string& Ascii) {
  std::string out = "\xFF\xFE";
  for (const char c : Ascii) out += std::string{c, '\0'};
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_theme_seeds INF_DIR INDEX_DIR\n");
    return 2;
  }
  try {
    const std::string infDir = argv[1];
    const std::string indexDir = argv[2];
    std::filesystem::create_directories(infDir);
    std::filesystem::create_directories(indexDir);

    TScheme scheme{"Ocean Blue", std::vector<std::string>(Roles().size()), "breeze_cursors,Adwaita"};
    scheme.Files[0] = "Arrow.cur";
    scheme.Files[3] = "Wait.ani";
    const std::vector<uint8_t> written = WriteInstallInf(scheme);
    WriteSeed(infDir, "written.inf", std::string(written.begin(), written.end()));
    // Only the name changes, to one with letters outside ASCII (é is C3 A9 in UTF-8), so this seed
    // and the one before differ by the name alone.
    scheme.Name = "Bleu \xC3\xA9t\xC3\xA9";
    const std::vector<uint8_t> utf16 = WriteInstallInf(scheme);
    WriteSeed(infDir, "written-utf16.inf", std::string(utf16.begin(), utf16.end()));
    // CUR_DIR itself refers to %name%, so expanding the first line takes two levels, and the
    // strings are defined after their use. The Wait entry runs over two lines through its final
    // backslash.
    const std::string perRole =
        "[Wreg]\nHKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,\"%10%\\%CUR_DIR%\\%pointer%\"\n"
        "HKCU,\"Control Panel\\Cursors\",Wait,0x00020000,\\\n\"busy.ani\"\n"
        "[Strings]\nCUR_DIR=\"Cursors\\%name%\"\nname=\"PRN.x\"\npointer=\"arrow.cur\"\n";
    WriteSeed(infDir, "per-role.inf", perRole);
    WriteSeed(infDir, "per-role-utf16.inf", Utf16(perRole));

    // A long value repeated in one field, in many fields, and values that
    // repeat each other: each as large as a theme's text file may be.
    const std::string limit(static_cast<size_t>(MaxTextFileBytes), '\0');
    const std::string strings = "[Strings]\r\nK=\"" + std::string(60000, 'A') + "\"\r\n";
    const std::string schemes = "HKCU,\"Control Panel\\Cursors\\Schemes\",\"x\",,";
    // The 4 leaves room for two quotes and the line end, so the file stays within the limit. With
    // 1 MiB that is about 329,500 references to a value of 60,000 letters, close to 20 GB if fully
    // expanded.
    WriteSeed(
        infDir, "one-field.inf",
        strings + schemes + "\"" + Repeated("%K%", limit.size() - strings.size() - schemes.size() - 4) + "\"\r\n");
    // Here each reference is a field of its own, and just the two bytes of the line end are set
    // aside.
    WriteSeed(infDir, "many-fields.inf",
              strings + schemes + Repeated(",%K%", limit.size() - strings.size() - schemes.size() - 2) + "\r\n");
    // Each string holds the other four times, so expansion never finishes by itself and the
    // references grow fourfold each round: 4, 16, 64.
    WriteSeed(infDir, "nested.inf",
              "[Strings]\na=\"%b%%b%%b%%b%\"\nb=\"%a%%a%%a%%a%\"\n" + schemes + "\"%a%\",,\"%a%\"\n");

    // The second text uses escapes and CRLF line ends; the third has control bytes, a byte that is
    // not valid UTF-8, a foreign group first and Name given twice.
    const std::string indexes[] = {
        WriteIndexTheme({"Sea", "Windows cursor scheme Sea, converted by xcurconv", "Adwaita"}),
        "[Icon Theme]\r\nName=Sea\\sBlue\r\nComment=tab\\there \\\\ \xC3\xA9\r\nInherits=DMZ-White;hicolor\r\n",
        "[Other]\nName=x\n[Icon Theme]\nName=a\x01\x7f\xC2\x9b\xFF\nInherits = a , b\nName=second\n",
    };
    // Files are named by position, index-0 to index-2, so reordering the array renames the seeds.
    for (size_t i = 0; i < std::size(indexes); ++i) WriteSeed(indexDir, "index-" + std::to_string(i), indexes[i]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_theme_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
