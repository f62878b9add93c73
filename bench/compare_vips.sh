#!/usr/bin/env bash
# Export speed and memory beside libvips doing the same work on the same files.
#
# The work: a 4800 x 4800 project whose photo fills the canvas, with a 1200 x 1200 logo turned by 15
# degrees on top (bench_project writes it, saved as the app saves). plakio-cli exports it to PNG and to
# JPEG through the app's export code; libvips decodes the same two layer files, turns the logo, lays it
# over the photo and encodes the result (`vips rotate`, then `vips composite2`, JPEG at Q=100, which libvips
# writes without chroma subsampling as we do). Each round runs every command once, alternating, and reports
# wall time and peak memory; the ratio is ours over libvips's in the same round.
#
#   bench/compare_vips.sh [ROUNDS]         (default 5)
#
#   PLAKIO_BUILD_DIR   the build to measure (default: build/ in the repository)
#   PLAKIO_BENCH_DIR   where the project and the outputs go (default: a temporary folder)
#
# libvips is not part of the set-up: when `vips` is missing this script installs Debian's libvips-tools
# if it can (as root with apt-get), and otherwise measures plakio-cli alone.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${PLAKIO_BUILD_DIR:-$ROOT/build}"
ROUNDS="${1:-5}"
CLI="$BUILD/src/cli/plakio-cli"
MAKER="$BUILD/bench/bench_project"
for tool in "$CLI" "$MAKER"; do
  [[ -x "$tool" ]] || { echo "compare_vips: $tool is missing; build first (scripts/setup.sh)" >&2; exit 1; }
done

if ! command -v vips >/dev/null 2>&1 && [[ $EUID -eq 0 ]] && command -v apt-get >/dev/null 2>&1; then
  echo "compare_vips: installing libvips-tools for the comparison" >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends libvips-tools >/dev/null 2>&1 ||
    { apt-get update -q >/dev/null 2>&1 &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends libvips-tools >/dev/null 2>&1; } ||
    true
fi
HAVE_VIPS=0
command -v vips >/dev/null 2>&1 && HAVE_VIPS=1
TIME=/usr/bin/time
[[ -x "$TIME" ]] || TIME=""

WORK="${PLAKIO_BENCH_DIR:-$(mktemp -d)}"
mkdir -p "$WORK"
[[ -n "${PLAKIO_BENCH_DIR:-}" ]] || trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen

read -r ID PHOTO LOGO < <("$MAKER" "$WORK/data" 4800 2>/dev/null)
echo "project: $ID, photo $(stat -c %s "$PHOTO") bytes, logo $(stat -c %s "$LOGO") bytes"
echo "machine: $(nproc) processors; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
((HAVE_VIPS)) && echo "peer: $(vips --version)" || echo "peer: libvips is not installed; measuring plakio-cli alone"

# Runs a command, printing "SECONDS PEAK_KB".
measure() {
  if [[ -n "$TIME" ]]; then
    "$TIME" -f "%e %M" -o "$WORK/time.txt" "$@" >/dev/null 2>&1
    cat "$WORK/time.txt"
  else
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$(echo "$end - $start" | bc) 0"
  fi
}

plakio() { measure "$CLI" --data-dir "$WORK/data" export "$ID" -o "$WORK/plakio.$1" --format "$1"; }
# The logo turned, then laid over the photo at the canvas centre and encoded.
peer() {
  local out="$WORK/vips.$1" rotate composite
  [[ "$1" == jpg ]] && out="$out[Q=100]"
  rotate=$(measure vips rotate "$LOGO" "$WORK/logo.v" 15)
  local w h
  w=$(vipsheader -f width "$WORK/logo.v")
  h=$(vipsheader -f height "$WORK/logo.v")
  composite=$(measure vips composite2 "$PHOTO" "$WORK/logo.v" "$out" over --x $((2400 - w / 2)) --y $((2400 - h / 2)))
  awk -v a="$rotate" -v b="$composite" 'BEGIN { split(a, x, " "); split(b, y, " ");
    printf "%.2f %d\n", x[1] + y[1], (x[2] > y[2] ? x[2] : y[2]) }'
}

declare -A ratios
printf '%-6s %-6s %10s %10s %10s %10s %8s\n' round format plakio_s plakio_MB vips_s vips_MB ratio
for ((round = 1; round <= ROUNDS; ++round)); do
  for format in png jpg; do
    read -r ours oursKB < <(plakio "$format")
    if ((HAVE_VIPS)); then
      read -r theirs theirsKB < <(peer "$format")
      ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')
      ratios[$format]+="$ratio "
      printf '%-6s %-6s %10s %10d %10s %10d %8s\n' "$round" "$format" "$ours" $((oursKB / 1024)) "$theirs" \
        $((theirsKB / 1024)) "$ratio"
    else
      printf '%-6s %-6s %10s %10d %10s %10s %8s\n' "$round" "$format" "$ours" $((oursKB / 1024)) - - -
    fi
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
if ((HAVE_VIPS)); then
  for format in png jpg; do
    # shellcheck disable=SC2086 # the ratios are words
    median=$(printf '%s\n' ${ratios[$format]} | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    echo "median ratio to libvips, $format: $median"
  done
fi
