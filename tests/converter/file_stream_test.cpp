// TFileStream in process: exact reads, locks between streams, and opens that
// must neither hang nor destroy.
#include "file_stream.h"
#include "stream_errors.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The stream's flock goes through here, so that a test can play another
// program that takes the file in the instant before the stream locks it.
// Without a hook it is the system call itself.
static std::function<void(int)> BeforeNextLock;

extern "C" int flock(int Handle, int Operation) {
  if (BeforeNextLock) {
    const auto Hook = std::move(BeforeNextLock);
    BeforeNextLock = nullptr;
    Hook(Handle);
  }
  return static_cast<int>(syscall(SYS_flock, Handle, Operation));
}

namespace {

class FileStreamTest : public ::testing::Test {
protected:
  TTempDir FDir;
  fs::path File(const char* Name) const { return FDir.Path() / Name; }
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
  Second.Create(File("a"));  // the lock went with the close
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

TEST_F(FileStreamTest, FileTakenByAnotherBeforeTheLockStaysTheirs) {
  // Create makes the file, another program opens it, locks it and writes
  // before Create gets its lock: the file is the other's now and must stay.
  int Other = -1;
  BeforeNextLock = [&](int) {
    Other = open(File("out").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(Other, 0);
    ASSERT_EQ(syscall(SYS_flock, Other, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(write(Other, "theirs", 6), 6);
  };
  TFileStream Stream;
  EXPECT_THROW(Stream.Create(File("out")), EFCreateError);
  EXPECT_FALSE(Stream.IsOpen());
  EXPECT_EQ(ReadBytes(File("out")), (TBytes{'t', 'h', 'e', 'i', 'r', 's'}));
  if (Other >= 0) close(Other);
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
