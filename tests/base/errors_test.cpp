// The facts the file and stream errors carry, and the English wording of
// the command-line programs: the system's reason, where a read came short.
#include "base/errors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include "base/file_io.h"
#include "base/streams.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor {
namespace {

// What Body raised, as the command line words it, with what() and Cause().
struct TRaised {
  std::string Described;
  std::string Cause;
  std::string CommandLine;
};

// Only Exception and its descendants are caught; anything else leaves this function. When Body
// raises nothing, the failure is recorded and empty texts come back, so the caller's comparisons
// fail as well.
TRaised Raised(const std::function<void()>& Body) {
  try {
    Body();
  } catch (const Exception& e) {
    return TRaised{e.what(), e.Cause(), CommandLineText(e)};
  }
  ADD_FAILURE() << "nothing raised";
  return {};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the test opens it.
void WriteText(const std::string& Path, const std::string& Text) { std::ofstream(Path, std::ios::binary) << Text; }

TEST(Errors, OpeningAMissingFileGivesTheSystemsReason) {
  testing::TTempDir dir;
  const std::string name = dir.File("gone.cur");
  const TRaised raised = Raised([&] { TFileStream in(name, TFileStream::Mode::OpenRead); });
  EXPECT_EQ(raised.Described, "Ne peut ouvrir le fichier " + name);
  EXPECT_EQ(raised.Cause, "No such file or directory");
  EXPECT_EQ(raised.CommandLine, "cannot be read: No such file or directory");
}

TEST(Errors, OpeningAFolderSaysItIsOne) {
  testing::TTempDir dir;
  // On Linux a plain read-only open of a folder succeeds and only reading it fails, yet the error
  // is expected from the constructor alone.
  const TRaised raised = Raised([&] { TFileStream in(dir.Path(), TFileStream::Mode::OpenRead); });
  EXPECT_EQ(raised.Described, "Ne peut ouvrir le fichier " + dir.Path());
  EXPECT_EQ(raised.CommandLine, "cannot be read: Is a directory");
}

TEST(Errors, AShortReadSaysWhereAndHowMuch) {
  testing::TTempDir dir;
  const std::string name = dir.File("short.cur");
  WriteText(name, "0123456789");
  const TRaised raised = Raised([&] {
    TFileStream in(name, TFileStream::Mode::OpenRead);
    // Of the 10 bytes 6 remain after position 4, so a read of 8 would end at 12; the message gives
    // the start of the read and the file's end.
    in.SetPosition(4);
    uint8_t bytes[8];
    in.ReadBuffer(bytes, sizeof bytes);
  });
  EXPECT_EQ(raised.Described, "Erreur de lecture du flux");
  EXPECT_EQ(raised.Cause, "8 bytes wanted at byte 4, past the end at byte 10");
  EXPECT_EQ(raised.CommandLine, "is cut short: 8 bytes wanted at byte 4, past the end at byte 10");
}

TEST(Errors, AShortReadInAnEntryNamesIt) {
  // The arguments are the read's start, the bytes wanted and the stream's end: 18000 + 4168 =
  // 22168 lies past 20000. The entry number prefixes the cause, but becomes the subject of the
  // command line's sentence.
  EReadError error(18000, 4168, 20000);
  error.SetEntryNumber(3);
  EXPECT_EQ(error.Cause(), "entry 3: 4168 bytes wanted at byte 18000, past the end at byte 20000");
  EXPECT_EQ(CommandLineText(error),
            "entry 3 is cut short: 4168 bytes wanted at byte 18000, past the end at byte 20000");
}

TEST(Errors, SavingIntoAFolderThatIsNoneNamesTheFile) {
  testing::TTempDir dir;
  const std::string name = dir.File("file/saved.cur");
  // A plain file stands where the path needs a folder, which is what makes the system answer "Not
  // a directory".
  WriteText(dir.File("file"), "x");
  const TRaised raised = Raised([&] { ReplaceFileAtomically(name, [](TStream& Out) { Out.WriteBuffer("y", 1); }); });
  EXPECT_EQ(raised.Described, "Ne peut créer le fichier " + name);
  EXPECT_EQ(raised.CommandLine, "cannot be created: Not a directory");
}

TEST(Errors, OtherKindsKeepTheirText) {
  EXPECT_EQ(CommandLineText(Exception("holds no entry")), "holds no entry");
  // std::bad_alloc is no Exception, so CommandLineText has to take standard exceptions too and
  // give this one its own wording.
  EXPECT_EQ(CommandLineText(std::bad_alloc()), "needs more memory than there is");
  EXPECT_EQ(CommandLineText(EWriteError(ENOSPC)), "cannot be written: No space left on device");
}

}  // namespace
}  // namespace tandor
