#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) into a build
# directory of their own and runs each one briefly from its corpora in tests/corpora, so that a reader of
# outside data that starts to crash, hang or leak shows at once. Ends with one line per target (runs,
# seconds) and a non-zero status when any target found something; what it found is kept in
# build-fuzz/findings/.
#
#   scripts/fuzz.sh [--seconds N] [TARGET...]   N seconds per target (default 60); all targets by default
#
#   PLAKIO_FUZZ_BUILD_DIR   build directory (default: build-fuzz/ in the repository)
#   PLAKIO_JOBS             parallel build jobs (default: number of processors)
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PLAKIO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
JOBS="${PLAKIO_JOBS:-$(nproc 2>/dev/null || echo 2)}"
CORPORA="$ROOT/tests/corpora"
SECONDS_EACH=60

# Each target and the corpora it starts from.
declare -A CORPUS=(
  [keyed_archive_fuzz]="keyed-archives bplist-edge bplist-bad"
  [text_forms_fuzz]="text-forms"
  [png_header_fuzz]="png"
  [png_decode_fuzz]="png"
  [project_folder_fuzz]="project-folders"
  [table_reader_fuzz]="tables"
)
# Inputs larger than the defaults (4 KiB) for targets whose files are larger.
declare -A MAX_LEN=(
  [keyed_archive_fuzz]=65536
  [project_folder_fuzz]=65536
  [png_decode_fuzz]=65536
)

targets=()
while (($#)); do
  case "$1" in
    --seconds) SECONDS_EACH="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
((${#targets[@]})) || targets=(keyed_archive_fuzz text_forms_fuzz png_header_fuzz png_decode_fuzz project_folder_fuzz table_reader_fuzz)

say() { printf 'fuzz: %s\n' "$*"; }

# Under sudo, the build belongs to the user who asked for it, not to root.
as_user() {
  if [[ $EUID -eq 0 && -n "${SUDO_USER:-}" && "$SUDO_USER" != root ]]; then
    sudo -u "$SUDO_USER" -H -- "$@"
  else
    "$@"
  fi
}

# clang and its runtime come from the set-up's package list; the build directory is configured once.
if ! "$ROOT/scripts/setup.sh" --packages-only; then
  echo "FUZZING NOT RUN: set-up failed (see above)"
  exit 1
fi
if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
  say "configuring into $BUILD_DIR"
  as_user env CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPLAKIO_BUILD_FUZZ=ON -DPLAKIO_BUILD_UI=OFF -DPLAKIO_BUILD_TESTS=OFF -DPLAKIO_BUILD_BENCH=OFF \
    -DPLAKIO_WERROR="${PLAKIO_WERROR:-OFF}" || exit 1
fi
say "building ${targets[*]} with $JOBS job(s)"
as_user cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "${targets[@]}" || { echo "FUZZING NOT RUN: build failed"; exit 1; }

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Runs one target; its status goes to $BUILD_DIR/<target>.status.
run_target() {
  local target="$1" scratch findings log dirs c
  # New inputs go to a scratch corpus first in the list; the checked-in corpora are only read.
  scratch="$BUILD_DIR/corpus/$target"
  findings="$BUILD_DIR/findings/$target"
  as_user mkdir -p "$scratch" "$findings"
  dirs=("$scratch")
  for c in ${CORPUS[$target]}; do dirs+=("$CORPORA/$c"); done
  log="$BUILD_DIR/$target.log"
  say "$target for ${SECONDS_EACH} s from ${CORPUS[$target]}"
  as_user "$BUILD_DIR/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${MAX_LEN[$target]:-4096}" -print_final_stats=1 -artifact_prefix="$findings/" \
    "${dirs[@]}" >"$log" 2>&1
  echo $? >"$BUILD_DIR/$target.status"
}

# The targets run side by side, one per processor: each still gets its seconds.
failed=0
summary=()
running=0
for target in "${targets[@]}"; do
  [[ -n "${CORPUS[$target]+x}" ]] || { say "unknown target $target"; failed=1; continue; }
  rm -f "$BUILD_DIR/$target.status"
  if ((running >= JOBS)); then
    wait -n
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait
for target in "${targets[@]}"; do
  [[ -n "${CORPUS[$target]+x}" ]] || continue
  log="$BUILD_DIR/$target.log"
  status=$(cat "$BUILD_DIR/$target.status" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^stat::total_duration_seconds\?: *//p' "$log" | tail -1)
  if ((status != 0)); then
    failed=1
    summary+=("FAILED $target after ${runs:-?} runs: see $log and $BUILD_DIR/findings/$target/")
    tail -40 "$log"
  else
    summary+=("ok     $target: ${runs:-?} runs in ${took:-$SECONDS_EACH} s")
  fi
done

printf '%s\n' "${summary[@]}"
if ((failed)); then
  echo "FUZZING FOUND PROBLEMS"
  exit 1
fi
echo "FUZZING CLEAN: ${#targets[@]} target(s), ${SECONDS_EACH} s each"
