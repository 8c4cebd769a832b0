// tandor-thumbnailer: PNG thumbnails of cursor and icon files for file
// managers (share/thumbnailers/tandor.thumbnailer). See thumbnail.h.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "thumbnailer/thumbnail.h"

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails (EFBIG) and the output is
  // refused cleanly, instead of the process being killed part way.
  ::signal(SIGXFSZ, SIG_IGN);
  return tandor::thumb::RunThumbnailer(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
