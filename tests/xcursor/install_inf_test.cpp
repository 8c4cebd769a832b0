/*
 * Checks that a cursor scheme survives the way from INF text to TScheme and back. Reading cases
 * hand ReadInstallInf bytes made by Text or Utf16WithMark and look at Files, where a slot's index
 * is the role's index in Roles(). Writing cases pass a TScheme through WriteInstallInf and read
 * the result again, and a table of awkward names also pins what InfSchemeName makes of them. The
 * Roles cases guard the table and the file name lookup that serve packs without an INF.
 */
#include "xcursor/install_inf.h"

#include <gtest/gtest.h>

#include "xcursor/roles.h"

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;

// Widens each character to a little-endian unit with a zero high byte, so "A" becomes 41 00 after
// the mark FF FE. This is right for ASCII only: a UTF-8 byte above 0x7F would turn into a unit of
// its own.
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

// Names resolve through two levels here: %CUR_DIR% itself holds %SCHEME_NAME%. The key of a string
// says nothing about its role, only the place in the comma list does: %Hand% stands seventh, so it
// fills slot 6, and %link% fills slot 14.
TEST(InstallInf, Utf16SchemeWithTheHandTrap) {
  const TScheme scheme = ReadInstallInf(Utf16WithMark(TypicalInf));
  EXPECT_EQ(scheme.Name, "Ocean Blue");
  // Asserted, not expected, because the lines below index up to 16. The INF lists fifteen files,
  // so the last two slots must exist and be empty.
  ASSERT_EQ(scheme.Files.size(), 17u);
  EXPECT_EQ(scheme.Files[0], "Normal.cur");
  EXPECT_EQ(scheme.Files[3], "Busy.ani");
  EXPECT_EQ(Roles()[6].RegistryName, "NWPen");
  EXPECT_EQ(scheme.Files[6], "Handwriting.cur");  // 'hand' is the pen
  EXPECT_EQ(Roles()[14].RegistryName, "Hand");
  EXPECT_EQ(scheme.Files[14], "Link.cur");
  EXPECT_EQ(scheme.Files[15], "");
  EXPECT_EQ(scheme.Files[16], "");
}

TEST(InstallInf, EightBitTextReadsAlike) {
  const TScheme scheme = ReadInstallInf(Text(TypicalInf));
  EXPECT_EQ(scheme.Files[13], "Up.cur");
}

// Here the value name picks the role, in any case ("wait" fills slot 3), and an unknown name is
// dropped without failing the read.
TEST(InstallInf, OneLinePerRoleVariant) {
  const TScheme scheme =
      ReadInstallInf(Text("[Wreg]\nHKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,\"%10%\\%CUR_DIR%\\%pointer%\"\n"
                          "HKCU,\"Control Panel\\Cursors\",wait,0x00020000,\"%10%\\%CUR_DIR%\\busy.ani\"\n"
                          "HKCU,\"Control Panel\\Cursors\",Unknown,0x00020000,\"x.cur\"\n"
                          "[Strings]\nCUR_DIR=\"Cursors\\Mine\"\npointer=\"arrow.cur\"\n"));
  EXPECT_EQ(scheme.Files[0], "arrow.cur");
  EXPECT_EQ(scheme.Files[3], "busy.ani");
  // Two of the 17 slots are filled, so 15 stay empty; a count of 14 would mean that the Unknown
  // line had landed somewhere.
  EXPECT_EQ(std::count(scheme.Files.begin(), scheme.Files.end(), ""), 15);
}

TEST(InstallInf, EmptySlotsLeaveRolesUnset) {
  const TScheme scheme =
      ReadInstallInf(Text("HKCU,\"Control Panel\\Cursors\\Schemes\",\"S\",,\"a.cur,,c:\\x\\c.cur,,\"\n"));
  EXPECT_EQ(scheme.Files[0], "a.cur");
  EXPECT_EQ(scheme.Files[1], "");
  EXPECT_EQ(scheme.Files[2], "c.cur");
  EXPECT_EQ(scheme.Files[3], "");
}

// Each string holds the other four times, so every round of expansion multiplies the text by four:
// ten rounds give over a million references. The read must return with a bounded name instead of
// looping or filling memory.
TEST(InstallInf, SelfMultiplyingStringsStayBounded) {
  const TScheme scheme =
      ReadInstallInf(Text("[Strings]\na=\"%b%%b%%b%%b%\"\nb=\"%a%%a%%a%%a%\"\n"
                          "HKCU,\"Control Panel\\Cursors\\Schemes\",\"%a%\",,\"%a%\"\n"));
  EXPECT_LE(scheme.Name.size(), 70000u);
}

// Slots 0, 3 and 16 are set with gaps between them, so the writer has to keep the empty items;
// dropping them would shift Wait.ani to slot 1. Slot 16 covers the end of the list.
TEST(InstallInf, WrittenFileReadsBack) {
  TScheme scheme;
  scheme.Name = "Round";
  scheme.Files.resize(17);
  scheme.Files[0] = "Arrow.cur";
  scheme.Files[3] = "Wait.ani";
  scheme.Files[16] = "Person.cur";
  const Bytes bytes = WriteInstallInf(scheme);
  EXPECT_NE(bytes[0], 0xFF);  // plain text when all is ASCII
  const TScheme back = ReadInstallInf(bytes);
  EXPECT_EQ(back.Name, "Round");
  EXPECT_EQ(back.Files, scheme.Files);
}

