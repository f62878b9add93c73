#!/usr/bin/env bash
# Runs the real plakio-cli as a script would: stderr holds nothing but the tool's own messages, and a
# start repairs a save that was cut short before listing.
set -euo pipefail
cli="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Qt complains about a missing runtime directory when XDG_RUNTIME_DIR is unset; none of that may show.
env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM "$cli" --data-dir "$work/data" list >"$work/out" 2>"$work/err" ||
  fail "list of an empty data directory failed: $(cat "$work/err")"
[[ ! -s "$work/err" ]] || fail "list wrote to stderr: $(cat "$work/err")"
[[ ! -s "$work/out" ]] || fail "an empty data directory listed something: $(cat "$work/out")"

status=0
env -u XDG_RUNTIME_DIR "$cli" --data-dir "$work/data" info NO-SUCH-PROJECT >"$work/out" 2>"$work/err" || status=$?
[[ $status -eq 1 ]] || fail "info of a missing project exited with $status"
if grep -v '^plakio-cli: ' "$work/err" | grep -q .; then fail "stderr holds more than our messages: $(cat "$work/err")"; fi

# A project parked by an interrupted save comes back before the list is made.
parked="$work/data/Documents/.plakio-saving/AB12.previous"
mkdir -p "$parked"
printf 'x' >"$parked/layers.txt"
env -u XDG_RUNTIME_DIR "$cli" --data-dir "$work/data" list >"$work/out" 2>"$work/err" || fail "list failed"
grep -q '^AB12	' "$work/out" || fail "the parked project is not listed: $(cat "$work/out")"
[[ -f "$work/data/Documents/drawings/AB12/layers.txt" ]] || fail "the parked project was not put back"
echo "plakio-cli: stderr clean, repair at start"
