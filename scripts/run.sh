#!/usr/bin/env bash
# Sets up the machine, builds the toolkit (Release) and opens the editor on
# the cursor file given, or on a sample cursor the project makes itself.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"

BUILD="$root/build"
cmake -S "$root" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target tandor bmpico xcurconv make_sample_cursor

if [ $# -ge 1 ]; then
  file="$1"
else
  mkdir -p "$root/samples"
  file="$root/samples/sample.cur"
  if [ ! -e "$file" ]; then
    "$BUILD/tests/fixtures/make_sample_cursor" "$file"
  fi
  echo "Opening the generated sample $file" >&2
fi
exec "$BUILD/editor/tandor" "$file"
