/*
 * Writes each message as one flushed line, refusals and notes to FErr and progress to FOut, and
 * counts the refusals on the way.
 */
#include "xcursor/report.h"

#include "base/printable.h"

namespace tandor::xcur {

namespace {
constexpr const char* Program = "xcurconv: ";
}

void TReport::Refused(const std::string& File, const std::string& Reason) {
  ++FRefused;
  FErr << Program << Printable(File) << ": " << Printable(Reason) << '\n' << std::flush;
}

// Goes through the overload above, which counts the refusal once and escapes the text.
void TReport::Refused(const std::string& File, const std::exception& Error) { Refused(File, CommandLineText(Error)); }

void TReport::Note(const std::string& File, const std::string& Text) {
  FErr << Program << Printable(File) << ": note: " << Printable(Text) << '\n' << std::flush;
}

void TReport::Notes(const std::string& File, const TNotes& Texts) {
  for (const std::string& text : Texts) Note(File, text);
}

void TReport::Progress(const std::string& Text) {
  if (FVerbose) FOut << Printable(Text) << '\n' << std::flush;
}

}  // namespace tandor::xcur
