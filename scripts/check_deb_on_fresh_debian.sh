#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 made with debootstrap (a
# minimal system in a folder under /tmp) and checks that the menu and the
# MIME database see tandor. Needs root, debootstrap and the Debian mirror;
# takes a few minutes. Not a CTest test for those reasons.
#
# Usage: sudo bash scripts/check_deb_on_fresh_debian.sh build/tandor_X_amd64.deb
set -euo pipefail
DEB=$(realpath "$1")
MIRROR=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
command -v debootstrap >/dev/null || { echo "debootstrap missing (apt-get install debootstrap)" >&2; exit 1; }

ROOT=$(mktemp -d /tmp/tandor-bookworm.XXXXXX)
chmod 755 "$ROOT"  # the root folder of the system: its own users (man, _apt) must enter it
cleanup() {
  umount "$ROOT/proc" 2>/dev/null || true
  rm -rf "$ROOT"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
in_root() { DEBIAN_FRONTEND=noninteractive chroot "$ROOT" "$@"; }

echo "== debootstrap bookworm into $ROOT"
debootstrap --variant=minbase bookworm "$ROOT" "$MIRROR" >"$ROOT.log" 2>&1 || fail "debootstrap: see $ROOT.log"
rm -f "$ROOT.log"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
mount -t proc proc "$ROOT/proc"
cp "$DEB" "$ROOT/tmp/tandor.deb"

echo "== dpkg -i on the bare system stops at the missing libraries; apt-get -f install completes it"
in_root dpkg -i /tmp/tandor.deb && fail "dpkg -i succeeded without the declared libraries"
in_root apt-get update -q >/dev/null
in_root apt-get -f install -y -q >/dev/null
in_root dpkg -s tandor | grep -qx "Status: install ok installed" || fail "tandor is not installed"
in_root bmpico --version

echo "== with the tools a desktop has, dpkg -i alone registers tandor through their triggers"
in_root apt-get install -y -q --no-install-recommends desktop-file-utils shared-mime-info hicolor-icon-theme \
  libglib2.0-bin xdg-utils man-db >/dev/null
in_root dpkg -r tandor >/dev/null
in_root dpkg -i /tmp/tandor.deb
in_root grep -qx "image/x-win-bitmap=tandor.desktop;" /usr/share/applications/mimeinfo.cache ||
  fail "mimeinfo.cache does not list tandor"
in_root gio mime image/x-win-bitmap
[ "$(in_root xdg-mime query default image/x-win-bitmap)" = tandor.desktop ] || fail "xdg-mime does not pick tandor"
in_root desktop-file-validate /usr/share/applications/tandor.desktop
in_root man -w tandor bmpico
! in_root ldd /usr/bin/tandor | grep "not found" || fail "tandor misses a library"
echo "fresh Debian 12: the package installs, and the menu and the MIME database see tandor"
