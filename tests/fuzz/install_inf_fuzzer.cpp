// libFuzzer target for the install.inf reader, run on inputs as large as a
// theme's text file may be (1 MiB): every field it returns is within
// MaxInfFieldBytes however the %key% strings repeat each other, and its
// allocations stay small (CTest runs it with -malloc_limit_mb). What it
// reads is written back as an install.inf that reads back the same.
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "document/theme.h"
#include "document/formats/install_inf.h"
#include "document/cursor_names.h"

using namespace tandor;
namespace fuzz = tandor::xcur::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TScheme scheme;
  try {
    scheme = ReadInstallInf(std::vector<uint8_t>(Data, Data + Size));
  } catch (const EInputRefused&) {
    return 0;
  }
  fuzz::Check(scheme.Name.size() <= MaxInfFieldBytes, "a scheme name passes the cap");
  fuzz::Check(scheme.Inherits.size() <= MaxInfFieldBytes, "an inherited list passes the cap");
  fuzz::Check(scheme.Files.size() == Roles().size(), "not one file per role");
  for (const std::string& file : scheme.Files)
    fuzz::Check(file.size() <= MaxInfFieldBytes, "a file name passes the cap");

  // The files of a written scheme are role names (Arrow.cur, ...): only the
  // name and the inherited themes come from outside.
  TScheme written{scheme.Name, std::vector<std::string>(Roles().size()), scheme.Inherits};
  written.Files[0] = "Arrow.cur";
  try {
    const TScheme back = ReadInstallInf(WriteInstallInf(written));
    fuzz::Check(back.Name == InfSchemeName(scheme.Name), "the written scheme name reads back otherwise");
    fuzz::Check(InfSchemeName(back.Name) == back.Name, "cleaning the scheme name twice changes it");
    fuzz::Check(!IsWindowsDeviceName(back.Name), "the written scheme name is a device name");
    fuzz::Check(back.Inherits == InheritedThemes(scheme.Inherits), "the inherited themes read back otherwise");
    fuzz::Check(back.Files == written.Files, "the files read back otherwise");
  } catch (const EInputRefused& e) {
    std::fprintf(stderr, "%s\n", e.what());
    fuzz::Check(false, "a written install.inf is refused");
  }
  return 0;
}
