// TFileStream in process: exact reads, locks between streams, and opens that
// must neither hang nor destroy.
#include "file_stream.h"
#include "stream_errors.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

namespace bmpico {

namespace fs = std::filesystem;

namespace {

class FileStreamTest : public ::testing::Test {
protected:
  TTempDir FDir;
  fs::path File(const char* Name) const { return FDir.Path() / Name; }
  // The names in the folder, sorted; links as links.
  std::vector<std::string> Names() const {
    std::vector<std::string> Result;
    for (const auto& Entry : fs::directory_iterator(FDir.Path())) Result.push_back(Entry.path().filename());
    std::sort(Result.begin(), Result.end());
    return Result;
  }
};

TEST_F(FileStreamTest, ReadComingShortIsAReadError) {
  WriteBytes(File("ten"), TBytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  TFileStream Stream;
  Stream.OpenRead(File("ten"));
  EXPECT_EQ(Stream.Size(), 10);
  unsigned char Buffer[16] = {};
  Stream.ReadExactly(Buffer, 4);
  EXPECT_EQ(Buffer[3], 3);
  EXPECT_EQ(Stream.Size(), 10);  // size leaves the position alone
  EXPECT_THROW(Stream.ReadExactly(Buffer, 7), EReadError);
}

TEST_F(FileStreamTest, SecondStreamOnALockedFileFails) {
  WriteBytes(File("a"), TBytes(20, 7));
  TFileStream First;
  First.OpenRead(File("a"));
  TFileStream Second;
  EXPECT_THROW(Second.OpenRead(File("a")), EFOpenError);
  EXPECT_THROW(Second.Create(File("a")), EFCreateError);
  EXPECT_EQ(ReadBytes(File("a")), TBytes(20, 7));
  First.Close();
  Second.Create(File("a"));                        // the lock went with the close
  EXPECT_EQ(ReadBytes(File("a")), TBytes(20, 7));  // replaced only on closing
  Second.Close();
  EXPECT_EQ(ReadBytes(File("a")), TBytes{});
}

TEST_F(FileStreamTest, FifoWithoutWriterDoesNotHang) {
  ASSERT_EQ(mkfifo(File("pipe").c_str(), 0600), 0);
  TFileStream Stream;
  Stream.OpenRead(File("pipe"));
  EXPECT_EQ(Stream.Size(), 0);
  unsigned char Byte;
  EXPECT_THROW(Stream.ReadExactly(&Byte, 1), EReadError);
}

TEST_F(FileStreamTest, CreateInAMissingFolderNamesTheFile) {
  TFileStream Stream;
  try {
    Stream.Create(File("none/x.ico"));
    FAIL() << "created in a missing folder";
  } catch (const EFCreateError& Error) {
    EXPECT_EQ(std::string(Error.what()),
              "Unable to create file \"" + File("none/x.ico").string() + "\": No such file or directory");
  }
  EXPECT_FALSE(Stream.IsOpen());
}

TEST_F(FileStreamTest, FileMadeAndLockedByAnotherMeanwhileStaysTheirs) {
  // The output did not exist at Create; before Close another program makes
  // it, locks it and writes: it is the other's file now and must stay.
  TFileStream Stream;
  Stream.Create(File("out"));
  const int Other = open(File("out").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(Other, 0);
  ASSERT_EQ(flock(Other, LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(write(Other, "theirs", 6), 6);
  const unsigned char Byte = 1;
  Stream.WriteExactly(&Byte, 1);
  EXPECT_THROW(Stream.Close(), EFCreateError);
  EXPECT_FALSE(Stream.IsOpen());
  EXPECT_EQ(ReadBytes(File("out")), (TBytes{'t', 'h', 'e', 'i', 'r', 's'}));
  EXPECT_EQ(Names(), std::vector<std::string>{"out"});
  close(Other);
}

// The new file has no name until Close: a run killed while writing leaves
// the old output and nothing else.
TEST_F(FileStreamTest, KilledWhileWritingLeavesTheOldFileAlone) {
  WriteBytes(File("out"), TBytes(30, 9));
  const pid_t Child = fork();
  if (Child == 0) {
    TFileStream Stream;
    Stream.Create(File("out"));
    const TBytes Block(100000, 1);
    Stream.WriteExactly(Block.data(), Block.size());
    raise(SIGKILL);
    _exit(0);
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  EXPECT_TRUE(WIFSIGNALED(Status));
  EXPECT_EQ(ReadBytes(File("out")), TBytes(30, 9));
  EXPECT_EQ(Names(), std::vector<std::string>{"out"});
}

// A FIFO, a device or a folder of the output's name is refused at once: never
// opened (a FIFO would block), never replaced.
TEST_F(FileStreamTest, OutputThatIsNoRegularFileIsRefused) {
  ASSERT_EQ(mkfifo(File("pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/null", File("device").c_str()), 0);
  ASSERT_EQ(mkdir(File("folder").c_str(), 0700), 0);
  const std::pair<const char*, const char*> Cases[] = {
      {"pipe", "Operation not supported"}, {"device", "Operation not supported"}, {"folder", "Is a directory"}};
  for (const auto& [Name, Reason] : Cases) {
    TFileStream Stream;
    try {
      Stream.Create(File(Name));
      ADD_FAILURE() << "created " << Name;
    } catch (const EFCreateError& Error) {
      EXPECT_EQ(std::string(Error.what()), "Unable to create file \"" + File(Name).string() + "\": " + Reason);
    }
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"device", "folder", "pipe"}));
}

// An output reached through a symbolic link replaces the link's target, keeps
// the target's permission bits, and the link stays.
TEST_F(FileStreamTest, ReplacesThroughALinkKeepingTheModeAndTheLink) {
  WriteBytes(File("target"), TBytes(5, 5));
  ASSERT_EQ(chmod(File("target").c_str(), 0604), 0);
  ASSERT_EQ(symlink("target", File("link").c_str()), 0);
  TFileStream Stream;
  Stream.Create(File("link"));
  const unsigned char Bytes[2] = {1, 2};
  Stream.WriteExactly(Bytes, 2);
  Stream.Close();
  EXPECT_EQ(ReadBytes(File("target")), (TBytes{1, 2}));
  struct stat Info;
  ASSERT_EQ(lstat(File("link").c_str(), &Info), 0);
  EXPECT_TRUE(S_ISLNK(Info.st_mode));
  ASSERT_EQ(stat(File("target").c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 07777, 0604u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"link", "target"}));
}

TEST_F(FileStreamTest, WritesLandInTheCreatedFile) {
  TFileStream Stream;
  Stream.Create(File("out"));
  const unsigned char Bytes[3] = {1, 2, 3};
  Stream.WriteExactly(Bytes, 3);
  Stream.Close();
  Stream.Close();  // closing twice does nothing
  EXPECT_EQ(ReadBytes(File("out")), (TBytes{1, 2, 3}));
}

TEST_F(FileStreamTest, WritingAnInputStreamIsAWriteError) {
  WriteBytes(File("in"), TBytes(4, 1));
  TFileStream Stream;
  Stream.OpenRead(File("in"));
  const unsigned char Byte = 0;
  EXPECT_THROW(Stream.WriteExactly(&Byte, 1), EWriteError);
  EXPECT_EQ(ReadBytes(File("in")), TBytes(4, 1));
}

}  // namespace

}  // namespace bmpico
