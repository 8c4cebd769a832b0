#!/usr/bin/env bash
# tandor-thumbnailer run by a desktop itself, through its staged
# tandor.thumbnailer: desktop_test.sh tumbler | gnome.
#   tumbler: Thunar's thumbnailing service, started on a private D-Bus
#     session; it reads the PNG back through the output file it holds open.
#   gnome: GNOME's thumbnail factory (gnome-desktop 43), which runs the
#     thumbnailer in bubblewrap with only /usr mounted: the program is put
#     in /usr/local on a tmpfs of a private mount namespace, as an install
#     there would put it, leaving the system as it was.
# The thumbnail the desktop makes of a generated Xcursor file must hold the
# pixels of the thumbnailer's own output. Skips (77) when the desktop is not
# installed (scripts/setup.sh installs it).
set -euo pipefail
desktop=$1
: "${THUMBNAILER:?}" "${SOURCE_DIR:?}"
# The system's Python, which has the GObject bindings.
python=/usr/bin/python3
client=$SOURCE_DIR/tests/thumbnailer/desktop_client.py
# The freedesktop size of a "normal" thumbnail.
normal_size=128

skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v convert >/dev/null || skip "ImageMagick is not installed"
[ -x "$python" ] && "$python" -c 'import gi' 2>/dev/null || skip "python3-gi is not installed"
case $desktop in
  tumbler)
    [ -x /usr/lib/x86_64-linux-gnu/tumbler-1/tumblerd ] || [ -n "$(ls /usr/lib/*/tumbler-1/tumblerd 2>/dev/null)" ] ||
      skip "tumbler is not installed"
    command -v dbus-run-session >/dev/null || skip "dbus is not installed"
    ;;
  gnome)
    "$python" -c 'import gi; gi.require_version("GnomeDesktop", "3.0")' 2>/dev/null ||
      skip "gir1.2-gnomedesktop-3.0 is not installed"
    command -v bwrap >/dev/null || skip "bubblewrap is not installed"
    [ "$(id -u)" -eq 0 ] || skip "a private mount namespace needs root"
    ;;
  *) fail "unknown desktop $desktop" ;;
esac

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_CACHE_HOME=$tmp/cache XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
export TMPDIR=$tmp/tmp XDG_RUNTIME_DIR=$tmp/runtime GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$TMPDIR" "$tmp/share/thumbnailers"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# A 24 x 24 Xcursor file: one image, opaque stripes beside transparent
# pixels (premultiplied ARGB, as the format stores it).
input=$tmp/arrow.xcur
"$python" - "$input" <<'PY'
import struct, sys
side = 24
image_type = 0xfffd0002
pixels = b"".join(struct.pack("<I", 0 if (x + y) % 5 == 0 else 0xff000000 | (x * 10) << 16 | (y * 10) << 8 | (x ^ y))
                  for y in range(side) for x in range(side))
header = struct.pack("<4sIII", b"Xcur", 16, 0x10000, 1) + struct.pack("<III", image_type, side, 28)
image = struct.pack("<9I", 36, image_type, side, 1, side, side, 2, 3, 50)
open(sys.argv[1], "wb").write(header + image + pixels)
PY
"$THUMBNAILER" "$input" "$tmp/want.png" "$normal_size" || fail "the thumbnailer refused the fixture"

# The thumbnailer entry as installed, naming the program by its path.
stage_entry() {
  sed -e "s|^TryExec=.*|TryExec=$1|" -e "s|^Exec=[^ ]*|Exec=$1|" "$SOURCE_DIR/thumbnailer/tandor.thumbnailer" >"$2"
}

got=$tmp/got.png
case $desktop in
  tumbler)
    stage_entry "$THUMBNAILER" "$tmp/share/thumbnailers/tandor.thumbnailer"
    # Tumbler reads thumbnailers from the XDG data folders, and the bus
    # finds tumblerd's service there too.
    path=$(XDG_DATA_DIRS=$tmp/share:/usr/local/share:/usr/share dbus-run-session -- \
      "$python" "$client" tumbler "file://$input" image/x-xcursor) || fail "tumbler made no thumbnail"
    cp "$path" "$got"
    ;;
  gnome)
    # Outside /usr the sandbox cannot see the program: no thumbnail.
    stage_entry "$THUMBNAILER" "$tmp/share/thumbnailers/tandor.thumbnailer"
    if ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 XDG_DATA_DIRS=$tmp/share:/usr/share \
      "$python" "$client" gnome "file://$input" image/x-xcursor "$got" 2>/dev/null; then
      case $THUMBNAILER in /usr/*) ;; *) fail "GNOME ran a thumbnailer outside /usr" ;; esac
    fi
    rm -f "$got" "$tmp/share/thumbnailers/tandor.thumbnailer"
    # Inside the namespace, /usr/local is a fresh tmpfs holding only the
    # program and its entry; outside, nothing changes. The factory's seccomp
    # filter forbids ptrace, which LeakSanitizer needs at exit.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 unshare --mount --propagation private bash -c '
      set -e
      mount -t tmpfs tandor-test /usr/local
      mkdir -p /usr/local/bin /usr/local/share/thumbnailers
      cp "$1" /usr/local/bin/tandor-thumbnailer
      sed -e "s|^TryExec=.*|TryExec=/usr/local/bin/tandor-thumbnailer|" \
          -e "s|^Exec=[^ ]*|Exec=/usr/local/bin/tandor-thumbnailer|" "$2" >/usr/local/share/thumbnailers/tandor.thumbnailer
      XDG_DATA_DIRS=/usr/local/share:/usr/share "$3" "$4" gnome "file://$5" image/x-xcursor "$6"
    ' bash "$THUMBNAILER" "$SOURCE_DIR/thumbnailer/tandor.thumbnailer" "$python" "$client" "$input" "$got" ||
      fail "GNOME's factory made no thumbnail"
    ;;
esac

size() { identify -format '%w %h' "png:$1"; }
[ "$(size "$got")" = "$(size "$tmp/want.png")" ] || fail "the thumbnail is $(size "$got"), not $(size "$tmp/want.png")"
convert "png:$tmp/want.png" -depth 8 "rgba:$tmp/want.rgba"
convert "png:$got" -depth 8 "rgba:$tmp/got.rgba"
cmp -s "$tmp/want.rgba" "$tmp/got.rgba" || fail "the $desktop thumbnail's pixels differ from the thumbnailer's"
echo "ok: $desktop shows the thumbnailer's picture"
