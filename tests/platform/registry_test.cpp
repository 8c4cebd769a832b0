// The registry functions against a private configuration folder: Win32
// results, default values, sizes, the file's text, damaged files, atomic
// writes.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/registry.h"
#include "platform/registry_text.h"
#include "tests/platform/test_support.h"

namespace tandor {
namespace {

using test::ReadText;
using test::WriteText;

// Exercises the Win32-style registry functions on a real file in a temporary folder, reached by
// pointing XDG_CONFIG_HOME at it. SetString and GetString make the same sequence of calls as the
// editor, and the tests compare both the result codes and the exact text of registry.reg. Other
// tests write the file by hand first, to see what is accepted and what is treated as damaged. The
// environment belongs to the whole process, so it is saved before each test and put back
// afterwards.
class Registry : public ::testing::Test {
protected:
  void SetUp() override {
    // Both variables are saved before either is changed; HOME is left alone here, but one test
    // below replaces it.
    SaveEnv("XDG_CONFIG_HOME", FOldConfig);
    SaveEnv("HOME", FOldHome);
    setenv("XDG_CONFIG_HOME", Temp.Path().c_str(), 1);
  }
  void TearDown() override {
    RestoreEnv("XDG_CONFIG_HOME", FOldConfig);
    RestoreEnv("HOME", FOldHome);
  }

  std::string File() const { return Temp.File("tandor/registry.reg"); }

