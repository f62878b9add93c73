#!/usr/bin/env bash
# A campaign's speed and memory beside Pillow doing the same per-row work in the same run.
#
# The work: ROWS rows of a 1200 x 628 design (two stroked labels filled from the row, a photo layer given
# the row's ~1600 x 1200 JPEG, fitted to cover) written as JPEGs. plakio-cli batch runs with two jobs;
# bench/campaign_pillow.py does the same with two worker processes. Each reports wall time, cost per
# banner and peak memory; the ratio is ours over Pillow's.
#
#   bench/compare_campaign.sh [ROWS]        (default 1000)
#
#   PLAKIO_BUILD_DIR   the build to measure (default: build/ in the repository)
#   PLAKIO_BENCH_DIR   where the campaign and the outputs go (default: a temporary folder)
#
# Pillow is not part of the set-up: when it is missing this script installs Debian's python3-pil if it
# can (as root with apt-get), and otherwise measures plakio-cli alone.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${PLAKIO_BUILD_DIR:-$ROOT/build}"
ROWS="${1:-1000}"
CLI="$BUILD/src/cli/plakio-cli"
MAKER="$BUILD/tests/cli/campaign_fixture"
for tool in "$CLI" "$MAKER"; do
  [[ -x "$tool" ]] || { echo "compare_campaign: $tool is missing; build first (scripts/setup.sh)" >&2; exit 1; }
done
# Debian's Python, which Debian's Pillow belongs to, even when another python3 comes first on the PATH.
PY=/usr/bin/python3
[[ -x "$PY" ]] || PY=python3
if ! "$PY" -c 'import PIL' 2>/dev/null && [[ $EUID -eq 0 ]] && command -v apt-get >/dev/null 2>&1; then
  echo "compare_campaign: installing python3-pil for the comparison" >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends python3-pil >/dev/null 2>&1 ||
    { apt-get update -q >/dev/null 2>&1 &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends python3-pil >/dev/null 2>&1; } ||
    true
fi
HAVE_PIL=0
"$PY" -c 'import PIL' 2>/dev/null && HAVE_PIL=1
FONT="$(fc-match -f '%{file}' 'Nimbus Sans:bold')"

WORK="${PLAKIO_BENCH_DIR:-}"
if [[ -z "$WORK" ]]; then
  WORK="$(mktemp -d)"
  trap 'rm -rf "$WORK"' EXIT
fi
export QT_QPA_PLATFORM=offscreen
"$MAKER" "$WORK/c" "$ROWS" 1600 >/dev/null 2>&1

# Wall seconds and peak resident kilobytes of one command.
measure() {
  local report="$WORK/time.txt"
  /usr/bin/time -f '%e %M' -o "$report" "$@" >/dev/null 2>&1 || { echo "compare_campaign: $* failed" >&2; exit 1; }
  cat "$report"
}

rm -rf "$WORK/ours" "$WORK/pillow"
read -r ours_s ours_kb < <(measure "$CLI" batch "$WORK/c/design" "$WORK/c/table.csv" -o "$WORK/ours" --jobs 2 --progress none)
awk -v n="$ROWS" -v s="$ours_s" -v kb="$ours_kb" \
  'BEGIN { printf "plakio-cli batch: %d banners in %.2f s, %.1f ms each, peak %d MB\n", n, s, s * 1000 / n, kb / 1024 }'
if ((HAVE_PIL)); then
  read -r pil_s pil_kb < <(measure "$PY" "$ROOT/bench/campaign_pillow.py" "$WORK/c/table.csv" "$WORK/pillow" "$FONT")
  awk -v n="$ROWS" -v s="$pil_s" -v kb="$pil_kb" -v ours="$ours_s" 'BEGIN {
    printf "Pillow, 2 workers: %d banners in %.2f s, %.1f ms each, peak %d MB (largest process)\n", n, s, s * 1000 / n, kb / 1024
    printf "ratio (ours / Pillow): %.2f\n", ours / s }'
else
  echo "Pillow is not installed: plakio-cli measured alone"
fi
