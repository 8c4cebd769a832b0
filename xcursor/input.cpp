/*
 * Reads a theme's text file whole through ReadFileUpTo, capped at MaxTextFileBytes.
 */
#include "xcursor/input.h"

#include "document/reading.h"

namespace tandor::xcur {

std::vector<uint8_t> ReadTextFile(const std::string& Path) {
  return ReadFileUpTo(Path, MaxTextFileBytes, "a text file of a theme");
}

}  // namespace tandor::xcur
