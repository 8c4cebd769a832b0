/*
 * Checks the reading and writing of install.inf and uninstall.inf, along with the role table and
 * the name cleaning they rest on. Most reading tests build INF text in memory, turn it into bytes
 * and compare the resulting TScheme, whose Files are indexed by role, an empty string meaning that
 * the role has no file. Writing tests go the other way and often read the result back, so a change
 * to one side has to be matched on the other. Tables of cases cover oversized fields and scheme
 * names that Windows or the INF syntax cannot hold.
 */
#include "document/formats/install_inf.h"

#include <gtest/gtest.h>

#include <random>

#include "document/reading.h"

#include "document/cursor_names.h"

namespace tandor {
namespace {

using Bytes = std::vector<uint8_t>;

// Gives UTF-16 with the low byte first, after the mark FF FE: 'A' becomes 41 00. Adding a zero
// byte is right only for ASCII, so non-ASCII text must not be passed here.
Bytes Utf16WithMark(const std::string& Ascii) {
  Bytes out{0xFF, 0xFE};
  for (char c : Ascii) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
  }
  return out;
}

Bytes Text(const std::string& T) { return Bytes(T.begin(), T.end()); }

// A typical pack: [Strings] keys in mixed case, 'hand' for the pen.
const std::string TypicalInf =
    "[Version]\r\nsignature=\"$CHICAGO$\"\r\n\r\n"
    "[DefaultInstall]\r\nCopyFiles = Scheme.Cur\r\nAddReg = Scheme.Reg\r\n\r\n"
    "[DestinationDirs]\r\nScheme.Cur = 10,\"%CUR_DIR%\"\r\n\r\n"
    "[Scheme.Reg]\r\n"
    "HKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,\"%10%\\%CUR_DIR%\\%pointer%,%10%\\%CUR_DIR%\\%help%,"
    "%10%\\%CUR_DIR%\\%work%,%10%\\%CUR_DIR%\\%busy%,%10%\\%CUR_DIR%\\%cross%,%10%\\%CUR_DIR%\\%text%,"
    "%10%\\%CUR_DIR%\\%Hand%,%10%\\%CUR_DIR%\\%unavailable%,%10%\\%CUR_DIR%\\%vert%,%10%\\%CUR_DIR%\\%horz%,"
    "%10%\\%CUR_DIR%\\%dgn1%,%10%\\%CUR_DIR%\\%dgn2%,%10%\\%CUR_DIR%\\%move%,%10%\\%CUR_DIR%\\%alternate%,"
    "%10%\\%CUR_DIR%\\%link%\"  ; fifteen roles, no pin or person\r\n\r\n"
    "[Strings]\r\nCUR_DIR = \"Cursors\\%SCHEME_NAME%\"\r\nSCHEME_NAME = \"Ocean Blue\"\r\n"
    "Pointer = \"Normal.cur\"\r\nhelp = \"Help.cur\"\r\nwork = \"Working.ani\"\r\nbusy = \"Busy.ani\"\r\n"
    "cross = \"Precision.cur\"\r\ntext = \"Text.cur\"\r\nhand = \"Handwriting.cur\"\r\nunavailable = \"No.cur\"\r\n"
    "vert = \"Vert.cur\"\r\nhorz = \"Horz.cur\"\r\ndgn1 = \"Dgn1.cur\"\r\ndgn2 = \"Dgn2.cur\"\r\nmove = "
    "\"Move.cur\"\r\n"
    "alternate = \"Up.cur\"\r\nlink = \"Link.cur\"\r\n";

TEST(InstallInf, Utf16SchemeWithTheHandTrap) {
  // The scheme value refers to %pointer% and %Hand% while [Strings] defines Pointer and hand, so
  // keys must match whatever their case. CUR_DIR itself contains %SCHEME_NAME%, so expansion has
  // to go through nested strings, and only the part of each path after the last backslash is kept.
  const TScheme scheme = ReadInstallInf(Utf16WithMark(TypicalInf));
  EXPECT_EQ(scheme.Name, "Ocean Blue");
  ASSERT_EQ(scheme.Files.size(), 17u);
  EXPECT_EQ(scheme.Files[0], "Normal.cur");
  EXPECT_EQ(scheme.Files[3], "Busy.ani");
  // The position in the list decides the role, not the key's name: %Hand% is the seventh entry,
  // index 6, which is NWPen, while the registry's Hand is index 14 and is filled by %link%.
  EXPECT_EQ(Roles()[6].RegistryName, "NWPen");
  EXPECT_EQ(scheme.Files[6], "Handwriting.cur");  // 'hand' is the pen
  EXPECT_EQ(Roles()[14].RegistryName, "Hand");
  EXPECT_EQ(scheme.Files[14], "Link.cur");
  // The fifteen entries fill indexes 0 to 14. The last two roles stay empty, yet Files still has
  // all 17 slots, so it can be indexed by role without a size check.
  EXPECT_EQ(scheme.Files[15], "");
  EXPECT_EQ(scheme.Files[16], "");
}

TEST(InstallInf, EightBitTextReadsAlike) {
  const TScheme scheme = ReadInstallInf(Text(TypicalInf));
  EXPECT_EQ(scheme.Files[13], "Up.cur");
}

TEST(InstallInf, OneLinePerRoleVariant) {
  // In this form the registry value's name picks the role, again whatever its case: wait fills
  // index 3. The line for Unknown matches no role and is passed over without an error.
  const TScheme scheme =
      ReadInstallInf(Text("[Wreg]\nHKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,\"%10%\\%CUR_DIR%\\%pointer%\"\n"
                          "HKCU,\"Control Panel\\Cursors\",wait,0x00020000,\"%10%\\%CUR_DIR%\\busy.ani\"\n"
                          "HKCU,\"Control Panel\\Cursors\",Unknown,0x00020000,\"x.cur\"\n"
                          "[Strings]\nCUR_DIR=\"Cursors\\Mine\"\npointer=\"arrow.cur\"\n"));
  EXPECT_EQ(scheme.Files[0], "arrow.cur");
  EXPECT_EQ(scheme.Files[3], "busy.ani");
  // Two of the 17 roles were named, which leaves 15 empty; a file from the Unknown line would
  // lower this count.
  EXPECT_EQ(std::count(scheme.Files.begin(), scheme.Files.end(), ""), 15);
}

TEST(InstallInf, EmptySlotsLeaveRolesUnset) {
  // An empty place between commas still uses up its index, so c.cur lands at 2, not 1. The line
  // also shows that a scheme is found without any section header before it.
  const TScheme scheme =
      ReadInstallInf(Text("HKCU,\"Control Panel\\Cursors\\Schemes\",\"S\",,\"a.cur,,c:\\x\\c.cur,,\"\n"));
  EXPECT_EQ(scheme.Files[0], "a.cur");
  EXPECT_EQ(scheme.Files[1], "");
  EXPECT_EQ(scheme.Files[2], "c.cur");
  EXPECT_EQ(scheme.Files[3], "");
}

TEST(InstallInf, SelfMultiplyingStringsStayBounded) {
  // Each string holds four references to the other, so every round of expansion multiplies them by
  // four and never reaches plain text: ten rounds would give 1,048,576 references. The reader has
  // to give up with EInputRefused.
  EXPECT_THROW(ReadInstallInf(Text("[Strings]\na=\"%b%%b%%b%%b%\"\nb=\"%a%%a%%a%%a%\"\n"
                                   "HKCU,\"Control Panel\\Cursors\\Schemes\",\"%a%\",,\"%a%\"\n")),
               EInputRefused);
}

// Fields that grow past the cap, as read or while expanded: refused naming
// the line, and the expansion stops there (a value repeated many times
// never costs more than the cap).
struct OversizedCase {
  // Message is compared whole, so the line number, the limit and the wording are all fixed by
  // these cases.
  const char* Case;
  std::string Inf;
  std::string Message;
};
std::ostream& operator<<(std::ostream& Out, const OversizedCase& C) { return Out << C.Case; }

class OversizedFieldTest : public ::testing::TestWithParam<OversizedCase> {};

std::string Repeated(const std::string& Part, size_t Count) {
  std::string out;
  for (size_t i = 0; i < Count; ++i) out += Part;
  return out;
}

// Ends after the comma that follows the key path, so a case goes on with the scheme name, an empty
// flags field and the file list.
const std::string SchemesLine = "HKCU,\"Control Panel\\Cursors\\Schemes\",";
const std::string LongValue = "[Strings]\r\nK=\"" + std::string(60000, 'A') + "\"\r\n";

TEST_P(OversizedFieldTest, RefusedNamingTheLine) {
  // The exception is caught by hand because its text is compared. If the input is accepted,
  // ADD_FAILURE reports only the size of the name, which keeps a huge value out of the log.
  try {
    const TScheme scheme = ReadInstallInf(Text(GetParam().Inf));
    ADD_FAILURE() << "read, with a name of " << scheme.Name.size() << " bytes";
  } catch (const EInputRefused& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().Message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OversizedFieldTest,
    ::testing::Values(OversizedCase{"ValueRepeated",
                                    LongValue + "\r\n" + SchemesLine + "\"x\",,\"" + Repeated("%K%", 2000) + "\"\r\n",
                                    "line 4: a field is longer than 65536 bytes once its %key% strings are expanded"},
                      OversizedCase{"NameRepeated", LongValue + SchemesLine + "\"%K%%k%\",,\"a.cur\"\r\n",
                                    "line 3: a field is longer than 65536 bytes once its %key% strings are expanded"},
                      OversizedCase{"AsRead", SchemesLine + "\"x\",,\"" + std::string(70000, 'b') + "\"\n",
                                    "line 1: a field is longer than 65536 bytes"},
                      // A joined line counts from its first line.
                      OversizedCase{"Continued",
                                    LongValue + "X=1 \\\r\n2\r\n" + SchemesLine + "\\\r\n\"x\",,%K%,%K%\r\n",
                                    "line 5: a field is longer than 65536 bytes"},
                      // Each field under the cap, many of them: the file's budget.
                      OversizedCase{"ManyFields", LongValue + SchemesLine + "\"x\",," + Repeated(",%K%", 200) + "\r\n",
                                    "line 3: the %key% strings expand to more than 8388608 bytes in all"}),
    [](const auto& Info) { return std::string(Info.param.Case); });

TEST(InstallInf, FieldsJustUnderTheCapAreRead) {
  // Two halves expand to exactly MaxInfFieldBytes, so the cap itself is still allowed and only a
  // longer field is refused. The name also comes back at full length: reading does not apply the
  // 64-character cut that InfSchemeName makes.
  const TScheme scheme = ReadInstallInf(Text("[Strings]\nK=\"" + std::string(MaxInfFieldBytes / 2, 'n') + "\"\n" +
                                             SchemesLine + "\"%K%%K%\",,\"a.cur\"\n"));
  EXPECT_EQ(scheme.Name.size(), MaxInfFieldBytes);
  EXPECT_EQ(scheme.Files[0], "a.cur");
}

TEST(InstallInf, WrittenFileReadsBack) {
  TScheme scheme;
  scheme.Name = "Round";
  scheme.Files.resize(17);
  scheme.Files[0] = "Arrow.cur";
  scheme.Files[3] = "Wait.ani";
  // The last role is set while those between 3 and 16 are empty. If the writer dropped empty
  // places, Person.cur would be read back under a lower role.
  scheme.Files[16] = "Person.cur";
  const Bytes bytes = WriteInstallInf(scheme);
  EXPECT_NE(bytes[0], 0xFF);  // plain text when all is ASCII
  const TScheme back = ReadInstallInf(bytes);
  EXPECT_EQ(back.Name, "Round");
  EXPECT_EQ(back.Files, scheme.Files);
}

// "Install" on uninstall.inf deletes the files install.inf copied into
// the same folder (DelFiles takes plain names) and the scheme's value
// (DelReg with the value's name), nothing else.
TEST(UninstallInf, RemovesTheSchemesValueAndFiles) {
  TScheme scheme;
  // The comma must vanish from both the folder and the value name, which the expected text shows
  // as Round Blue.
  scheme.Name = "Round, Blue";
  scheme.Files.resize(17);
  scheme.Files[0] = "Arrow.cur";
  scheme.Files[3] = "Wait.ani";
  // Set to show that inherited themes are not written to uninstall.inf: the expected [Strings]
  // section has only the folder and the scheme name.
  scheme.Inherits = "Adwaita";
  const Bytes bytes = WriteUninstallInf(scheme);
  // The whole file is compared, so section order, spacing and CRLF line ends count too. Only the
  // two roles that have a file are listed under [Scheme.Cur].
  const std::string expected =
      "[Version]\r\nsignature=\"$CHICAGO$\"\r\n\r\n"
      "[DefaultInstall]\r\nDelFiles = Scheme.Cur\r\nDelReg   = Scheme.Reg\r\n\r\n"
      "[DestinationDirs]\r\nScheme.Cur = 10,\"%CUR_DIR%\"\r\n\r\n"
      "[Scheme.Reg]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\"\r\n\r\n"
      "[Scheme.Cur]\r\n\"Arrow.cur\"\r\n\"Wait.ani\"\r\n\r\n"
      "[Strings]\r\nCUR_DIR     = \"Cursors\\Round Blue\"\r\nSCHEME_NAME = \"Round Blue\"\r\n";
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  // The folder and value name are install.inf's.
  const Bytes install = WriteInstallInf(scheme);
  const std::string installText(install.begin(), install.end());
  // Both writers must clean the name alike. If they differed, uninstalling would look for a folder
  // and a registry value that installing never made.
  EXPECT_NE(installText.find("CUR_DIR     = \"Cursors\\Round Blue\"\r\nSCHEME_NAME = \"Round Blue\"\r\n"),
            std::string::npos);
}

TEST(UninstallInf, NonAsciiNameIsWrittenAsUtf16) {
  TScheme scheme;
  scheme.Name = "Bleu \xC3\xA9t\xC3\xA9";
  scheme.Files.resize(17);
  scheme.Files[1] = "Help.cur";
  const Bytes bytes = WriteUninstallInf(scheme);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
}

TEST(InstallInf, NonAsciiNameIsWrittenAsUtf16) {
  TScheme scheme;
  // The fish is U+1F41F, beyond 16 bits, so it is written as the surrogate pair D83D DC1F and must
  // be joined again on reading.
  scheme.Name = "Bleu \xC3\xA9t\xC3\xA9 \xF0\x9F\x90\x9F";  // "Bleu été 🐟"
  scheme.Files.resize(17);
  scheme.Files[1] = "Help.cur";
  const Bytes bytes = WriteInstallInf(scheme);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  const TScheme back = ReadInstallInf(bytes);
  EXPECT_EQ(back.Name, scheme.Name);
  EXPECT_EQ(back.Files[1], "Help.cur");
}

TEST(Roles, NamesAreUniqueAcrossRoles) {
  std::vector<std::string> names;
  for (const TRole& role : Roles()) names.insert(names.end(), role.XNames.begin(), role.XNames.end());
  // Sorting puts equal names side by side, which is what adjacent_find needs to see a duplicate.
  // With a name under two roles, a lookup would depend on the order of the table.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  // Stems are checked apart from the X names, so one word may stand in both lists, even under
  // different roles.
  std::vector<std::string> stems;
  for (const TRole& role : Roles()) stems.insert(stems.end(), role.FileStems.begin(), role.FileStems.end());
  std::sort(stems.begin(), stems.end());
  EXPECT_EQ(std::adjacent_find(stems.begin(), stems.end()), stems.end());
}

TEST(Roles, FileNamesWithoutInstallInf) {
  // The folder, the extension and upper or lower case do not count. A name that matches nothing
  // gives -1, so the result must be tested before it is used as an index.
  EXPECT_EQ(RoleByFileName("some/dir/AERO_ARROW.CUR"), 0);
  EXPECT_EQ(RoleByFileName("pointer.cur"), 0);  // a Windows pack's "pointer" is the normal arrow
  EXPECT_EQ(RoleByFileName("hand.cur"), 14);    // as a file name, the link hand
  EXPECT_EQ(RoleByFileName("pen.cur"), 6);
  EXPECT_EQ(RoleByFileName("busy.ani"), 3);
  EXPECT_EQ(RoleByFileName("SizeNESW.cur"), 11);
  EXPECT_EQ(RoleByFileName("sparkle.cur"), -1);
}

// Scheme names an INF string or a Windows folder name cannot hold.
struct HostileName {
  const char* Case;
  std::string Name;
  std::string Written;
};

class HostileNameTest : public ::testing::TestWithParam<HostileName> {};

// Every UTF-16 unit sequence valid: surrogates only in pairs.
bool ValidUtf16(const Bytes& File) {
  // Starts at 2 to step over the byte order mark. The bound needs a whole unit, so a single odd
  // byte at the end is not looked at.
  for (size_t i = 2; i + 1 < File.size(); i += 2) {
    const uint32_t unit = File[i] | uint32_t{File[i + 1]} << 8;
    // A low surrogate seen here has no partner, since the one belonging to a pair is skipped
    // below.
    if (unit >= 0xDC00 && unit < 0xE000) return false;
    if (unit >= 0xD800 && unit < 0xDC00) {
      if (i + 3 >= File.size()) return false;
      const uint32_t low = File[i + 2] | uint32_t{File[i + 3]} << 8;
      if (low < 0xDC00 || low >= 0xE000) return false;
      i += 2;
    }
  }
  return true;
}

TEST_P(HostileNameTest, WrittenSafeAndReadBackTheSame) {
  EXPECT_EQ(InfSchemeName(GetParam().Name), GetParam().Written);
  TScheme scheme{GetParam().Name, std::vector<std::string>(Roles().size())};
  scheme.Files[0] = "Arrow.cur";
  const Bytes file = WriteInstallInf(scheme);
  const TScheme back = ReadInstallInf(file);
  EXPECT_EQ(back.Name, GetParam().Written);
  EXPECT_EQ(back.Files[0], "Arrow.cur");
  // Names that clean to ASCII are written as plain bytes, where reading units of two would mean
  // nothing; hence the test for the mark.
  if (file.size() >= 2 && file[0] == 0xFF && file[1] == 0xFE) EXPECT_TRUE(ValidUtf16(file));
}

// The order of the cleaning steps shows in these results. DeviceAtTheCut is aux and 61 blanks,
// exactly 64 characters, so the cut drops yyyy, trimming leaves aux, and only then is it seen as a
// device. LongDeviceName counts the added underscore: 6 + 58 = 64. ClimbsOut loses its slashes
// first and then the leading dots. Each invalid UTF-8 byte gives its own U+FFFD, one after caf and
// four after the blank. A name with nothing left becomes Cursors.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileNameTest,
    ::testing::Values(
        HostileName{"Plain", "Ocean Blue", "Ocean Blue"}, HostileName{"Quotes", "My \"Best\" set", "My Best set"},
        HostileName{"PercentAndSemicolon", "100%; done", "100 done"}, HostileName{"Comma", "Red, Blue", "Red Blue"},
        HostileName{"ClimbsOut", "../../etc/evil", "etcevil"}, HostileName{"Backslashes", "..\\..\\Windows", "Windows"},
        HostileName{"Controls", "a\tb\r\nc\x7f", "abc"}, HostileName{"WindowsForbidden", "a<b>c:d|e?f*g", "abcdefg"},
        HostileName{"TrailingDots", " name. . ", "name"}, HostileName{"OnlyDots", "....", "Cursors"},
        HostileName{"Empty", "", "Cursors"}, HostileName{"DeviceName", "con", "con_"},
        HostileName{"DeviceWithExtension", "PRN.x", "PRN_.x"}, HostileName{"DeviceWithDot", "CON.", "CON_"},
        HostileName{"PortBeforeBlanks", "Com1 .txt", "Com1_ .txt"},
        HostileName{"DeviceAtTheCut", "aux" + std::string(61, ' ') + "yyyy", "aux_"},
        HostileName{"LongDeviceName", "LPT9." + std::string(70, 'x'), "LPT9_." + std::string(58, 'x')},
        HostileName{"InvalidUtf8", "caf\xC3 \xFF\xED\xA0\x80",
                    "caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        HostileName{"Unicode", "Mer \xF0\x9F\x8C\x8A", "Mer \xF0\x9F\x8C\x8A"},
        HostileName{"Long", std::string(100, 'x'), std::string(64, 'x')}),
    [](const auto& Info) { return std::string(Info.param.Case); });

struct DeviceCase {
  std::string Name;
  bool Device;
};

TEST(InstallInf, WindowsDeviceNames) {
  // What counts is the part before the first dot, without blanks at its end and in any case. COM
  // and LPT need exactly one digit after them, so COM10 and LPT alone are ordinary names. The
  // superscripts one (C2 B9) and three (C2 B3) count as digits; C2 B4 is an acute accent and does
  // not.
  const DeviceCase cases[] = {
      {"CON", true},           {"con", true},   {"PRN.x", true},        {"Aux.tar.gz", true}, {"NUL ", true},
      {"nul .txt", true},      {"COM1", true},  {"lpt9.log", true},     {"COM0", true},       {"COM\xC2\xB9", true},
      {"lpt\xC2\xB3.x", true}, {"CONx", false}, {"COM10", false},       {"xCON", false},      {"CON_", false},
      {"LPT", false},          {"CO N", false}, {"COM\xC2\xB4", false}, {"", false},          {"CON_.x", false},
  };
  for (const DeviceCase& c : cases) EXPECT_EQ(IsWindowsDeviceName(c.Name), c.Device) << c.Name;
}

// Any name: cleaning it twice gives what cleaning it once gives, and never
// a device name. Names are drawn from pieces that meet at the edges of the
// rules (devices, ports, blanks, dots, forbidden characters, long runs).
TEST(InstallInf, CleanedNamesAreStableAndNoDevice) {
  const std::vector<std::string> pieces = {"CON", "prn",      "Aux", "nUl", "COM", "lpt", "1",    "9",
                                           "0",   "\xC2\xB2", " ",   ".",   "..",  "x",   "_",    "\xC3\xA9",
                                           "\"",  "%",        "\\",  "/",   "\t",  ":",   "\xFF", std::string(30, 'z')};
  // The fixed seed repeats the same names on every run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 random(20270102);
  std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> count(0, 8);
  for (int i = 0; i < 20000; ++i) {
    std::string name;
    // A count of zero gives the empty name, and three runs of z already pass the 64-character cut.
    for (int n = count(random); n > 0; --n) name += pieces[piece(random)];
    const std::string once = InfSchemeName(name);
    // A name read from a written file is cleaned again when it is saved, so an unstable rule would
    // change it with every round.
    ASSERT_EQ(InfSchemeName(once), once) << "from \"" << name << "\"";
    ASSERT_FALSE(IsWindowsDeviceName(once)) << once;
  }
}

TEST(InstallInf, InheritedThemesTravelInTheStrings) {
  // Both the semicolon and the comma separate themes, and blanks around them go. An entry with a
  // quote in it is dropped whole, not repaired, unlike a scheme name.
  TScheme scheme{"Round", std::vector<std::string>(Roles().size()), "breeze_cursors; Adwaita,bad\"name"};
  scheme.Files[0] = "Arrow.cur";
  const Bytes bytes = WriteInstallInf(scheme);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("XCURSOR_INHERITS = \"breeze_cursors,Adwaita\"\r\n"), std::string::npos) << text;
  EXPECT_EQ(ReadInstallInf(bytes).Inherits, "breeze_cursors,Adwaita");
  scheme.Inherits = "";
  const Bytes none = WriteInstallInf(scheme);
  // An empty list writes no key at all, and a missing key reads back as empty.
  EXPECT_EQ(std::string(none.begin(), none.end()).find("XCURSOR_INHERITS"), std::string::npos);
  EXPECT_EQ(ReadInstallInf(none).Inherits, "");
}

}  // namespace
}  // namespace tandor
