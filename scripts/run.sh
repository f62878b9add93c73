#!/usr/bin/env bash
# Sets up Plakio and builds the application (scripts/setup.sh plakio), then starts it.
#
# With a display ($DISPLAY or $WAYLAND_DISPLAY) the application window opens; arguments are passed on
# (for example --device tablet). Without one, the application runs offscreen in its demo mode on every
# device class and in a 1920 x 1080 desktop window (or once, with the options given): a scripted session
# through the real window makes a 1200 x 628 project with a wallpaper, a brand design and a text label,
# moves the design, saves it and returns to the gallery, then shares it from there into the album and
# prints it, taking screenshots on the way. The album's picture and the printed page are left as album.png
# and print.pdf beside the screenshots. The screenshots go to out/demo/<device>/ in the repository (or
# under $PLAKIO_DEMO_DIR), and the session's documents, with the saved project, to out/demo/<device>/data/.
# The saved project is then re-laid into every ad format with plakio-cli (export --formats all), one
# picture per format in out/demo/<device>/formats/.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PLAKIO_BUILD_DIR:-$ROOT/build}"
APP="$BUILD_DIR/bin/plakio"

# The application and the artwork and premade templates it shows.
"$ROOT/scripts/setup.sh" plakio plakio-cli plakio_artwork plakio_templates

as_user() {
  if [[ $EUID -eq 0 && -n "${SUDO_USER:-}" && "$SUDO_USER" != root ]]; then
    sudo -u "$SUDO_USER" -H --preserve-env=DISPLAY,WAYLAND_DISPLAY,XAUTHORITY,XDG_RUNTIME_DIR,PLAKIO_DATA_DIR -- "$@"
  else
    "$@"
  fi
}

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: starting Plakio"
  as_user "$APP" "$@"
  exit $?
fi

OUT="${PLAKIO_DEMO_DIR:-$ROOT/out/demo}"
as_user mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
# The demo never touches the user's own projects and settings: each device gets a fresh data directory
# beside its screenshots. Qt wants a private runtime directory; a session without a display often has none.
RUNTIME="$(as_user mktemp -d "${TMPDIR:-/tmp}/plakio-demo.XXXXXX")"
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR="$RUNTIME/runtime"
  as_user mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

echo "run: no display found, so Plakio runs offscreen in demo mode."
echo "run: screenshots go to $OUT"

# The demo ends by printing: on a PDF printer of a print server of its own where one can run, else into a
# PDF file through Qt. Either way the page lands in out/demo/<device>/print.pdf.
PRINT_DIR="$(as_user mktemp -d "${TMPDIR:-/tmp}/plakio-demo-print.XXXXXX")"
# The print server's filters run as lp and read the spool below it.
chmod 755 "$PRINT_DIR"
trap '"$ROOT/scripts/cups-pdf-queue.sh" stop "$PRINT_DIR/cups" >/dev/null 2>&1; rm -rf "$RUNTIME" "$PRINT_DIR"' EXIT
PRINT_ARGS=()
if queue="$("$ROOT/scripts/cups-pdf-queue.sh" start "$PRINT_DIR/cups" 2>/dev/null)"; then
  eval "$queue"
  echo "run: printing on the PDF printer $PLAKIO_PRINTER of a print server of its own"
else
  echo "run: no print server can run here: the demo prints into a PDF file"
fi

# The demo's saved project (the newest of its gallery) in every ad format, one PNG each, as
# out/demo/<device>/formats/<identifier>-<width>x<height>.png.
formats() { # name
  local data="$OUT/$1/data" project
  project="$(as_user "$BUILD_DIR/bin/plakio-cli" --data-dir "$data" list | head -n 1 | cut -f 1)"
  [[ -n "$project" ]] || { echo "run: $1 saved no project to re-lay"; return 1; }
  as_user "$BUILD_DIR/bin/plakio-cli" --data-dir "$data" export "$project" --formats all \
    -o "$OUT/$1/formats" --format png >/dev/null
}

demo() { # name, extra arguments...
  local name="$1"
  shift
  # Every run starts from a fresh installation, so the premade templates are copied as on a first start.
  as_user rm -rf "$OUT/$name"
  local args=(--demo --scale 2 --data-dir "$OUT/$name/data" --screenshot-dir "$OUT/$name" "$@")
  [[ -z "${PLAKIO_PRINTER:-}" ]] && args+=(--print-to-pdf "$OUT/$name/print.pdf")
  as_user env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" CUPS_SERVER="${CUPS_SERVER:-}" \
    PLAKIO_PRINT_OUTPUT="${PLAKIO_PRINT_OUTPUT:-}" "$APP" "${args[@]}" && return 0
  # Some machines cannot draw offscreen; a virtual X server serves as well.
  if command -v xvfb-run >/dev/null; then
    echo "run: offscreen drawing failed for $name, trying a virtual X server"
    as_user env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" CUPS_SERVER="${CUPS_SERVER:-}" \
      PLAKIO_PRINT_OUTPUT="${PLAKIO_PRINT_OUTPUT:-}" xvfb-run -a -s "-screen 0 2800x2800x24" "$APP" "${args[@]}"
    return $?
  fi
  return 1
}

status=0
if (($#)); then
  # Options given (for example --device tablet): one demo run with them.
  { demo custom "$@" && formats custom; } || status=1
else
  for device in phone phone-plus tall-phone small-phone tablet large-tablet; do
    echo "run: $device"
    { demo "$device" --device "$device" && formats "$device"; } || { echo "run: the demo failed for $device"; status=1; }
  done
  # A desktop window: no device named, so the window's size decides the class; one pixel per point.
  echo "run: desktop (a 1920 x 1080 window)"
  { demo desktop --scale 1 -qwindowgeometry 1920x1080 && formats desktop; } ||
    { echo "run: the demo failed for desktop"; status=1; }
fi
if ((status == 0)); then
  echo "run: done. The screenshots are in $OUT, the saved projects in $OUT/<device>/data/Documents/drawings"
else
  echo "run: some screenshots are missing, see the messages above; the others are in $OUT"
fi
exit $status
