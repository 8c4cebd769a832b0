// What the end-to-end tests ask of the X server directly:
//   x_probe close WINDOW            send WM_DELETE_WINDOW (a real close request)
//   x_probe pointer-save OUT        write the current pointer image
//   x_probe pointer-wait FILE MS    wait until the pointer image equals FILE
//   x_probe pixel-wait X Y RRGGBB MS  wait until a screen pixel has a colour
//   x_probe send-drag WINDOW < POINTS   press button 1 at the first point
//                                   (window coordinates, "x y" a line), move
//                                   to every other one, release at the last;
//                                   sent at once with XSendEvent
//   x_probe key-time WINDOW KEY X Y RRGGBB MS  send KEY (an X key symbol
//                                   name, "ctrl+" or "shift+" before it)
//                                   with XSendEvent, wait until a screen
//                                   pixel has a colour; print the
//                                   microseconds between
//   x_probe window-wait NAME MS     wait until a top-level window named NAME
//                                   is viewable (polls every millisecond;
//                                   xdotool search --sync polls every 0.5 s)
//   x_probe clipboard-manager OUT MS  be a clipboard manager (owner of
//                                   CLIPBOARD_MANAGER; prints "ready" once
//                                   it is) for one SAVE_TARGETS request:
//                                   the requestor must list image/png in
//                                   its property; the CLIPBOARD's image/png
//                                   (INCR included) is written to OUT, and
//                                   the request answered
// Pointer files: "TPTR W H HOTX HOTY\n" then W*H*4 bytes of premultiplied
// RGBA, rows top first. Exit status 0 on success, 1 on a mismatch or a
// timeout (with a line on stderr), 2 on bad use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/pointer_file.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TDisplayCloser {
  void operator()(Display* D) const { XCloseDisplay(D); }
};
using TDisplay = std::unique_ptr<Display, TDisplayCloser>;

TDisplay OpenDisplay() {
  TDisplay display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "x_probe: cannot open the display\n");
    std::exit(2);
  }
  return display;
}

int CloseWindow(const char* WindowId) {
  TDisplay display = OpenDisplay();
  const Window window = std::strtoul(WindowId, nullptr, 0);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display.get(), window, False, NoEventMask, &event);
  XSync(display.get(), False);
  return 0;
}

tandor::e2e::TPointerPicture CurrentPointer(Display* D) {
  tandor::e2e::TPointerPicture p;
  XFixesCursorImage* image = XFixesGetCursorImage(D);
  if (!image) return p;
  p.Width = image->width;
  p.Height = image->height;
  p.HotX = image->xhot;
  p.HotY = image->yhot;
  p.Rgba.reserve(static_cast<size_t>(p.Width) * p.Height * 4);
  for (size_t i = 0; i < static_cast<size_t>(p.Width) * p.Height; ++i) {
    const unsigned long argb = image->pixels[i];
    p.Rgba.push_back(static_cast<uint8_t>(argb >> 16));
    p.Rgba.push_back(static_cast<uint8_t>(argb >> 8));
    p.Rgba.push_back(static_cast<uint8_t>(argb));
    p.Rgba.push_back(static_cast<uint8_t>(argb >> 24));
  }
  XFree(image);
  return p;
}

bool HasXFixes(Display* D) {
  int event = 0, error = 0;
  return XFixesQueryExtension(D, &event, &error);
}

int SavePointer(const char* Path) {
  TDisplay display = OpenDisplay();
  if (!HasXFixes(display.get())) {
    std::fprintf(stderr, "x_probe: no XFIXES extension\n");
    return 1;
  }
  tandor::e2e::WritePointerFile(Path, CurrentPointer(display.get()));
  return 0;
}

int WaitPointer(const char* Path, int TimeoutMs) {
  TDisplay display = OpenDisplay();
  if (!HasXFixes(display.get())) {
    std::fprintf(stderr, "x_probe: no XFIXES extension\n");
    return 1;
  }
  const tandor::e2e::TPointerPicture expected = tandor::e2e::ReadPointerFile(Path);
  const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs);
  tandor::e2e::TPointerPicture seen;
  do {
    seen = CurrentPointer(display.get());
    if (seen == expected) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (Clock::now() < deadline);
  std::fprintf(stderr, "x_probe: pointer is %s, expected %s\n", Describe(seen).c_str(), Describe(expected).c_str());
  return 1;
}

