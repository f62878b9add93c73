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
for needed in "$launcher" /usr/bin/dbus-run-session /usr/bin/xvfb-run "$python"; do
    if [[ ! -x "$needed" ]]; then
        echo "accessibility test: SKIPPED: $needed is missing (scripts/setup.sh installs at-spi2-core, dbus, xvfb)"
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
env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" QT_QUICK_BACKEND=software PLAKIO_TIPS_PACE=20 \
    xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-screen 0 1600x1200x24" dbus-run-session -- bash "$work/session.sh"
