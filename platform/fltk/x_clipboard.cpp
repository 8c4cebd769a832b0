#include "platform/fltk/x_clipboard.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include <FL/Fl.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/fltk/no_display.h"

namespace tandor {

namespace {

using TClock = std::chrono::steady_clock;

// One INCR transfer under way to a requestor.
struct TIncrTransfer {
  Window Requestor = 0;
  Atom Property = 0;
  size_t Offset = 0;
  bool Done = false;
};

}  // namespace

struct TXClipboard::TImpl {
  Display* Dpy = nullptr;
  Window Owner = 0;
  Atom Clipboard = 0, Targets = 0, ImagePng = 0, Incr = 0, Property = 0, AtomAtom = XA_ATOM;
  Atom ClipboardManager = 0, SaveTargets = 0, SaveProperty = 0;
  std::vector<uint8_t> Offered;  // what we own the clipboard with (empty: not owner)
  std::vector<TIncrTransfer> Transfers;

  static void FdReady(int, void* Data) { static_cast<TXClipboard*>(Data)->ProcessEvents(); }
  static void Check(void* Data) {
    auto* self = static_cast<TXClipboard*>(Data);
    if (XPending(self->FImpl->Dpy) > 0) self->ProcessEvents();
  }

  void Handle(XEvent& Event) {
    switch (Event.type) {
      case SelectionRequest:
        Answer(Event.xselectionrequest);
        break;
      case SelectionClear:
        if (Event.xselectionclear.selection == Clipboard) Offered.clear();
        break;
      case PropertyNotify:
        if (Event.xproperty.state == PropertyDelete) NextChunk(Event.xproperty.window, Event.xproperty.atom);
        break;
      default:
        break;
    }
  }

  void Answer(const XSelectionRequestEvent& Request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = Request.display;
    reply.requestor = Request.requestor;
    reply.selection = Request.selection;
    reply.target = Request.target;
    reply.time = Request.time;
    // Old clients name no property: the target is the property then.
    const Atom property = Request.property != None ? Request.property : Request.target;
    reply.property = None;
    if (Request.selection == Clipboard && !Offered.empty()) {
      if (Request.target == Targets) {
        const Atom targets[] = {Targets, ImagePng};
        XChangeProperty(Dpy, Request.requestor, property, AtomAtom, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 2);
        reply.property = property;
      } else if (Request.target == ImagePng) {
        if (Offered.size() <= IncrChunkBytes) {
          XChangeProperty(Dpy, Request.requestor, property, ImagePng, 8, PropModeReplace, Offered.data(),
                          static_cast<int>(Offered.size()));
        } else {
          // INCR: the size announced, then chunks as the requestor deletes
          // the property (ICCCM 2.7.2).
          XSelectInput(Dpy, Request.requestor, PropertyChangeMask);
          const long size = static_cast<long>(Offered.size());
          XChangeProperty(Dpy, Request.requestor, property, Incr, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&size), 1);
          Transfers.push_back(TIncrTransfer{Request.requestor, property, 0, false});
        }
        reply.property = property;
      }
    }
    XEvent event{};
    event.xselection = reply;
    XSendEvent(Dpy, Request.requestor, False, NoEventMask, &event);
    XFlush(Dpy);
  }

  void NextChunk(Window Requestor, Atom Property) {
    for (auto it = Transfers.begin(); it != Transfers.end(); ++it) {
      if (it->Requestor != Requestor || it->Property != Property) continue;
      const size_t left = Offered.size() > it->Offset ? Offered.size() - it->Offset : 0;
      const size_t chunk = it->Done ? 0 : std::min(left, IncrChunkBytes);
      // A zero-length chunk ends the transfer.
      XChangeProperty(Dpy, Requestor, Property, ImagePng, 8, PropModeReplace,
                      chunk ? Offered.data() + it->Offset : nullptr, static_cast<int>(chunk));
      it->Offset += chunk;
      if (chunk == 0) {
        XSelectInput(Dpy, Requestor, NoEventMask);
        Transfers.erase(it);
      } else if (it->Offset >= Offered.size()) {
        it->Done = true;
      }
      XFlush(Dpy);
      return;
    }
  }