// Polls a screen pixel every millisecond until it has colour Hex.
int PollPixel(Display* D, int X, int Y, const char* Hex, int TimeoutMs) {
  const unsigned long want = std::strtoul(Hex, nullptr, 16);
  const Window root = DefaultRootWindow(D);
  const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs);
  unsigned long seen = 0;
  do {
    XImage* image = XGetImage(D, root, X, Y, 1, 1, AllPlanes, ZPixmap);
    if (image) {
      seen = XGetPixel(image, 0, 0) & 0xFFFFFF;
      XDestroyImage(image);
      if (seen == want) return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (Clock::now() < deadline);
  std::fprintf(stderr, "x_probe: pixel %d,%d is %06lx, expected %06lx\n", X, Y, seen, want);
  return 1;
}

int WaitPixel(int X, int Y, const char* Hex, int TimeoutMs) {
  TDisplay display = OpenDisplay();
  return PollPixel(display.get(), X, Y, Hex, TimeoutMs);
}

int KeyTime(const char* WindowId, std::string Key, int X, int Y, const char* Hex, int TimeoutMs) {
  TDisplay display = OpenDisplay();
  const Window window = std::strtoul(WindowId, nullptr, 0);
  unsigned state = 0;
  for (const auto& [prefix, mask] : {std::pair<std::string, unsigned>{"ctrl+", ControlMask}, {"shift+", ShiftMask}}) {
    if (Key.rfind(prefix, 0) == 0) {
      state |= mask;
      Key.erase(0, prefix.size());
    }
  }
  const KeySym symbol = XStringToKeysym(Key.c_str());
  if (symbol == NoSymbol) return 2;
  XEvent event{};
  XKeyEvent& k = event.xkey;
  k.display = display.get();
  k.window = window;
  k.root = DefaultRootWindow(display.get());
  k.time = CurrentTime;
  k.state = state;
  k.keycode = XKeysymToKeycode(display.get(), symbol);
  k.same_screen = True;
  const auto start = Clock::now();
  for (int type : {KeyPress, KeyRelease}) {
    k.type = type;
    XSendEvent(display.get(), window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XFlush(display.get());
  if (PollPixel(display.get(), X, Y, Hex, TimeoutMs) != 0) return 1;
  std::printf("%lld\n", static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count()));
  return 0;
}

bool ViewableWindowNamed(Display* D, const std::string& Name) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(D, DefaultRootWindow(D), &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(D, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    char* name = nullptr;
    if (XFetchName(D, children[i], &name) && name) {
      found = Name == name;
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

int WaitWindow(const std::string& Name, int TimeoutMs) {
  TDisplay display = OpenDisplay();
  const auto deadline = Clock::now() + std::chrono::milliseconds(TimeoutMs);
  do {
    if (ViewableWindowNamed(display.get(), Name)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (Clock::now() < deadline);
  std::fprintf(stderr, "x_probe: no viewable window named %s\n", Name.c_str());
  return 1;
}

// Sends a whole drag at once, faster than any input device, so that the
// time until it shows is the window's own.
int SendDrag(const char* WindowId) {
  TDisplay display = OpenDisplay();
  const Window window = std::strtoul(WindowId, nullptr, 0);
  std::vector<std::pair<int, int>> points;
  int x = 0, y = 0;
  while (std::scanf("%d %d", &x, &y) == 2) points.emplace_back(x, y);
  if (points.empty()) return 2;
  Window child = 0;
  int rootX = 0, rootY = 0;
  XTranslateCoordinates(display.get(), window, DefaultRootWindow(display.get()), 0, 0, &rootX, &rootY, &child);
  auto send = [&](int Type, int X, int Y, unsigned State) {
    XEvent event{};
    event.type = Type;
    XButtonEvent& b = event.xbutton;  // motion events share the layout
    b.display = display.get();
    b.window = window;
    b.root = DefaultRootWindow(display.get());
    b.time = CurrentTime;
    b.x = X;
    b.y = Y;
    b.x_root = rootX + X;
    b.y_root = rootY + Y;
    b.state = State;
    b.same_screen = True;
    if (Type == MotionNotify) {
      event.xmotion.is_hint = NotifyNormal;
    } else {
      b.button = Button1;
    }
    const long mask = Type == MotionNotify  ? PointerMotionMask | ButtonMotionMask
                      : Type == ButtonPress ? ButtonPressMask
                                            : ButtonReleaseMask;
    XSendEvent(display.get(), window, False, mask, &event);
  };
  send(ButtonPress, points.front().first, points.front().second, 0);
  for (size_t i = 1; i < points.size(); ++i) send(MotionNotify, points[i].first, points[i].second, Button1Mask);
  send(ButtonRelease, points.back().first, points.back().second, Button1Mask);
  XSync(display.get(), False);
  return 0;
}

// The clipboard manager: the X conversations it holds, on one window.
class TClipboardManager {
public:
  explicit TClipboardManager(Display* D)
      : FDpy(D),
        FWindow(XCreateSimpleWindow(D, DefaultRootWindow(D), -10, -10, 1, 1, 0, 0, 0)),
        FManager(Intern("CLIPBOARD_MANAGER")),
        FSaveTargets(Intern("SAVE_TARGETS")),
        FClipboard(Intern("CLIPBOARD")),
        FImagePng(Intern("image/png")),
        FIncr(Intern("INCR")),
        FData(Intern("X_PROBE_SAVED")) {
    XSelectInput(D, FWindow, PropertyChangeMask);
  }

  // Takes CLIPBOARD_MANAGER and tells the root window so (ICCCM 2.8).
  bool Acquire() {
    XChangeProperty(FDpy, FWindow, FData, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event{};
    if (!WaitFor(PropertyNotify, event, Clock::now() + std::chrono::seconds(5))) return false;
    const Time time = event.xproperty.time;
    XSetSelectionOwner(FDpy, FManager, FWindow, time);
    if (XGetSelectionOwner(FDpy, FManager) != FWindow) return false;
    XEvent announce{};
    announce.xclient.type = ClientMessage;
    announce.xclient.window = DefaultRootWindow(FDpy);
    announce.xclient.message_type = Intern("MANAGER");
    announce.xclient.format = 32;
    announce.xclient.data.l[0] = static_cast<long>(time);
    announce.xclient.data.l[1] = static_cast<long>(FManager);
    announce.xclient.data.l[2] = static_cast<long>(FWindow);
    XSendEvent(FDpy, DefaultRootWindow(FDpy), False, StructureNotifyMask, &announce);
    XFlush(FDpy);
    return true;
  }

  // Serves one SAVE_TARGETS request; 0 when it saved, 1 otherwise.
  int SaveOnce(const char* OutPath, Clock::time_point Deadline) {
    XEvent event{};
    while (WaitFor(SelectionRequest, event, Deadline)) {
      const XSelectionRequestEvent request = event.xselectionrequest;
      if (request.selection != FManager || request.target != FSaveTargets) {
        Reply(request, None);
        continue;
      }
      std::vector<uint8_t> png;
      const bool saved = ListsImagePng(request) && Fetch(request.time, png, Deadline) && WriteFile(OutPath, png);
      if (saved) {
        // A side-effect target answers with an empty property of type NULL.
        XChangeProperty(FDpy, request.requestor, request.property, Intern("NULL"), 32, PropModeReplace, nullptr, 0);
      }
      Reply(request, saved ? request.property : None);
      if (!saved) std::fprintf(stderr, "x_probe: the clipboard could not be saved\n");
      return saved ? 0 : 1;
    }
    std::fprintf(stderr, "x_probe: no SAVE_TARGETS request came\n");
    return 1;
  }

private:
  Atom Intern(const char* Name) { return XInternAtom(FDpy, Name, False); }

  // Waits for an event of Type on our window; false at the deadline.
  bool WaitFor(int Type, XEvent& Event, Clock::time_point Deadline) {
    while (Clock::now() < Deadline) {
      while (XPending(FDpy) > 0) {
        XNextEvent(FDpy, &Event);
        if (Event.type == Type && Event.xany.window == FWindow) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // The requestor's property must hold image/png among its ATOMs; this
  // manager insists on the list, so that a request without one fails.
  bool ListsImagePng(const XSelectionRequestEvent& Request) {
    if (Request.property == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(FDpy, Request.requestor, Request.property, 0, 1024, False, XA_ATOM, &type, &format, &count,
                           &after, &data) != Success)
      return false;
    bool found = false;
    if (type == XA_ATOM && format == 32) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      found = std::find(atoms, atoms + count, FImagePng) != atoms + count;
    }
    if (data) XFree(data);
    if (!found) std::fprintf(stderr, "x_probe: the SAVE_TARGETS property does not list image/png\n");
    return found;
  }

  // Reads and deletes our property, appending its bytes to Bytes; its type.
  Atom TakeData(std::vector<uint8_t>& Bytes) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(FDpy, FWindow, FData, 0, 64 << 20, True, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success)
      return None;
    if (format == 8 && type != FIncr) Bytes.insert(Bytes.end(), data, data + count);
    if (data) XFree(data);
    return type;
  }

  // The CLIPBOARD's image/png, by INCR when its owner sends it so.
  bool Fetch(Time When, std::vector<uint8_t>& Png, Clock::time_point Deadline) {
    XDeleteProperty(FDpy, FWindow, FData);
    XConvertSelection(FDpy, FClipboard, FImagePng, FData, FWindow, When);
    XFlush(FDpy);
    XEvent event{};
    if (!WaitFor(SelectionNotify, event, Deadline) || event.xselection.property == None) return false;
    const Atom type = TakeData(Png);
    XFlush(FDpy);
    if (type == FImagePng) return true;
    if (type != FIncr) return false;
    // Deleting the INCR property asked for the first chunk; an empty chunk
    // ends the stream.
    for (;;) {
      do {
        if (!WaitFor(PropertyNotify, event, Deadline)) return false;
      } while (event.xproperty.atom != FData || event.xproperty.state != PropertyNewValue);
      const size_t before = Png.size();
      if (TakeData(Png) != FImagePng) return false;
      XFlush(FDpy);
      if (Png.size() == before) return true;
    }
  }

  static bool WriteFile(const char* Path, const std::vector<uint8_t>& Bytes) {
    std::ofstream out(Path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    return static_cast<bool>(out.flush());
  }

  void Reply(const XSelectionRequestEvent& Request, Atom Property) {
    XEvent event{};
    XSelectionEvent& reply = event.xselection;
    reply.type = SelectionNotify;
    reply.requestor = Request.requestor;
    reply.selection = Request.selection;
    reply.target = Request.target;
    reply.property = Property;
    reply.time = Request.time;
    XSendEvent(FDpy, Request.requestor, False, NoEventMask, &event);
    XFlush(FDpy);
  }

  Display* FDpy;
  Window FWindow;
  Atom FManager, FSaveTargets, FClipboard, FImagePng, FIncr, FData;
};

// A requestor that went away meanwhile is the requestor's business.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

int ClipboardManager(const char* OutPath, int TimeoutMs) {
  TDisplay display = OpenDisplay();
  XSetErrorHandler(IgnoreXError);
  TClipboardManager manager(display.get());
  if (!manager.Acquire()) {
    std::fprintf(stderr, "x_probe: CLIPBOARD_MANAGER could not be taken\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return manager.SaveOnce(OutPath, Clock::now() + std::chrono::milliseconds(TimeoutMs));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "close" && argc == 3) return CloseWindow(argv[2]);
    if (command == "pointer-save" && argc == 3) return SavePointer(argv[2]);
    if (command == "pointer-wait" && argc == 4) return WaitPointer(argv[2], std::atoi(argv[3]));
    if (command == "send-drag" && argc == 3) return SendDrag(argv[2]);
    if (command == "clipboard-manager" && argc == 4) return ClipboardManager(argv[2], std::atoi(argv[3]));
    if (command == "window-wait" && argc == 4) return WaitWindow(argv[2], std::atoi(argv[3]));
    if (command == "key-time" && argc == 8)
      return KeyTime(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), argv[6], std::atoi(argv[7]));
    if (command == "pixel-wait" && argc == 6)
      return WaitPixel(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], std::atoi(argv[5]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "x_probe: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: x_probe close WINDOW | pointer-save OUT | pointer-wait FILE MS | "
               "pixel-wait X Y RRGGBB MS | window-wait NAME MS | send-drag WINDOW < POINTS | "
               "key-time WINDOW KEY X Y RRGGBB MS | clipboard-manager OUT MS\n");
  return 2;
}
