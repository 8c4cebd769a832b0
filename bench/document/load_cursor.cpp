// Loads a cursor file and reports its entry count; with --make N, first
// writes an N-entry 8-bit file to that name. Used to measure peak memory:
//   load_cursor --make 10000 big.cur && /usr/bin/time -v load_cursor big.cur
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "document/cursor_data.h"
#include "tests/fixtures/cursor_fixtures.h"

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
      tandor::fixtures::WriteFileBytes(argv[3], tandor::fixtures::BuildCursorFile(std::atoi(argv[2]), {8}));
      return 0;
    }
    if (argc != 2) {
      std::fprintf(stderr, "usage: load_cursor FILE | load_cursor --make N FILE\n");
      return 2;
    }
    tandor::TCursorData data;
    data.LoadFromFile(argv[1]);
    std::printf("%d entries\n", data.Count());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "load_cursor: %s\n", e.what());
    return 1;
  }
  return 0;
}