  // What the editor does: create the key, set a REG_SZ value, close it.
  LONG SetString(const char* SubKey, const char* Name, const std::string& Value) {
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExA(HKEY_CLASSES_ROOT, SubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    // The size counts the terminating zero, as Win32 expects for REG_SZ: "curfile" is stored as 8
    // bytes.
    rc = RegSetValueExA(key, Name, 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                        static_cast<DWORD>(Value.size() + 1));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    return rc;
  }

  // What the editor does to read: open, ask the size, read, drop the zero.
  LONG GetString(const char* SubKey, const char* Name, std::string& Value) {
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExA(HKEY_CLASSES_ROOT, SubKey, 0, KEY_ALL_ACCESS, &key);
    if (rc != ERROR_SUCCESS) {
      // A failed open must leave no handle, so there is nothing to close on this path.
      EXPECT_EQ(key, nullptr);
      return rc;
    }
    DWORD size = 0;
    // Without a buffer the call only reports the bytes needed, zero included.
    rc = RegQueryValueExA(key, Name, nullptr, nullptr, nullptr, &size);
    if (rc == ERROR_SUCCESS) {
      std::string data(size, '\0');
      DWORD type = REG_NONE;
      // The size goes in as the buffer's capacity and comes out as the bytes stored.
      rc = RegQueryValueExA(key, Name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
      EXPECT_EQ(type, REG_SZ);
      // A value may be stored with no bytes at all, and pop_back on an empty string is undefined.
      if (!data.empty()) {
        EXPECT_EQ(data.back(), '\0');
        data.pop_back();
      }
      // Set only on success, so a caller can check that a failure left its text alone.
      Value = data;
    }
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    return rc;
  }

  test::TTempDir Temp;

private:
  struct TSavedEnv {
    // Tells a variable that was not set from one set to an empty text, which would be restored
    // differently.
    bool Set = false;
    std::string Value;
  };
  static void SaveEnv(const char* Name, TSavedEnv& Saved) {
    const char* v = getenv(Name);
    Saved.Set = v != nullptr;
    // Copied at once, since a later setenv may invalidate the pointer from getenv.
    Saved.Value = v ? v : "";
  }
  static void RestoreEnv(const char* Name, const TSavedEnv& Saved) {
    if (Saved.Set)
      setenv(Name, Saved.Value.c_str(), 1);
    else
      unsetenv(Name);
  }
  TSavedEnv FOldConfig, FOldHome;
};

TEST_F(Registry, FileIsTheRegistryExportText) {
  EXPECT_EQ(RegistryFilePath(), File());
  ASSERT_EQ(SetString(".cur", "", "curfile"), ERROR_SUCCESS);
  // The empty name is the key's default value, written as @ in the file.
  EXPECT_EQ(ReadText(File()), "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n@=\"curfile\"\n\n");
}

TEST_F(Registry, AssociationRoundTripWithParentKeysAndEscapedTexts) {
  // The text holds plain quotes and one backslash; in the file each of them gets a backslash
  // before it, as the expected text below shows.
  const std::string command = "\"/opt/my tandor/tandor\" \"%1\" \\x";
  // A null name and an empty one mean the same default value: this one is written with null and
  // read with "", the icon the other way round.
  ASSERT_EQ(SetString(".cur", nullptr, "curfile"), ERROR_SUCCESS);
  ASSERT_EQ(SetString("curfile\\DefaultIcon", "", "%1"), ERROR_SUCCESS);
  ASSERT_EQ(SetString("curfile\\shell\\open\\command", "", command), ERROR_SUCCESS);
  std::string value;
  EXPECT_EQ(GetString(".cur", "", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "curfile");
  EXPECT_EQ(GetString("curfile\\DefaultIcon", nullptr, value), ERROR_SUCCESS);
  EXPECT_EQ(value, "%1");
  EXPECT_EQ(GetString("curfile\\shell\\open\\command", "", value), ERROR_SUCCESS);
  EXPECT_EQ(value, command);
  // Parents never asked for by name, such as curfile\shell, appear as keys without values, and
  // each stands before the keys under it.
  EXPECT_EQ(ReadText(File()),
            "REGEDIT4\n\n"
            "[HKEY_CLASSES_ROOT\\.cur]\n@=\"curfile\"\n\n"
            "[HKEY_CLASSES_ROOT\\curfile]\n\n"
            "[HKEY_CLASSES_ROOT\\curfile\\DefaultIcon]\n@=\"%1\"\n\n"
            "[HKEY_CLASSES_ROOT\\curfile\\shell]\n\n"
            "[HKEY_CLASSES_ROOT\\curfile\\shell\\open]\n\n"
            "[HKEY_CLASSES_ROOT\\curfile\\shell\\open\\command]\n"
            "@=\"\\\"/opt/my tandor/tandor\\\" \\\"%1\\\" \\\\x\"\n\n");
  // A key made only as a parent opens like any other.
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "curfile\\shell", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  ASSERT_EQ(SetString("CurFile", "Name", "one"), ERROR_SUCCESS);
  ASSERT_EQ(SetString("curfile", "NAME", "two"), ERROR_SUCCESS);
  std::string value;
  EXPECT_EQ(GetString("CURFILE", "name", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "two");
  // The key keeps the spelling it was created with, while the value's name takes the spelling of
  // the last write.
  EXPECT_EQ(ReadText(File()), "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\CurFile]\n\"NAME\"=\"two\"\n\n");
}

TEST_F(Registry, CreateTellsWhetherTheKeyIsNew) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "a\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // Other letter case, same key: it must be reported as existing and not be made a second time.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, MissingKeysAndValuesAreFailures) {
  std::string value = "unchanged";
  EXPECT_EQ(GetString(".cur", "", value), ERROR_FILE_NOT_FOUND);  // no file at all
  ASSERT_EQ(SetString("curfile\\DefaultIcon", "", "%1"), ERROR_SUCCESS);
  EXPECT_EQ(GetString(".cur", "", value), ERROR_FILE_NOT_FOUND);
  // Here curfile exists only as the parent of DefaultIcon. The open succeeds and the query fails,
  // with the same code as for a missing key.
  EXPECT_EQ(GetString("curfile", "", value), ERROR_FILE_NOT_FOUND);  // key without default value
  EXPECT_EQ(GetString("curfile\\DefaultIcon", "other", value), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(value, "unchanged");
}

TEST_F(Registry, SizeQueryAndTooSmallBuffer) {
  ASSERT_EQ(SetString(".cur", "", "curfile"), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ".cur", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  DWORD size = 0;
  DWORD type = REG_NONE;
  EXPECT_EQ(RegQueryValueExA(key, "", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 8u);  // "curfile" and its terminating zero
  EXPECT_EQ(type, REG_SZ);
  BYTE small[4] = {'x', 'x', 'x', 'x'};
  // Every query overwrites the size, so it is set again before each call that passes a buffer.
  size = sizeof small;
  // 4 bytes cannot hold 8: the call fails but still reports the size needed, so the caller can try
  // again with enough room.
  EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);
  BYTE exact[8];
  size = sizeof exact;
  EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
  // Compares 8 bytes, so the terminating zero is checked as well.
  EXPECT_EQ(std::memcmp(exact, "curfile", 8), 0);
  // A buffer whose capacity is not told is refused.
  EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, exact, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, EmptyValueHasSizeOneAndSizeZeroIsKept) {
  // SetString sends the terminating zero even for an empty text, so this value has one byte,
  // unlike the one of no bytes set below.
  ASSERT_EQ(SetString(".cur", "", ""), ERROR_SUCCESS);
  std::string value = "x";
  EXPECT_EQ(GetString(".cur", "", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ".cur", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  // Null data is accepted only because the size is 0; with a size of 5 it is refused, as the last
  // test shows.
  EXPECT_EQ(RegSetValueExA(key, "", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
  // Starts at a wrong number, so that the 0 expected must come from the call.
  DWORD size = 99;
  EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, ValuesThatAreNotOneLineTextsSurviveTheFileByteForByte) {
  struct Case {
    const char* Name;
    DWORD Type;
    std::string Data;
  };
  // Texts with inner or closing zeros are given their length, since a string built from a plain
  // literal stops at the first zero: "a\0b\0\0" would become "a".
  const Case cases[] = {
      {"two lines", REG_SZ, std::string("a\nb\0", 4)},        {"no terminating zero", REG_SZ, "abc"},
      {"binary", REG_BINARY, std::string("\x00\xff\x10", 3)}, {"number", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
      {"other type", 7, std::string("a\0b\0\0", 5)},
  };
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "values", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // All values are written before the first is read, so each must also survive the writes that
  // follow it.
  for (const Case& c : cases)
    ASSERT_EQ(RegSetValueExA(key, c.Name, 0, c.Type, reinterpret_cast<const BYTE*>(c.Data.data()),
                             static_cast<DWORD>(c.Data.size())),
              ERROR_SUCCESS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BYTE buffer[16] = {};
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    ASSERT_EQ(RegQueryValueExA(key, c.Name, nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.Type);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), c.Data);
  }
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // The bytes 78 56 34 12 are a little-endian number, so the file shows 12345678.
  EXPECT_NE(ReadText(File()).find("\"number\"=dword:12345678\n"), std::string::npos);
}

TEST_F(Registry, HandWrittenFilesWithCommentsCrLfAndContinuedHexAreRead) {
  // Nothing has been stored through the functions yet, so the folder must be made before the file
  // can be written.
  ASSERT_EQ(mkdir(Temp.File("tandor").c_str(), 0700), 0);
  // The root key in small letters and .CUR in capitals must match the .cur opened below. The
  // backslash ending the hex line joins it to the next one, whose indent is skipped, giving the
  // five bytes 61 00 62 00 00.
  WriteText(File(),
            "REGEDIT4\r\n\r\n; written by hand\r\n[hkey_classes_root\\.CUR]\r\n@=\"curfile\"\r\n"
            "\"list\"=hex(7):61,00,\\\r\n  62,00,00\r\n");
  std::string value;
  EXPECT_EQ(GetString(".cur", "", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "curfile");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ".cur", 0, KEY_READ, &key), ERROR_SUCCESS);
  BYTE buffer[8];
  DWORD size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExA(key, "list", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), std::string("a\0b\0\0", 5));
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, EveryOpenReadsTheFileAfresh) {
  ASSERT_EQ(SetString(".cur", "", "curfile"), ERROR_SUCCESS);
  // Changes the file behind the functions' back: an answer from a copy kept in memory would still
  // be "curfile".
  WriteText(File(), "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n@=\"otherfile\"\n");
  std::string value;
  EXPECT_EQ(GetString(".cur", "", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "otherfile");
}

// The deepest keys Windows allows, two chains of them, are read.
TEST_F(Registry, TheDeepestKeysAreRead) {
  ASSERT_EQ(mkdir(Temp.File("tandor").c_str(), 0700), 0);
  std::string text = "REGEDIT4\n\n";
  for (const char* root : {"a", "b"}) {
    text += "[HKEY_CLASSES_ROOT\\" + std::string(root);
    // Counts from 1 because the root's own name is the first level, which makes the depth exactly
    // the limit.
    for (size_t i = 1; i < MaxRegistryKeyDepth; ++i) text += "\\k";
    text += "]\n@=\"deep\"\n";
  }
  WriteText(File(), text);
  // Reads the second chain, which is reached only if the first one was accepted.
  std::string path = "b";
  for (size_t i = 1; i < MaxRegistryKeyDepth; ++i) path += "\\k";
  std::string value;
  EXPECT_EQ(GetString(path.c_str(), "", value), ERROR_SUCCESS);
  EXPECT_EQ(value, "deep");
}

// The parameter is a short name for the test and the full content of the file, held as a
// std::string because some contents include zero bytes.
class DamagedRegistry : public Registry, public ::testing::WithParamInterface<std::pair<const char*, std::string>> {};

TEST_P(DamagedRegistry, ReadsAsEmptyAndIsKeptAsideOnTheNextWrite) {
  ASSERT_EQ(mkdir(Temp.File("tandor").c_str(), 0700), 0);
  WriteText(File(), GetParam().second);
  std::string value;
  // A file that cannot be parsed gives the same answer as no file, so a reader needs no separate
  // case for damage.
  EXPECT_EQ(GetString(".cur", "", value), ERROR_FILE_NOT_FOUND);
  // Writing starts from an empty registry, so the new file holds only this key, and the old
  // content moves to the name ending in .damaged, byte for byte.
  ASSERT_EQ(SetString(".cur", "", "curfile"), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(File()), "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n@=\"curfile\"\n\n");
  EXPECT_EQ(ReadText(File() + ".damaged"), GetParam().second);
}

// "[HKEY_CLASSES_ROOT\Root\k\k...]" of Depth names.
std::string DeepKeyLine(const std::string& Root, size_t Depth) {
  // Root counts as the first name: "a" with Depth 3 gives a\k\k.
  std::string line = "[HKEY_CLASSES_ROOT\\" + Root;
  for (size_t i = 1; i < Depth; ++i) line += "\\k";
  return line + "]\n";
}

// The damaged files, each with a short name for its test.
const std::pair<const char*, std::string> DamagedFiles[] = {
    {"TooDeep", "REGEDIT4\n\n" + DeepKeyLine("a", MaxRegistryKeyDepth + 1)},
    // Each key holds its whole path: three chains of the deepest keys would
    // take memory as the square of the text's length.
    {"TooManyKeyNames", "REGEDIT4\n\n" + DeepKeyLine("a", MaxRegistryKeyDepth) + DeepKeyLine("b", MaxRegistryKeyDepth) +
                            DeepKeyLine("c", MaxRegistryKeyDepth)},
    {"Empty", std::string()},
    {"Garbage", "garbage"},
    {"BinaryBytes", std::string("\x00\xff\xfe\x01", 4)},
    {"ValueBeforeAnyKey", "REGEDIT4\n\n@=\"value before any key\"\n"},
    {"OtherRootKey", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\.cur]\n@=\"curfile\"\n"},
    {"UnterminatedString", "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n@=\"unterminated\n"},
    {"BadEscape", "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n@=\"bad \\escape\"\n"},
    {"EmptyKeyName", "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\a\\\\b]\n"},
    {"UnclosedKey", "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur\n@=\"curfile\"\n"},
    {"BadHexByte", "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n@=hex:1,zz\n"},
    {"DwordTooLong", "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n@=dword:123456789\n"},
    {"EmptyValueName", "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n\"\"=\"empty name\"\n"},
    {"OverTheSizeLimit", "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n@=\"curfile\"\n" + std::string(1 << 20, ';')},
};

// The last case adds 1,048,576 semicolons to a text that is otherwise valid. A line starting with
// a semicolon is a comment, so its length alone makes it refused.
INSTANTIATE_TEST_SUITE_P(Files, DamagedRegistry,
                         ::testing::ValuesIn(DamagedFiles, DamagedFiles + std::size(DamagedFiles)),
                         [](const auto& Info) { return std::string(Info.param.first); });

TEST_F(Registry, WritesLeaveNoTemporaryFiles) {
  for (int i = 0; i < 5; ++i) ASSERT_EQ(SetString(".cur", "", "curfile" + std::to_string(i)), ERROR_SUCCESS);
  // The whole folder is compared, so any leftover from the five writes fails the test, whatever
  // its name.
  EXPECT_EQ(Temp.List("tandor"), (std::vector<std::string>{"registry.reg"}));
}

TEST_F(Registry, FolderIsCreatedWithItsParents) {
  // None of the three folders exists, so the write must create each of them and then tandor below.
  const std::string nested = Temp.File("not/yet/there");
  setenv("XDG_CONFIG_HOME", nested.c_str(), 1);
  ASSERT_EQ(SetString(".cur", "", "curfile"), ERROR_SUCCESS);
  EXPECT_EQ(ReadText(nested + "/tandor/registry.reg"), "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n@=\"curfile\"\n\n");
}

TEST_F(Registry, UnwritableFolderFailsWithoutHarm) {
  // A regular file where the folder should be stops the write whoever runs the test; permission
  // bits would not stop root.
  WriteText(Temp.File("plain"), "a file, not a folder");
  setenv("XDG_CONFIG_HOME", Temp.File("plain").c_str(), 1);
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".cur", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(key, nullptr);
  std::string value;
  // Reading through the same impossible path is no special error: it looks like an empty registry.
  EXPECT_EQ(GetString(".cur", "", value), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadText(Temp.File("plain")), "a file, not a folder");
}

TEST_F(Registry, DefaultFolderIsUnderHomeAndRelativeConfigHomeIsIgnored) {
  // Only the path is computed here and nothing is opened, so this folder need not exist.
  setenv("HOME", "/home/someone", 1);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(RegistryFilePath(), "/home/someone/.config/tandor/registry.reg");
  // The XDG specification has relative paths ignored, so the result is the same as with the
  // variable unset, not a path below the current folder.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(RegistryFilePath(), "/home/someone/.config/tandor/registry.reg");
}

TEST_F(Registry, BadHandlesAndArguments) {
  HKEY key = nullptr;
  // A number no call here has returned; it must be refused without being followed as a pointer.
  const HKEY bogus = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x4242));
  EXPECT_EQ(RegOpenKeyExA(bogus, ".cur", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
  // The two backslashes enclose an empty key name.
  EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "a\\\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".cur", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
  // One character more than the 255 Windows allows in a key name.
  EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, std::string(256, 'k').c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_INVALID_PARAMETER);
  BYTE data[1] = {0};
  EXPECT_EQ(RegSetValueExA(bogus, "", 0, REG_SZ, data, 1), ERROR_INVALID_HANDLE);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(bogus, "", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  // The remaining checks need a real handle, so that a refusal comes from the argument and not
  // from the key.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".cur", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(key, "", 0, REG_SZ, nullptr, 5), ERROR_INVALID_PARAMETER);
  // The file holds one value per line, which a name with a line break would split.
  EXPECT_EQ(RegSetValueExA(key, "two\nlines", 0, REG_SZ, data, 1), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // The first close ends the handle, so a second one finds it unknown.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  // The predefined root was never opened, yet closing it succeeds.
  EXPECT_EQ(RegCloseKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS);
}

}  // namespace
}  // namespace tandor
