// bmpico: converts a 630-byte 32x32 16-colour bitmap into a 766-byte icon
// and back, choosing the direction by the input's size alone. The output is
// written next to the input under the name ChangeExt gives. The one argument
// is a file name unless it is exactly --help or --version.
#include "change_ext.h"
#include "console.h"
#include "conversion.h"
#include "exit_status.h"
#include "messages.h"
#include "records.h"
#include "stream_errors.h"

#include <signal.h>
#include "project_version.h"

#include <string>
#include <string_view>

namespace bmpico {
namespace {

int ConvertFile(const std::string& InName) {
  InFile.OpenRead(InName);
  const std::int64_t Size = InFile.Size();
  int Status = ConvertedStatus;
  try {
    if (Size == BitmapFileSize) {
      BitmapToIcon(ChangeExt(InName, "ico"));
    } else if (Size == IconFileSize) {
      IconToBitmap(ChangeExt(InName, "bmp"));
    } else {
      WriteLine(ExpectedBitmapOrIconMessage);
      Status = RefusedStatus;
    }
  } catch (const ERefusedInput& Refusal) {
    WriteLine(Refusal.what());
    Status = RefusedStatus;
  }
  InFile.Close();
  return Status;
}

}  // namespace
}  // namespace bmpico

int main(int argc, char** argv) {
  using namespace bmpico;
  ReserveStandardHandles();
  // A write past the file-size limit then comes short (a write error,
  // status 217, the old output untouched) instead of killing the program.
  signal(SIGXFSZ, SIG_IGN);
  if (argc != 2) {
    WriteErrorLine(UsageMessage);
    return UsageStatus;
  }
  // Only the exact words are options; every other argument is a file name.
  const std::string_view Argument = argv[1];
  if (Argument == HelpOption) {
    WriteLine(HelpText);
    return AnsweredStatus;
  }
  if (Argument == VersionOption) {
    WriteLine(std::string("bmpico ") + ProjectVersion);
    return AnsweredStatus;
  }
  try {
    return ConvertFile(argv[1]);
  } catch (const EStreamError& Error) {
    WriteErrorLine(std::string(Error.Kind()) + ": " + Error.what());
    return StreamErrorStatus;
  }
}
