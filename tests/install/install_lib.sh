# Helpers of the install tests. Sourced by the test scripts.
#
# Needs in the environment (set by CTest): BUILD_DIR (the build tree),
# PROGRAMS (the programs this build has, space-separated) and for each one
# PROGRAM_<name> (its file in the build tree, '-' in the name as '_'), ICON_SIZES, VERSION (the
# project's version).
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A private work folder, removed at the end unless the test failed.
install_setup() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/tandor-install.XXXXXX")
  trap 'status=$?; if [ $status -eq 0 ]; then rm -rf "$WORK"; else echo "work folder kept: $WORK" >&2; fi; exit $status' EXIT
}

has_program() {
  case " $PROGRAMS " in *" $1 "*) return 0 ;; *) return 1 ;; esac
}

# The build tree's file of program $1.
program_file() {
  local variable="PROGRAM_${1//-/_}"
  echo "${!variable}"
}

# Every file the installation holds, relative to the prefix, sorted.
expected_files() {
  local program size
  {
    for program in $PROGRAMS; do
      echo "bin/$program"
      echo "share/man/man1/$program.1.gz"
    done
    if has_program tandor; then
      echo "share/applications/tandor.desktop"
      for size in $ICON_SIZES; do echo "share/icons/hicolor/${size}x${size}/apps/tandor.png"; done
      [ -z "$ICON_SIZES" ] || echo "share/icons/hicolor/scalable/apps/tandor.svg"
    fi
    if has_program tandor-thumbnailer; then
      echo "share/thumbnailers/tandor.thumbnailer"
    fi
  } | LC_ALL=C sort
}

# The files under a folder, relative to it, sorted.
files_under() {
  (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
}
