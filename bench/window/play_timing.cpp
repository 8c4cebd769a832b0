// How late the editor's animation steps are shown in a real window: opens
// FILE.ani in tandor's window (FLTK), plays it (Space) for SECONDS, then
// prints the lateness of every step shown after the first (the time the
// timer fired minus the step's due time, scheduled from the start):
//   play_timing FILE.ani SECONDS
// Output: "steps N median M ms max X ms" (and each value with -v).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "editor/animation_view.h"
#include "editor/form1.h"
#include "platform/application.h"
#include "platform/fltk/fltk_backend.h"
#include "platform/keys.h"

int main(int argc, char** argv) {
  using namespace tandor;
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: play_timing FILE.ani SECONDS [-v]\n");
    return 2;
  }
  const double seconds = std::atof(argv[2]);
  const bool verbose = argc == 4 && std::strcmp(argv[3], "-v") == 0;
  // The window is mapped and drawn before the play starts.
  constexpr double SettleSeconds = 0.5;
  try {
    TFltkBackend backend;
    std::vector<double> lateness;
    int status = 0;
    {
      TApplication application(backend, {"tandor", argv[1]}, ExecutablePath(argv[0]));
      application.Initialize();
      TForm1* form = application.CreateForm<TForm1>();
      backend.StartTimer(SettleSeconds, [form] { form->KeyDown(VK_SPACE, 0); });
      backend.StartTimer(SettleSeconds + seconds, [form, &lateness] {
        lateness = form->AnimationView().Lateness();
        form->KeyDown(VK_SPACE, 0);
        form->Close();
      });
      status = application.Run();
    }
    if (lateness.empty()) {
      std::fprintf(stderr, "play_timing: no step was shown (status %d)\n", status);
      return 1;
    }
    if (verbose)
      for (double late : lateness) std::printf("%.3f\n", late * 1000);
    std::vector<double> sorted = lateness;
    std::sort(sorted.begin(), sorted.end());
    std::printf("steps %zu median %.3f ms max %.3f ms min %.3f ms\n", sorted.size(), sorted[sorted.size() / 2] * 1000,
                sorted.back() * 1000, sorted.front() * 1000);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "play_timing: %s\n", e.what());
    return 1;
  }
}
