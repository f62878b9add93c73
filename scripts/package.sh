#!/usr/bin/env bash
# Builds the Debian package plakio_<version>_<architecture>.deb: both programs, the artwork and premade
# templates, the desktop file (with "Open with Plakio" for PNG and JPEG pictures), the icon and the
# AppStream metadata, under /usr. Its dependencies on libraries come from the binaries (dpkg-shlibdeps);
# those on Qt's QML modules and on the fonts are listed in cmake/PlakioPackage.cmake.
#
#   scripts/package.sh [--no-build] [OUTPUT_DIR]
#
# Builds first (scripts/setup.sh, as root when packages are missing) unless --no-build says the build is
# there already; writes the package into OUTPUT_DIR (default: the repository). Install it with
#   sudo apt install ./plakio_*.deb
#
#   PLAKIO_BUILD_DIR   build directory (default: build/ in the repository)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PLAKIO_BUILD_DIR:-$ROOT/build}"
BUILD=1
OUT="$ROOT"
for arg in "$@"; do
  case "$arg" in
    --no-build) BUILD=0 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    -*) echo "package.sh: unknown option $arg (try --help)" >&2; exit 2 ;;
    *) OUT="$arg" ;;
  esac
done

for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "package.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
if ((BUILD)); then
  "$ROOT/scripts/setup.sh"
fi
[[ -f "$BUILD_DIR/CPackConfig.cmake" ]] || { echo "package.sh: no build in $BUILD_DIR (run scripts/setup.sh)" >&2; exit 1; }

mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
# cpack works in a folder of its own, which goes afterwards; only the package stays.
work="$(mktemp -d "${TMPDIR:-/tmp}/plakio-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# The package's files belong to root whoever builds it; the build's umask must not reach them.
umask 022
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  echo "package.sh: cpack failed" >&2
  exit 1
}
shopt -s nullglob
packages=("$work"/plakio_*.deb)
((${#packages[@]} == 1)) || { cat "$work/cpack.log" >&2; echo "package.sh: cpack made no package" >&2; exit 1; }
mv -f "${packages[0]}" "$OUT/"
echo "$OUT/$(basename "${packages[0]}")"
