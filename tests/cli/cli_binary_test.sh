#!/usr/bin/env bash
# Runs the real plakio-cli as a script would: stderr holds nothing but the tool's own messages, and a
# start repairs a save that was cut short before listing.
set -euo pipefail
cli="$1"
# The build's resources, with the premade templates (optional).
resources="${2:-}"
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
# A premade template of the build, re-laid with the real fonts and the catalogue's wallpapers: new projects
# beside it, one picture per format, and usage errors before anything is written.
templates="$resources/Premade Templates/iPhone 6"
if [[ -n "$resources" && -d "$templates" ]]; then
  design="$(ls "$templates" | head -n 1)"
  cp -r "$templates/$design" "$work/data/Documents/drawings/$design"
  status=0
  env -u XDG_RUNTIME_DIR "$cli" --data-dir "$work/data" resize "$design" --to 1e3x1e3 >"$work/out" 2>"$work/err" ||
    status=$?
  [[ $status -eq 2 ]] || fail "resize --to 1e3x1e3 exited with $status"
  status=0
  env -u XDG_RUNTIME_DIR "$cli" --data-dir "$work/data" resize "$design" --to all,800x300 >"$work/out" 2>"$work/err" ||
    status=$?
  [[ $status -eq 2 ]] || fail "resize --to all,800x300 exited with $status"
  env -u XDG_RUNTIME_DIR "$cli" --data-dir "$work/data" resize "$design" --to all >"$work/out" 2>"$work/err" ||
    fail "resize --to all failed: $(cat "$work/err")"
  [[ ! -s "$work/err" ]] || fail "resize wrote to stderr: $(cat "$work/err")"
  [[ $(wc -l <"$work/out") -eq 3 ]] || fail "resize --to all made $(wc -l <"$work/out") projects, not 3"
  while IFS=$'\t' read -r folder size; do
    [[ -f "$folder/flat.png" && -f "$folder/layers.txt" ]] || fail "resize printed $folder, which is no project"
  done <"$work/out"
  env -u XDG_RUNTIME_DIR "$cli" --data-dir "$work/data" export "$design" --formats all -o "$work/formats" \
    --format jpg >"$work/out" 2>"$work/err" || fail "export --formats all failed: $(cat "$work/err")"
  [[ $(ls "$work/formats" | wc -l) -eq 4 ]] || fail "export --formats all wrote $(ls "$work/formats")"
  [[ -f "$work/formats/$design-1200x444.jpg" ]] || fail "no $design-1200x444.jpg among $(ls "$work/formats")"
fi
echo "plakio-cli: stderr clean, repair at start, resize and export --formats"
