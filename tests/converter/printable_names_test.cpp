// Names with control characters show them escaped in bmpico's messages, so
// that a name cannot drive the terminal or split the line.
#include "converter_test.h"

namespace bmpico {

namespace {

namespace fs = std::filesystem;

TEST_F(TConverterTest, AMissingInputsNameIsEscaped) {
  const TRunResult Result = Run({"a\nb\x1b]0;title\a.bmp"});
  EXPECT_EQ(Result.ExitStatus, StreamErrorExit);
  EXPECT_EQ(Result.Err,
            "EFOpenError: Unable to open file \"a\\nb\\x1b]0;title\\x07.bmp\": No such file or directory\n");
}

TEST_F(TConverterTest, AnOutputsNameIsEscaped) {
  WriteBytes(Dir() / "x\x1b[2J\n.bmp", TBitmapFile().Bytes);
  fs::create_directory(Dir() / "x\x1b[2J\n.ico");
  const TRunResult Result = Run({"x\x1b[2J\n.bmp"});
  EXPECT_EQ(Result.ExitStatus, StreamErrorExit);
  EXPECT_EQ(Result.Err, "EFCreateError: Unable to create file \"x\\x1b[2J\\n.ico\": Is a directory\n");
}

}  // namespace

}  // namespace bmpico
