#!/usr/bin/env bash
# tandor-thumbnailer run by a desktop itself, through its staged
# tandor.thumbnailer: desktop_test.sh tumbler | gnome.
#   tumbler: Thunar's thumbnailing service, started on a private D-Bus
#     session; it reads the PNG back through the output file it holds open.
#     An Xcursor file, and a .cur (which Tumbler gives its gdk-pixbuf
#     thumbnailer first unless tumbler.rc ranks the desktop ones higher).
#   gnome: GNOME's thumbnail factory (gnome-desktop 43), which runs the
#     thumbnailer in bubblewrap with only /usr mounted: it finds no program
#     staged elsewhere, and finds it in /usr/local, on a tmpfs of a private
#     mount namespace as an install there would put it (the system is left
#     as it was).
# The thumbnail the desktop makes must hold the pixels of the thumbnailer's
# own output. Skips (77) when the desktop is not installed (scripts/setup.sh
# installs it).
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
    compgen -G "/usr/lib/*/tumbler-1/tumblerd" >/dev/null || skip "tumbler is not installed"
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

# arrow.xcur: 24 x 24, one image, opaque stripes beside transparent pixels
# (premultiplied ARGB, as the format stores it). xor.cur: 32 x 32, 1 bit
# per pixel, white, its left half under the mask: XOR pixels, which the
# thumbnailer shows inverted as a pointer shows them (gdk-pixbuf does not).
"$python" - "$tmp" <<'PY'
import struct, sys
side = 24
image_type = 0xfffd0002
pixels = b"".join(struct.pack("<I", 0 if (x + y) % 5 == 0 else 0xff000000 | (x * 10) << 16 | (y * 10) << 8 | (x ^ y))
                  for y in range(side) for x in range(side))
header = struct.pack("<4sIII", b"Xcur", 16, 0x10000, 1) + struct.pack("<III", image_type, side, 28)
image = struct.pack("<9I", 36, image_type, side, 1, side, side, 2, 3, 50)
open(sys.argv[1] + "/arrow.xcur", "wb").write(header + image + pixels)
side = 32
xor = b"\xff\xff\xff\xff" * side
mask = b"\xff\xff\x00\x00" * side
dib = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, 1, 0, 0, 0, 0, 2, 0) + b"\0\0\0\0" + b"\xff\xff\xff\0" + xor + mask
entry = struct.pack("<BBBBHHII", side, side, 2, 0, 3, 4, len(dib), 22)
open(sys.argv[1] + "/xor.cur", "wb").write(struct.pack("<HHH", 0, 2, 1) + entry + dib)
PY

# The thumbnailer entry as installed, naming the program by its path.
stage_entry() {
  sed -e "s|^TryExec=.*|TryExec=$1|" -e "s|^Exec=[^ ]*|Exec=$1|" "$SOURCE_DIR/thumbnailer/tandor.thumbnailer" >"$2"
}

# Fails unless PNG Got holds the pixels the thumbnailer itself makes of Input.
expect_own_picture() {
  local input=$1 got=$2 want=$tmp/want.png
  "$THUMBNAILER" "$input" "$want" "$normal_size" || fail "the thumbnailer refused $input"
  size() { identify -format '%w %h' "png:$1"; }
  [ "$(size "$got")" = "$(size "$want")" ] || fail "the thumbnail of $input is $(size "$got"), not $(size "$want")"
  cmp -s <(convert "png:$want" -depth 8 rgba:-) <(convert "png:$got" -depth 8 rgba:-) ||
    fail "the $desktop thumbnail of $input differs from the thumbnailer's"
}

case $desktop in
  tumbler)
    stage_entry "$THUMBNAILER" "$tmp/share/thumbnailers/tandor.thumbnailer"
    # Tumbler reads thumbnailers from the XDG data folders, and the bus
    # finds tumblerd's service there too. Its own tumbler.rc ranks the
    # desktop thumbnailers 0 and gdk-pixbuf's 2; the user's may rank them
    # higher, as it does here for the .cur.
    mkdir -p "$XDG_CONFIG_HOME/tumbler"
    printf '[DesktopThumbnailer]\nPriority=3\n' >"$XDG_CONFIG_HOME/tumbler/tumbler.rc"
    for file in arrow.xcur:image/x-xcursor xor.cur:image/x-win-bitmap; do
      input=$tmp/${file%%:*}
      path=$(XDG_DATA_DIRS=$tmp/share:/usr/local/share:/usr/share dbus-run-session -- \
        "$python" "$client" tumbler "file://$input" "${file#*:}") || fail "tumbler made no thumbnail of $input"
      expect_own_picture "$input" "$path"
    done
    ;;
  gnome)
    input=$tmp/arrow.xcur
    got=$tmp/got.png
    # LeakSanitizer needs ptrace at exit, which the factory's seccomp
    # filter forbids.
    export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
    # Outside /usr the sandbox cannot see the program: no thumbnail.
    stage_entry "$THUMBNAILER" "$tmp/share/thumbnailers/tandor.thumbnailer"
    if XDG_DATA_DIRS=$tmp/share:/usr/share "$python" "$client" gnome "file://$input" image/x-xcursor "$got" 2>/dev/null; then
      case $THUMBNAILER in /usr/*) ;; *) fail "GNOME ran a thumbnailer outside /usr" ;; esac
    fi
    # Inside the namespace, /usr/local is a fresh tmpfs holding only the
    # program and its entry; outside, nothing changes.
    unshare --mount --propagation private bash -c '
      set -e
      mount -t tmpfs tandor-test /usr/local
      mkdir -p /usr/local/bin /usr/local/share/thumbnailers
      cp "$1" /usr/local/bin/tandor-thumbnailer
      sed -e "s|^TryExec=.*|TryExec=/usr/local/bin/tandor-thumbnailer|" \
          -e "s|^Exec=[^ ]*|Exec=/usr/local/bin/tandor-thumbnailer|" "$2" >/usr/local/share/thumbnailers/tandor.thumbnailer
      XDG_DATA_DIRS=/usr/local/share:/usr/share "$3" "$4" gnome "file://$5" image/x-xcursor "$6"
    ' bash "$THUMBNAILER" "$SOURCE_DIR/thumbnailer/tandor.thumbnailer" "$python" "$client" "$input" "$got" ||
      fail "GNOME's factory made no thumbnail"
    expect_own_picture "$input" "$got"
    ;;
esac
echo "ok: $desktop shows the thumbnailer's pictures"
