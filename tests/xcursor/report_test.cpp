// Every line xcurconv prints shows names, chunk ids and other outside text
// with control characters escaped.
#include "xcursor/report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/cli.h"
#include "tests/xcursor/xcurconv_run.h"

namespace tandor::xcur {
namespace {

// Holds a newline, an escape and a bell, which a terminal would act on. In kShown the newline
// becomes \n, while the other two take the form \x with two hex digits.
const std::string kName = "a\nb\x1b]0;title\a.cur";
const std::string kShown = "a\\nb\\x1b]0;title\\x07.cur";

// Refusals and notes go to the error stream and progress to the output stream. The name is escaped
// both as the subject of a line and inside the message text.
TEST(Report, EscapesEveryLine) {
  std::ostringstream out;
  std::ostringstream err;
  TReport report(out, err, true);
  report.Refused(kName, "cannot write " + kName);
  report.Note(kName, "chunk '\x1b[2J'");
  report.Progress(kName + " -> x");
  EXPECT_EQ(err.str(), "xcurconv: " + kShown + ": cannot write " + kShown + "\n" + "xcurconv: " + kShown +
                           ": note: chunk '\\x1b[2J'\n");
  EXPECT_EQ(out.str(), kShown + " -> x\n");
}

using testing::TRun;
using testing::Xcurconv;

TEST(Report, NamesAndChunkIdsOfRealRunsAreEscaped) {
  // No file of this name is made, so the run fails on the missing input and has to print the name.
  tandor::testing::TTempDir dir{"xcurconv-report"};
  // A missing input and an unknown option.
  TRun run = Xcurconv({dir.File(kName)});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Err.find('\x1b'), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(kShown + ": "), std::string::npos) << run.Err;
  run = Xcurconv({"--\x1b[2J"});
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(run.Err.find('\x1b'), std::string::npos) << run.Err;

  // An .ani chunk whose id is an escape sequence, claiming more than remains.
  std::vector<uint8_t> ani = fixtures::AnimatedCursor(1, {{0, 1}}, {32});
  // The id is four bytes and the size little-endian: 0xe8 0x03 is 1000, but no data follows the
  // header.
  const uint8_t chunk[] = {0x1b, '[', '2', 'J', 0xe8, 0x03, 0, 0};
  ani.insert(ani.end(), std::begin(chunk), std::end(chunk));
  // A RIFF size leaves out the 8 bytes of tag and size field. It is rewritten in bytes 4 to 7,
  // lowest byte first, so that the added chunk lies inside the RIFF data.
  const uint32_t riffSize = static_cast<uint32_t>(ani.size() - 8);
  for (int i = 0; i < 4; ++i) ani[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
  tandor::fixtures::WriteFileBytes(dir.File("bad.ani"), ani);
  run = Xcurconv({dir.File("bad.ani")});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_NE(run.Err.find("chunk '\\x1b[2J'"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Err.find('\x1b'), std::string::npos) << run.Err;
}

}  // namespace
}  // namespace tandor::xcur
