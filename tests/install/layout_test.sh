#!/usr/bin/env bash
# `cmake --install` into a DESTDIR puts exactly the expected files under the
# prefix: the programs in bin/ (they run from there), a compressed manual
# page per program, a valid desktop entry and the icon at every size.
source "$(dirname "$0")/install_lib.sh"
install_setup

DESTDIR="$WORK/dest" cmake --install "$BUILD_DIR" --prefix /usr >"$WORK/install.log" ||
  fail "cmake --install failed: $(cat "$WORK/install.log")"
ROOT="$WORK/dest/usr"
diff <(expected_files) <(files_under "$ROOT") || fail "installed files differ from the layout (< expected, > installed)"

for program in $PROGRAMS; do
  [ -x "$ROOT/bin/$program" ] || fail "bin/$program is not executable"
  gzip -t "$ROOT/share/man/man1/$program.1.gz" || fail "$program.1.gz is not a valid gzip file"
  zcat "$ROOT/share/man/man1/$program.1.gz" | grep -q "^\.TH ${program^^} 1 .*\"tandor $VERSION\"" ||
    fail "$program.1 does not carry the version $VERSION"
done
out=$(env -u DISPLAY "$ROOT/bin/bmpico" --version) || fail "the installed bmpico --version failed"
[ "$out" = "bmpico $VERSION" ] || fail "installed bmpico --version says '$out'"

if has_program tandor; then
  desktop="$ROOT/share/applications/tandor.desktop"
  desktop-file-validate "$desktop" || fail "tandor.desktop does not validate"
  for line in "Name=Tandor" "Exec=tandor %f" "Icon=tandor" "Type=Application"; do
    grep -qx "$line" "$desktop" || fail "tandor.desktop lacks '$line'"
  done
  for type in image/x-win-bitmap application/x-navi-animation; do
    grep -Eq "^MimeType=(.*;)?$type;" "$desktop" || fail "tandor.desktop lacks $type"
  done
  grep -Eq '^Categories=(.*;)?Graphics;' "$desktop" || fail "tandor.desktop is not in Graphics"

  # Each icon: a PNG of its folder's size, transparent at the corners (a
  # rounded tile) and opaque in the middle.
  for size in $ICON_SIZES; do
    icon="$ROOT/share/icons/hicolor/${size}x${size}/apps/tandor.png"
    facts=$(identify -format '%m %w %h %[channels] %[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' "$icon") ||
      fail "${size}px icon is not readable"
    [ "$facts" = "PNG $size $size srgba 0 1" ] || fail "${size}px icon: '$facts'"
  done

  # The scalable icon is the same drawing: rendered by librsvg at the largest
  # size, it differs from that PNG only along the edges (RMSE below 2%).
  svg="$ROOT/share/icons/hicolor/scalable/apps/tandor.svg"
  largest=$(tr ' ' '\n' <<<"$ICON_SIZES" | sort -n | tail -1)
  if command -v rsvg-convert >/dev/null; then
    rsvg-convert -w "$largest" -h "$largest" "$svg" -o "$WORK/svg.png" || fail "librsvg cannot render tandor.svg"
    rmse=$(compare -metric RMSE "$ROOT/share/icons/hicolor/${largest}x${largest}/apps/tandor.png" "$WORK/svg.png" null: 2>&1 |
      sed -E 's/.*\((.*)\)/\1/') || true
    awk -v e="$rmse" 'BEGIN { exit !(e != "" && e < 0.02) }' || fail "tandor.svg and the ${largest}px icon differ: RMSE $rmse"
  else
    echo "note: rsvg-convert missing; tandor.svg not rendered"
  fi
fi

# The thumbnailer entry names the installed program with the three codes
# in the order it takes them, and the shared-mime-info names of the four
# kinds it reads (the names file managers look thumbnailers up by).
if has_program tandor-thumbnailer; then
  entry="$ROOT/share/thumbnailers/tandor.thumbnailer"
  head -1 "$entry" | grep -qx '\[Thumbnailer Entry\]' || fail "tandor.thumbnailer does not start with its group"
  for line in "TryExec=tandor-thumbnailer" "Exec=tandor-thumbnailer %i %o %s" \
    "MimeType=image/x-win-bitmap;image/vnd.microsoft.icon;application/x-navi-animation;image/x-xcursor;"; do
    grep -qx "$line" "$entry" || fail "tandor.thumbnailer lacks '$line'"
  done
  # Installed, it starts and refuses what is no cursor with status 1 (not
  # 127 for a missing library), leaving no output.
  printf 'not a cursor' >"$WORK/garbage.cur"
  status=0
  env -u DISPLAY "$ROOT/bin/tandor-thumbnailer" "$WORK/garbage.cur" "$WORK/thumb.png" 64 2>/dev/null || status=$?
  [ "$status" -eq 1 ] || fail "the installed thumbnailer ends with $status on a bad input"
  [ ! -e "$WORK/thumb.png" ] || fail "the refused input left an output"
fi

# Without DESTDIR the prefix alone decides.
cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >"$WORK/install2.log" || fail "install to a prefix failed"
diff <(expected_files) <(files_under "$WORK/prefix") || fail "a plain prefix gives another layout"
echo "install layout: $(expected_files | wc -l) files"
