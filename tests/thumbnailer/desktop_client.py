"""Asks a desktop for the thumbnail of a file, as a file manager does.

desktop_client.py tumbler URI MIME   Tumbler over D-Bus (Queue, then the
                                     Ready, Error and Finished signals);
                                     prints the thumbnail's path.
desktop_client.py gnome URI MIME OUT GNOME's thumbnail factory; saves the
                                     picture it gives as OUT.
Exits 1 with the desktop's error on standard error when none is made.
"""
import hashlib
import os
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

# The freedesktop.org thumbnail rules' size of a "normal" thumbnail.
NORMAL = "normal"


def tumbler(uri, mime):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    loop = GLib.MainLoop()
    errors = []

    def on_signal(_conn, _sender, _path, _iface, name, params):
        if name == "Error":
            errors.append(params.unpack()[3])
        if name == "Finished":
            loop.quit()

    bus.signal_subscribe(None, "org.freedesktop.thumbnails.Thumbnailer1", None,
                         "/org/freedesktop/thumbnails/Thumbnailer1", None,
                         Gio.DBusSignalFlags.NONE, on_signal)
    bus.call_sync("org.freedesktop.thumbnails.Thumbnailer1", "/org/freedesktop/thumbnails/Thumbnailer1",
                  "org.freedesktop.thumbnails.Thumbnailer1", "Queue",
                  GLib.Variant("(asasssu)", ([uri], [mime], NORMAL, "foreground", 0)),
                  GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, -1, None)
    loop.run()
    path = os.path.join(GLib.get_user_cache_dir(), "thumbnails", NORMAL,
                        hashlib.md5(uri.encode()).hexdigest() + ".png")
    if errors or not os.path.exists(path):
        sys.stderr.write("tumbler: %s\n" % "; ".join(errors or ["no thumbnail"]))
        return 1
    print(path)
    return 0


def gnome(uri, mime, out):
    gi.require_version("GnomeDesktop", "3.0")
    from gi.repository import GnomeDesktop

    factory = GnomeDesktop.DesktopThumbnailFactory.new(GnomeDesktop.DesktopThumbnailSize.NORMAL)
    if not factory.can_thumbnail(uri, mime, 0):
        sys.stderr.write("gnome: no thumbnailer for %s\n" % mime)
        return 1
    try:
        picture = factory.generate_thumbnail(uri, mime, None)
    except GLib.Error as e:
        sys.stderr.write("gnome: %s\n" % e.message)
        return 1
    picture.savev(out, "png", [], [])
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "tumbler":
        sys.exit(tumbler(*sys.argv[2:4]))
    sys.exit(gnome(*sys.argv[2:5]))
