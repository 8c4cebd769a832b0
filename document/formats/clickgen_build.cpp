/*
 * Each function here refuses its input with EInputRefused before looking at any argument, so
 * callers get an exception and never a partial result.
 */
#include "document/formats/clickgen_build.h"

#include "document/reading.h"

namespace tandor {

TBuildFile ReadBuildFile(const std::string&, const TBuildOptions&, IThemeReport&) {
  throw EInputRefused("build files are not read yet");
}

std::vector<TColorSwap> ParseColorSwaps(const std::string&) { throw EInputRefused("--colors is not read yet"); }

std::vector<TColorSwap> ReadRenderJsonColors(const std::string&, const std::string&) {
  throw EInputRefused("render.json is not read yet");
}

}  // namespace tandor
