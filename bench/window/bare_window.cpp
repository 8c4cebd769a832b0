// The floor for the start-up benchmark: a bare FLTK window of the editor's
// client size at the editor's place, with a caption, and nothing else.
//   bare_fltk_window CAPTION
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

int main(int argc, char** argv) {
  Fl_Double_Window window(194, 110, 387, 346, argc > 1 ? argv[1] : "bare");
  window.end();
  window.size_range(387, 346, 387, 346);
  window.show();
  return Fl::run();
}
