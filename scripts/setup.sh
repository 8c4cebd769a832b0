#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: runs apt-get
# only when something is missing. Works as root without sudo.
set -euo pipefail

PACKAGES=(
  cmake g++ make clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfltk1.3-dev fluid libx11-dev libxfixes-dev libxext-dev
  xvfb xdotool xclip x11-utils imagemagick xterm x11-xserver-utils
  hyperfine icoutils time
  libpng-dev zlib1g-dev libxcursor-dev x11-apps
  help2man desktop-file-utils dpkg-dev file attr acl librsvg2-bin
  tumbler dbus gir1.2-gnomedesktop-3.0 python3-gi bubblewrap
  librsvg2-dev libtomlplusplus-dev libzip-dev nlohmann-json3-dev zip unzip
  dmz-cursor-theme xcursor-themes
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q >&2
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
