#!/usr/bin/env bash
# The window as a screen reader meets it: a session bus of its own with the accessibility bus (AT-SPI, Debian's
# at-spi2-core) on it, Plakio on a virtual X server with Qt's AT-SPI bridge on, and accessibility_walk.py
# walking its screens over AT-SPI (python3-pyatspi).
#
#   accessibility_test.sh PLAKIO
set -euo pipefail

PLAKIO="$1"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SKIP=77
launcher=/usr/libexec/at-spi-bus-launcher
# Debian's Python, which has the AT-SPI bindings (another python3 may come first on the path).
python=/usr/bin/python3
for needed in "$launcher" /usr/bin/dbus-run-session /usr/bin/Xvfb "$python"; do
    if [[ ! -x "$needed" ]]; then
        echo "accessibility test: SKIPPED: $needed is missing (scripts/setup.sh installs at-spi2-core, dbus and xvfb)"
        exit "$SKIP"
    fi
done
"$python" -c 'import pyatspi' 2>/dev/null || {
    echo "accessibility test: SKIPPED: python3-pyatspi is missing (scripts/setup.sh installs it)"
    exit "$SKIP"
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

# Inside the private session bus: the accessibility bus first, then the walk, which starts Plakio.
cat >"$work/session.sh" <<SESSION
set -euo pipefail
"$launcher" --launch-immediately &
launcher_pid=\$!
trap 'kill \$launcher_pid 2>/dev/null || true' EXIT
"$python" ${PLAKIO_A11Y_SCRIPT:-$HERE/accessibility_walk.py} "$PLAKIO" "$work/data"
SESSION
# A virtual X server of its own, on a display number nobody else uses, ready once its socket is there.
display=""
for attempt in 1 2 3 4 5; do
    number=$((100 + RANDOM % 800))
    [[ -e "/tmp/.X11-unix/X$number" || -e "/tmp/.X$number-lock" ]] && continue
    Xvfb ":$number" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -S "/tmp/.X11-unix/X$number" ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -S "/tmp/.X11-unix/X$number" ]]; then
        display=":$number"
        break
    fi
    kill "$xvfb_pid" 2>/dev/null || true
done
[[ -n "$display" ]] || { cat "$work/xvfb.log" >&2; echo "accessibility test: no virtual X server would start" >&2; exit 1; }
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QUICK_BACKEND=software PLAKIO_TIPS_PACE=20 dbus-run-session -- bash "$work/session.sh"
