// What the xcurconv tests under Xvfb ask of libXcursor and the X server:
//   x_cursor_probe pointer SOURCE XCURSOR SIZE
//       makes the size-SIZE images of the Xcursor file the pointer of a
//       window under the pointer, then waits until XFixes reports that
//       pointer with the pixels and hotspot of SOURCE's image of that size
//   x_cursor_probe theme NAME SOURCE SIZE
//       looks NAME up through libXcursor's theme search (XCURSOR_PATH,
//       XCURSOR_THEME) and compares its first image with SOURCE's
//   x_cursor_probe shown SOURCE SIZE
//       waits until XFixes reports the pointer shown where it is now (over
//       another program's window) with the pixels and hotspot of SOURCE's
//       image of that size
//   x_cursor_probe same XCURSOR_A XCURSOR_B
//       both files, read by libXcursor, hold the same images in the same
//       order (nominal size, size, hotspot, delay aside, pixels)
// SOURCE is the Windows file (.cur or .ani; its first step) the Xcursor
// file was made from, read with xcurconv's own reader: XOR pixels resolved,
// alpha premultiplied. Exit status 0 when equal, 1 on a difference (a line
// on stderr), 2 on bad use.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "document/picture.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "base/streams.h"
#include "xcursor/targets.h"

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

using namespace tandor;
using namespace tandor::xcur;

constexpr int WaitMs = 10000;
constexpr int WindowSide = 300;

struct TExpected {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t HotX = 0;
  int32_t HotY = 0;
  std::vector<uint32_t> Argb;
};

TExpected Expected(const std::string& Source, int32_t Size) {
  TNotes notes;
  tandor::TMemoryStream in(tandor::fixtures::ReadFileBytes(Source));
  // Read as xcurconv reads it for the target it converts it to.
  const TTarget* target = DefaultTarget(DetectKind(in));
  const TCursor set = ReadCursor(in, Source, target != nullptr ? target->Holds() : TFormatHolds{}, notes);
  for (const TSizedImage& image : set.Frames.at(set.Steps.at(0).Frame).Images) {
    if (image.Nominal != Size) continue;
    TExpected e{image.Picture.Width, image.Picture.Height, image.HotX, image.HotY, {}};
    for (const tandor::TRgba& p : image.Picture.Pixels) e.Argb.push_back(PremultipliedArgb(p));
    return e;
  }
  std::fprintf(stderr, "x_cursor_probe: %s has no image of %d pixels\n", Source.c_str(), Size);
  std::exit(2);
}

// Empty when equal, else what differs.
template <typename Pixel>
std::string Difference(const TExpected& E, int32_t W, int32_t H, int32_t HotX, int32_t HotY, const Pixel* Pixels) {
  if (W != E.Width || H != E.Height) return "size " + std::to_string(W) + "x" + std::to_string(H);
  if (HotX != E.HotX || HotY != E.HotY) return "hotspot " + std::to_string(HotX) + "," + std::to_string(HotY);
  for (size_t i = 0; i < E.Argb.size(); ++i)
    if (static_cast<uint32_t>(Pixels[i]) != E.Argb[i])
      return "pixel " + std::to_string(i) + " is " + std::to_string(static_cast<uint32_t>(Pixels[i])) + ", expected " +
             std::to_string(E.Argb[i]);
  return "";
}

