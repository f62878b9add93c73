#!/usr/bin/env bash
# The demo on a machine where no printer can be reached (the installed app run directly, no print server):
# the app says "Printing Unavailable", the demo goes on past it and ends with status 0.
set -euo pipefail
app="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; tail -20 "$work/out" >&2 || true; exit 1; }

status=0
CUPS_SERVER="$work/no-print-server.sock" QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software \
  timeout 150 "$app" --demo --device phone --data-dir "$work/data" --screenshot-dir "$work/shots" \
  >"$work/out" 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "the demo exited with $status"
grep -q '^plakio: demo: Printing Unavailable, nothing printed$' "$work/out" || fail "no word that printing is unavailable"
[[ -s "$work/shots/gallery-print-unavailable.png" ]] || fail "no screenshot of the alert"
grep -q '^plakio: demo: saved to the album ' "$work/out" || fail "the steps before printing did not run"
echo "demo without a printer: Printing Unavailable shown, status 0"
