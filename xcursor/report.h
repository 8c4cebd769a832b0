// What xcurconv tells the person running it: progress (-v) on standard
// output; refusals and notes on standard error, one line each, naming the
// file. Counts refusals for the exit status. Every line shows its names,
// chunk ids and other outside text with control characters escaped (see
// base/printable.h), so that nothing printed can drive the terminal or
// split a line.
#pragma once

#include <ostream>
#include <string>

#include "document/theme.h"
#include "xcursor/errors.h"

namespace tandor::xcur {

// Also where the theme readers and writers report (IThemeReport).
class TReport : public IThemeReport {
public:
  TReport(std::ostream& Out, std::ostream& Err, bool Verbose) : FOut(Out), FErr(Err), FVerbose(Verbose) {}
  // A copy would write to the same streams but count its refusals apart,
  // and those would be missing from the exit status.
  TReport(const TReport&) = delete;
  TReport& operator=(const TReport&) = delete;
  void Refused(const std::string& File, const std::string& Reason) override;
  // Error worded as CommandLineText does (base/errors.h).
  void Refused(const std::string& File, const std::exception& Error);
  void Note(const std::string& File, const std::string& Text) override;
  void Notes(const std::string& File, const TNotes& Texts);
  void Progress(const std::string& Text) override;
  int RefusedCount() const { return FRefused; }

private:
  std::ostream& FOut;
  std::ostream& FErr;
  bool FVerbose;
  int FRefused = 0;
};

}  // namespace tandor::xcur
