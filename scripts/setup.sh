#!/usr/bin/env bash
# Prepares a Debian 12 machine for Plakio and builds it.
#
# Installs the packages the build, the tests and the headless runs need (only those that are missing, so
# a second run costs a few dpkg queries), then configures and builds everything into build/ with Ninja
# (RelWithDebInfo). Installing needs root; when everything is present, any user may run it.
#
#   scripts/setup.sh [TARGET...]       builds only the targets named (scripts/run.sh builds just the app)
#   scripts/setup.sh --packages-only   installs what is missing and stops (scripts/fuzz.sh)
#
#   PLAKIO_BUILD_DIR    build directory (default: build/ in the repository)
#   PLAKIO_CMAKE_ARGS   extra options for the first configuration of that directory (scripts/test.sh
#                       --sanitize uses it for a sanitizer build of its own)
#   PLAKIO_JOBS         parallel build jobs (default: number of processors)
#   PLAKIO_WERROR       ON makes warnings in our own code errors (CI and development; default OFF, so that
#                       a newer compiler's new warnings never stop a user's build)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PLAKIO_BUILD_DIR:-$ROOT/build}"
JOBS="${PLAKIO_JOBS:-$(nproc 2>/dev/null || echo 2)}"

PACKAGES=(
  # toolchain
  cmake ninja-build g++ pkg-config python3
  # Qt 6: widgets-free Quick application, SVG icons, the platform plugins (xcb, wayland, offscreen)
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtquick-layouts
  qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qttest
  # the alerts' sound (Qt Multimedia's sound effect, from QML)
  qt6-multimedia-dev qml6-module-qtmultimedia
  # what Qt's own non-native dialogs import (the file dialog lists folders with it)
  qml6-module-qt-labs-folderlistmodel
  # keyed archives; JSON (settings, credentials, the command line's output)
  libplist-dev nlohmann-json3-dev
  # campaigns: the table of rows read as CSV or TSV (RFC 4180 quoting), and the test that runs the
  # shards of one campaign side by side through GNU parallel
  libcsv-dev parallel
  # our PNG and JPEG encoders and PNG reader (zlib, libjpeg-turbo; libdeflate reads the bands of our own
  # PNG files side by side)
  zlib1g-dev libjpeg62-turbo-dev libdeflate-dev
  # tests, benchmarks, headless runs, PDF checks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth poppler-utils
  # the installed desktop file and AppStream metadata are checked with their validators
  desktop-file-utils appstream
  # the Debian package (scripts/package.sh: CPack's DEB generator with dpkg-shlibdeps) and its checks
  dpkg-dev lintian
  # the accessibility test reads the window's controls as a screen reader does: the AT-SPI bus on a
  # session bus of its own, walked from Python, with the window on a virtual X server
  at-spi2-core dbus python3-pyatspi
  # sharing: printing through CUPS (the tests start their own daemon with a PDF printer), mail and the
  # desktop's URL opener through xdg-utils
  cups printer-driver-cups-pdf xdg-utils
  # fuzzing (libFuzzer and the sanitizer runtimes of clang) and readable sanitizer reports
  clang libclang-rt-14-dev llvm
  # fonts: the URW copies of the 35 PostScript faces ("Helvetica" is Nimbus Sans, with the same metrics),
  # Liberation for the Arial, Times New Roman and Courier New names, DejaVu for the last fallbacks, and the
  # display faces the font picker offers for ads; Symbola draws emoji as outlines, which the renderer needs
  fonts-urw-base35 fonts-liberation2 fonts-dejavu-core
  fonts-roboto fonts-roboto-slab fonts-open-sans fonts-lato fonts-lobster fonts-comfortaa fonts-league-spartan
  fonts-bebas-neue fonts-dancingscript fonts-kaushanscript fonts-symbola
  # a locale with a decimal comma, so the tests see numbers read and written as a German desktop would
  locales
)

say() { printf 'setup: %s\n' "$*"; }

# Under sudo, the build belongs to the user who asked for it, not to root.
as_user() {
  if [[ $EUID -eq 0 && -n "${SUDO_USER:-}" && "$SUDO_USER" != root ]]; then
    sudo -u "$SUDO_USER" -H -- "$@"
  else
    "$@"
  fi
}

missing=()
for package in "${PACKAGES[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  if [[ $EUID -ne 0 ]]; then
    say "these packages are missing: ${missing[*]}"
    say "run this as root to install them: sudo $0"
    exit 1
  fi
  say "installing ${#missing[@]} package(s): ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  say "all ${#PACKAGES[@]} packages present"
fi

# German numbers (a decimal comma) for the tests that read and write numbers under such a locale.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  if [[ $EUID -eq 0 ]] && command -v localedef >/dev/null 2>&1; then
    say "generating the de_DE.UTF-8 locale"
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 || say "could not generate de_DE.UTF-8; the tests that need it are skipped"
  else
    say "no de_DE.UTF-8 locale (run as root to generate it); the tests that need it are skipped"
  fi
fi

[[ "${1:-}" == "--packages-only" ]] && exit 0

WERROR="${PLAKIO_WERROR:-OFF}"
if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
  say "configuring into $BUILD_DIR"
  # shellcheck disable=SC2086 # the extra options are words
  as_user cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLAKIO_WERROR="$WERROR" \
    ${PLAKIO_CMAKE_ARGS:-}
elif ! grep -qx "PLAKIO_WERROR:BOOL=$WERROR" "$BUILD_DIR/CMakeCache.txt"; then
  as_user cmake -S "$ROOT" -B "$BUILD_DIR" -DPLAKIO_WERROR="$WERROR" >/dev/null
fi
targets=()
(($#)) && targets=(--target "$@")
say "building ${*:-everything} in $BUILD_DIR with $JOBS job(s)"
as_user cmake --build "$BUILD_DIR" --parallel "$JOBS" "${targets[@]}"
say "done: the application is $BUILD_DIR/bin/plakio"