  // Waits for an event of Type on our window matching Match, handling
  // every other event meanwhile; false at the deadline.
  template <class TMatch>
  bool WaitFor(int Type, TMatch Match, XEvent& Found, TClock::time_point Deadline) {
    for (;;) {
      while (XPending(Dpy) > 0) {
        XEvent event;
        XNextEvent(Dpy, &event);
        if (event.type == Type && event.xany.window == Owner && Match(event)) {
          Found = event;
          return true;
        }
        Handle(event);
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now()).count();
      if (left <= 0) return false;
      pollfd fd{ConnectionNumber(Dpy), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(std::min<long long>(left, 100)));
    }
  }

  // A server time (ICCCM asks for one, not CurrentTime, for ownership and
  // conversions): the time of a zero-length append to our own property.
  Time ServerTime() {
    XChangeProperty(Dpy, Owner, Property, ImagePng, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    if (WaitFor(
            PropertyNotify, [&](const XEvent& E) { return E.xproperty.atom == Property; }, event,
            TClock::now() + std::chrono::milliseconds(ReplyTimeoutMs)))
      return event.xproperty.time;
    return CurrentTime;
  }

  // Asks the clipboard manager, when there is one, to save our offer
  // (freedesktop's clipboard manager convention, ICCCM 2.6.3 and 2.8): the
  // targets to save listed as ATOMs in a property of our window, then the
  // manager's requests answered until it replies, refusal included.
  void HandOver() {
    while (XPending(Dpy) > 0) {
      XEvent event;
      XNextEvent(Dpy, &event);
      Handle(event);
    }
    if (Offered.empty() || XGetSelectionOwner(Dpy, Clipboard) != Owner) return;
    if (XGetSelectionOwner(Dpy, ClipboardManager) == None) return;
    const Atom saved[] = {ImagePng};
    XChangeProperty(Dpy, Owner, SaveProperty, AtomAtom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(saved), 1);
    XConvertSelection(Dpy, ClipboardManager, SaveTargets, SaveProperty, Owner, ServerTime());
    XFlush(Dpy);
    XEvent reply;
    WaitFor(
        SelectionNotify,
        [&](const XEvent& E) {
          return E.xselection.selection == ClipboardManager && E.xselection.target == SaveTargets;
        },
        reply, TClock::now() + std::chrono::milliseconds(HandOverTimeoutMs));
  }

  // Reads and deletes our property; false when it is not of Type or too
  // large altogether.
  bool TakeProperty(std::vector<uint8_t>& Bytes, Atom& Type) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Lengths are in 32-bit units: the whole cap at once.
    if (XGetWindowProperty(Dpy, Owner, Property, 0, static_cast<long>(MaxClipboardBytes / 4 + 1), True, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success)
      return false;
    Type = type;
    bool ok = after == 0;
    if (ok && type != Incr) {
      const size_t bytes = format == 8 ? count : 0;
      ok = format == 8 && Bytes.size() + bytes <= MaxClipboardBytes;
      if (ok) Bytes.insert(Bytes.end(), data, data + bytes);
    }
    if (data) XFree(data);
    return ok;
  }
};

TXClipboard::TXClipboard(_XDisplay* FltkDisplay) : FImpl(std::make_unique<TImpl>()) {
  TImpl& d = *FImpl;
  d.Dpy = XOpenDisplay(DisplayString(FltkDisplay));
  if (!d.Dpy) throw ENoDisplay("the clipboard cannot open the display");
  d.Owner = XCreateSimpleWindow(d.Dpy, DefaultRootWindow(d.Dpy), -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(d.Dpy, d.Owner, PropertyChangeMask);
  d.Clipboard = XInternAtom(d.Dpy, "CLIPBOARD", False);
  d.Targets = XInternAtom(d.Dpy, "TARGETS", False);
  d.ImagePng = XInternAtom(d.Dpy, "image/png", False);
  d.Incr = XInternAtom(d.Dpy, "INCR", False);
  d.Property = XInternAtom(d.Dpy, "TANDOR_CLIPBOARD", False);
  d.ClipboardManager = XInternAtom(d.Dpy, "CLIPBOARD_MANAGER", False);
  d.SaveTargets = XInternAtom(d.Dpy, "SAVE_TARGETS", False);
  d.SaveProperty = XInternAtom(d.Dpy, "TANDOR_SAVE_TARGETS", False);
  XFlush(d.Dpy);
  Fl::add_fd(ConnectionNumber(d.Dpy), FL_READ, &TImpl::FdReady, this);
  // Events Xlib read while we waited for a reply are queued already: the
  // socket would not wake the loop for them.
  Fl::add_check(&TImpl::Check, this);
}

TXClipboard::~TXClipboard() {
  Fl::remove_check(&TImpl::Check, this);
  Fl::remove_fd(ConnectionNumber(FImpl->Dpy));
  // A destructor lets nothing out: a hand-over that fails loses the copy
  // only, as it was lost before there was one.
  try {
    FImpl->HandOver();
  } catch (...) {
  }
  XDestroyWindow(FImpl->Dpy, FImpl->Owner);
  XCloseDisplay(FImpl->Dpy);
}

void TXClipboard::ProcessEvents() {
  while (XPending(FImpl->Dpy) > 0) {
    XEvent event;
    XNextEvent(FImpl->Dpy, &event);
    FImpl->Handle(event);
  }
}

void TXClipboard::SetPng(std::vector<uint8_t> Png) {
  TImpl& d = *FImpl;
  if (Png.empty()) return;
  const Time time = d.ServerTime();
  d.Offered = std::move(Png);
  d.Transfers.clear();
  XSetSelectionOwner(d.Dpy, d.Clipboard, d.Owner, time);
  if (XGetSelectionOwner(d.Dpy, d.Clipboard) != d.Owner) d.Offered.clear();
  XFlush(d.Dpy);
}

std::vector<uint8_t> TXClipboard::GetPng() {
  TImpl& d = *FImpl;
  ProcessEvents();
  const Window owner = XGetSelectionOwner(d.Dpy, d.Clipboard);
  if (owner == None) return {};
  // Our own offer: asking ourselves would wait on our own answer.
  if (owner == d.Owner) return d.Offered;
  XDeleteProperty(d.Dpy, d.Owner, d.Property);
  XConvertSelection(d.Dpy, d.Clipboard, d.ImagePng, d.Property, d.Owner, CurrentTime);
  XFlush(d.Dpy);
  const auto deadline = [] { return TClock::now() + std::chrono::milliseconds(ReplyTimeoutMs); };
  XEvent event;
  if (!d.WaitFor(
          SelectionNotify, [&](const XEvent& E) { return E.xselection.selection == d.Clipboard; }, event, deadline()))
    return {};
  if (event.xselection.property == None) return {};
  std::vector<uint8_t> bytes;
  Atom type = None;
  if (!d.TakeProperty(bytes, type)) return {};
  if (type == d.Incr) {
    // Deleting the INCR property asked for the first chunk; each chunk
    // comes as a new value, and an empty one ends the stream.
    bytes.clear();
    for (;;) {
      if (!d.WaitFor(
              PropertyNotify,
              [&](const XEvent& E) { return E.xproperty.atom == d.Property && E.xproperty.state == PropertyNewValue; },
              event, deadline()))
        return {};
      const size_t before = bytes.size();
      if (!d.TakeProperty(bytes, type)) {
        XDeleteProperty(d.Dpy, d.Owner, d.Property);
        return {};
      }
      XFlush(d.Dpy);
      if (bytes.size() == before) break;
    }
  } else if (type != d.ImagePng) {
    return {};
  }
  return bytes;
}

}  // namespace tandor