// The fish lies beyond U+FFFF and needs the surrogate pair D83D DC1F, while each accented letter
// fits one unit. The name must come back as the same UTF-8 bytes.
TEST(InstallInf, NonAsciiNameIsWrittenAsUtf16) {
  TScheme scheme;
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

// Sorting puts equal names side by side, so adjacent_find reaches the end only if all differ. A
// name listed twice, in two roles or in one, fails; shared by two roles, it would no longer tell
// which is meant.
TEST(Roles, NamesAreUniqueAcrossRoles) {
  std::vector<std::string> names;
  for (const TRole& role : Roles()) names.insert(names.end(), role.XNames.begin(), role.XNames.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  std::vector<std::string> stems;
  for (const TRole& role : Roles()) stems.insert(stems.end(), role.FileStems.begin(), role.FileStems.end());
  std::sort(stems.begin(), stems.end());
  EXPECT_EQ(std::adjacent_find(stems.begin(), stems.end()), stems.end());
}

// Folder, extension and letter case play no part in the match, and a name of no role gives -1.
TEST(Roles, FileNamesWithoutInstallInf) {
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
  // Becomes the test's name, so it must be unique in the table and hold only letters and digits.
  const char* Case;
  std::string Name;
  // The name expected in the file, both from InfSchemeName and after reading back.
  std::string Written;
};

class HostileNameTest : public ::testing::TestWithParam<HostileName> {};

// Every UTF-16 unit sequence valid: surrogates only in pairs.
bool ValidUtf16(const Bytes& File) {
  // Starts at 2 to step over the byte order mark.
  for (size_t i = 2; i + 1 < File.size(); i += 2) {
    const uint32_t unit = File[i] | uint32_t{File[i + 1]} << 8;
    // A low surrogate met here has no high one before it, since a proper pair is consumed whole
    // below.
    if (unit >= 0xDC00 && unit < 0xE000) return false;
    if (unit >= 0xD800 && unit < 0xDC00) {
      if (i + 3 >= File.size()) return false;
      const uint32_t low = File[i + 2] | uint32_t{File[i + 3]} << 8;
      if (low < 0xDC00 || low >= 0xE000) return false;
      // Steps over the low half as well. For 3D D8 1F DC the unit D83D is followed by DC1F;
      // without this step DC1F would be looked at next and refused as unpaired.
      i += 2;
    }
  }
  return true;
}

// The name read back is compared with Written, not with the name put in: cleaning happens once on
// writing, and the cleaned name must then pass through the INF unchanged. The units are checked
// only when the file opens with the UTF-16 mark.
TEST_P(HostileNameTest, WrittenSafeAndReadBackTheSame) {
  EXPECT_EQ(InfSchemeName(GetParam().Name), GetParam().Written);
  TScheme scheme{GetParam().Name, std::vector<std::string>(Roles().size())};
  scheme.Files[0] = "Arrow.cur";
  const Bytes file = WriteInstallInf(scheme);
  const TScheme back = ReadInstallInf(file);
  EXPECT_EQ(back.Name, GetParam().Written);
  EXPECT_EQ(back.Files[0], "Arrow.cur");
  if (file.size() >= 2 && file[0] == 0xFF && file[1] == 0xFE) EXPECT_TRUE(ValidUtf16(file));
}

// Forbidden characters are dropped, not replaced: "100%; done" keeps its space and gives "100
// done". A name with nothing left becomes "Cursors", a device name gets an underscore, and 100
// characters are cut to 64. In InvalidUtf8 the lone C3 gives one U+FFFD, then FF and the three
// bytes of an encoded surrogate give one each, four in all.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileNameTest,
    ::testing::Values(
        HostileName{"Plain", "Ocean Blue", "Ocean Blue"}, HostileName{"Quotes", "My \"Best\" set", "My Best set"},
        HostileName{"PercentAndSemicolon", "100%; done", "100 done"},
        HostileName{"ClimbsOut", "../../etc/evil", "etcevil"}, HostileName{"Backslashes", "..\\..\\Windows", "Windows"},
        HostileName{"Controls", "a\tb\r\nc\x7f", "abc"}, HostileName{"WindowsForbidden", "a<b>c:d|e?f*g", "abcdefg"},
        HostileName{"TrailingDots", " name. . ", "name"}, HostileName{"OnlyDots", "....", "Cursors"},
        HostileName{"Empty", "", "Cursors"}, HostileName{"DeviceName", "con", "con_"},
        HostileName{"InvalidUtf8", "caf\xC3 \xFF\xED\xA0\x80",
                    "caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        HostileName{"Unicode", "Mer \xF0\x9F\x8C\x8A", "Mer \xF0\x9F\x8C\x8A"},
        HostileName{"Long", std::string(100, 'x'), std::string(64, 'x')}),
    [](const auto& Info) { return std::string(Info.param.Case); });

}  // namespace
}  // namespace tandor::xcur