// Empty once XFixes reports the pointer as Expected (Move run before each
// look), else what differed at the last look before WaitMs ran out.
template <typename Move>
std::string WaitForShown(Display* Shown, const TExpected& Expected, Move MovePointer) {
  std::string difference = "no pointer image";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    MovePointer();
    XSync(Shown, False);
    if (XFixesCursorImage* shown = XFixesGetCursorImage(Shown)) {
      difference = Difference(Expected, shown->width, shown->height, shown->xhot, shown->yhot, shown->pixels);
      XFree(shown);
      if (difference.empty()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return difference;
}

int Pointer(const std::string& Source, const std::string& File, int32_t Size) {
  const TExpected expected = Expected(Source, Size);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_cursor_probe: cannot open the display\n");
    return 2;
  }
  XcursorImages* images = XcursorFilenameLoadImages(File.c_str(), Size);
  if (images == nullptr) {
    std::fprintf(stderr, "x_cursor_probe: libXcursor cannot load %s\n", File.c_str());
    return 1;
  }
  const Cursor cursor = XcursorImagesLoadCursor(display, images);
  XcursorImagesDestroy(images);
  const Window root = DefaultRootWindow(display);
  const Window window = XCreateSimpleWindow(display, root, 0, 0, WindowSide, WindowSide, 0, 0, 0);
  XDefineCursor(display, window, cursor);
  XMapRaised(display, window);
  XSync(display, False);
  const std::string difference = WaitForShown(
      display, expected, [&] { XWarpPointer(display, None, window, 0, 0, 0, 0, WindowSide / 2, WindowSide / 2); });
  XCloseDisplay(display);
  if (!difference.empty()) {
    std::fprintf(stderr, "x_cursor_probe: the pointer differs from %s at %d pixels: %s\n", Source.c_str(), Size,
                 difference.c_str());
    return 1;
  }
  return 0;
}

int Shown(const std::string& Source, int32_t Size) {
  const TExpected expected = Expected(Source, Size);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_cursor_probe: cannot open the display\n");
    return 2;
  }
  const std::string difference = WaitForShown(display, expected, [] {});
  XCloseDisplay(display);
  if (!difference.empty()) {
    std::fprintf(stderr, "x_cursor_probe: the pointer shown differs from %s at %d pixels: %s\n", Source.c_str(), Size,
                 difference.c_str());
    return 1;
  }
  return 0;
}

int Theme(const std::string& Name, const std::string& Source, int32_t Size) {
  const TExpected expected = Expected(Source, Size);
  const char* theme = std::getenv("XCURSOR_THEME");
  XcursorImages* images = XcursorLibraryLoadImages(Name.c_str(), theme, Size);
  if (images == nullptr || images->nimage < 1) {
    std::fprintf(stderr, "x_cursor_probe: theme %s has no cursor %s\n", theme ? theme : "(none)", Name.c_str());
    return 1;
  }
  const XcursorImage& image = *images->images[0];
  const std::string difference = Difference(expected, image.width, image.height, image.xhot, image.yhot, image.pixels);
  XcursorImagesDestroy(images);
  if (!difference.empty()) {
    std::fprintf(stderr, "x_cursor_probe: %s differs from %s: %s\n", Name.c_str(), Source.c_str(), difference.c_str());
    return 1;
  }
  return 0;
}

int Same(const std::string& A, const std::string& B) {
  XcursorImages* a = XcursorFilenameLoadAllImages(A.c_str());
  XcursorImages* b = XcursorFilenameLoadAllImages(B.c_str());
  std::string difference;
  if (a == nullptr || b == nullptr) {
    difference = "cannot be read";
  } else if (a->nimage != b->nimage) {
    difference = std::to_string(a->nimage) + " against " + std::to_string(b->nimage) + " images";
  } else {
    for (int i = 0; i < a->nimage && difference.empty(); ++i) {
      const XcursorImage& x = *a->images[i];
      const XcursorImage& y = *b->images[i];
      if (x.size != y.size || x.width != y.width || x.height != y.height || x.xhot != y.xhot || x.yhot != y.yhot ||
          !std::equal(x.pixels, x.pixels + size_t{x.width} * x.height, y.pixels))
        difference = "image " + std::to_string(i + 1) + " differs";
    }
  }
  if (a != nullptr) XcursorImagesDestroy(a);
  if (b != nullptr) XcursorImagesDestroy(b);
  if (difference.empty()) return 0;
  std::fprintf(stderr, "x_cursor_probe: %s and %s: %s\n", A.c_str(), B.c_str(), difference.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "pointer" && argc == 5) return Pointer(argv[2], argv[3], std::atoi(argv[4]));
  if (command == "theme" && argc == 5) return Theme(argv[2], argv[3], std::atoi(argv[4]));
  if (command == "shown" && argc == 4) return Shown(argv[2], std::atoi(argv[3]));
  if (command == "same" && argc == 4) return Same(argv[2], argv[3]);
  std::fprintf(
      stderr,
      "usage: x_cursor_probe pointer SOURCE XCURSOR SIZE | theme NAME SOURCE SIZE | shown SOURCE SIZE | same A B\n");
  return 2;
}
