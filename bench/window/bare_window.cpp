// The floor for the start-up benchmark: a bare FLTK window of the editor's
// client size at the editor's place, with a caption, and nothing else.
//   bare_fltk_window CAPTION [WIDTH HEIGHT]   (default 387 x 346, the
//   editor's window for entries up to 32 x 32)
#include <cstdlib>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

int main(int argc, char** argv) {
  const int width = argc > 3 ? std::atoi(argv[2]) : 387;
  const int height = argc > 3 ? std::atoi(argv[3]) : 346;
  Fl_Double_Window window(194, 110, width, height, argc > 1 ? argv[1] : "bare");
  window.end();
  window.size_range(width, height, width, height);
  window.show();
  return Fl::run();
}
