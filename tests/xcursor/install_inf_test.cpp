#include "xcursor/install_inf.h"

#include <gtest/gtest.h>

#include "xcursor/roles.h"

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;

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
    "vert = \"Vert.cur\"\r\nhorz = \"Horz.cur\"\r\ndgn1 = \"Dgn1.cur\"\r\ndgn2 = \"Dgn2.cur\"\r\nmove = \"Move.cur\"\r\n"
    "alternate = \"Up.cur\"\r\nlink = \"Link.cur\"\r\n";

TEST(InstallInf, Utf16SchemeWithTheHandTrap) {
  const TScheme scheme = ReadInstallInf(Utf16WithMark(TypicalInf));
  EXPECT_EQ(scheme.Name, "Ocean Blue");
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

TEST(InstallInf, OneLinePerRoleVariant) {
  const TScheme scheme = ReadInstallInf(Text(
      "[Wreg]\nHKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,\"%10%\\%CUR_DIR%\\%pointer%\"\n"
      "HKCU,\"Control Panel\\Cursors\",wait,0x00020000,\"%10%\\%CUR_DIR%\\busy.ani\"\n"
      "HKCU,\"Control Panel\\Cursors\",Unknown,0x00020000,\"x.cur\"\n"
      "[Strings]\nCUR_DIR=\"Cursors\\Mine\"\npointer=\"arrow.cur\"\n"));
  EXPECT_EQ(scheme.Files[0], "arrow.cur");
  EXPECT_EQ(scheme.Files[3], "busy.ani");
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

TEST(InstallInf, SelfMultiplyingStringsStayBounded) {
  const TScheme scheme = ReadInstallInf(Text(
      "[Strings]\na=\"%b%%b%%b%%b%\"\nb=\"%a%%a%%a%%a%\"\n"
      "HKCU,\"Control Panel\\Cursors\\Schemes\",\"%a%\",,\"%a%\"\n"));
  EXPECT_LE(scheme.Name.size(), 70000u);
}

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

TEST(Roles, FileNamesWithoutInstallInf) {
  EXPECT_EQ(RoleByFileName("some/dir/AERO_ARROW.CUR"), 0);
  EXPECT_EQ(RoleByFileName("pointer.cur"), 0);  // a Windows pack's "pointer" is the normal arrow
  EXPECT_EQ(RoleByFileName("hand.cur"), 14);    // as a file name, the link hand
  EXPECT_EQ(RoleByFileName("pen.cur"), 6);
  EXPECT_EQ(RoleByFileName("busy.ani"), 3);
  EXPECT_EQ(RoleByFileName("SizeNESW.cur"), 11);
  EXPECT_EQ(RoleByFileName("sparkle.cur"), -1);
}

}  // namespace
}  // namespace tandor::xcur
