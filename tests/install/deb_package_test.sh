#!/usr/bin/env bash
# `cpack -G DEB` makes a package that declares its library dependencies and
# holds exactly the install layout under /usr. Skipped (77) where cpack or
# the Debian tools are missing.
source "$(dirname "$0")/install_lib.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done
install_setup

cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$WORK/cpack.log")"
debs=("$WORK"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tandor ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version), expected $VERSION"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
echo "Depends: $depends"
grep -q 'libc6 (>=' <<<"$depends" || fail "Depends lacks libc6"
if has_program tandor; then
  grep -q 'libfltk1.3' <<<"$depends" || fail "Depends lacks FLTK, which tandor links"
fi

# The package's files are the install layout under /usr (folders aside).
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | LC_ALL=C sort >"$WORK/contents"
diff <(expected_files) "$WORK/contents" || fail "package contents differ from the layout (< expected, > packaged)"

# Unpacked, the packaged bmpico runs and reports the version.
dpkg-deb -x "$deb" "$WORK/root"
out=$("$WORK/root/usr/bin/bmpico" --version) || fail "packaged bmpico --version failed"
[ "$out" = "bmpico $VERSION" ] || fail "packaged bmpico --version says '$out'"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
