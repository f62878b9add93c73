#!/usr/bin/env bash
# Sets up and builds Plakio (scripts/setup.sh), then runs every test with ctest, offscreen, and ends
# with a one-line summary. The exit status is non-zero when a test fails. The UI tests leave their
# screenshots in build/tests/ui/screenshots/.
#
#   scripts/test.sh                    the suite, in build/
#   scripts/test.sh --sanitize         the suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#                                      in build-asan/: any report fails the test that made it; leaks of our
#                                      code are reported, Qt's own caches are suppressed (see
#                                      scripts/sanitizers/lsan.supp)
#   scripts/test.sh --sanitize --core  the same for the core's tests and the Qt platform layer's (renderer,
#                                      codecs, fonts, printing), without the application, in build-asan-core/
#
#   PLAKIO_BUILD_DIR   build directory (default: as above, in the repository)
#   PLAKIO_TEST_JOBS   tests run in parallel (default 2)
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SANITIZE=0
CORE_ONLY=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) SANITIZE=1 ;;
    --core) CORE_ONLY=1 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) echo "test.sh: unknown option $arg (try --help)"; exit 2 ;;
  esac
done
if ((CORE_ONLY && !SANITIZE)); then
  echo "test.sh: --core goes with --sanitize"
  exit 2
fi

DEFAULT_BUILD_DIR="$ROOT/build"
if ((SANITIZE)); then
  DEFAULT_BUILD_DIR="$ROOT/build-asan"
  # With line tables only: builds much faster, and reports still name files and lines (CMake adds -O1).
  export PLAKIO_CMAKE_ARGS="-DPLAKIO_SANITIZE=ON -DPLAKIO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1"
  if ((CORE_ONLY)); then
    DEFAULT_BUILD_DIR="$ROOT/build-asan-core"
    PLAKIO_CMAKE_ARGS+=" -DPLAKIO_BUILD_UI=OFF -DPLAKIO_BUILD_QT_PLATFORM=ON -DPLAKIO_SANITIZE_OPTIMIZE=-O0"
  fi
  # Every report ends the process that made it, so the test fails; leaks are checked at exit.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:check_initialization_order=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/scripts/sanitizers/lsan.supp:print_suppressions=0}"
fi
export PLAKIO_BUILD_DIR="${PLAKIO_BUILD_DIR:-$DEFAULT_BUILD_DIR}"
BUILD_DIR="$PLAKIO_BUILD_DIR"
JOBS="${PLAKIO_TEST_JOBS:-2}"

if ! "$ROOT/scripts/setup.sh"; then
  echo "TESTS NOT RUN: set-up or build failed (see above)"
  exit 1
fi

as_user() {
  if [[ $EUID -eq 0 && -n "${SUDO_USER:-}" && "$SUDO_USER" != root ]]; then
    sudo -u "$SUDO_USER" -H -- "$@"
  else
    "$@"
  fi
}

total="$(ctest --test-dir "$BUILD_DIR" -N 2>/dev/null | sed -n 's/^Total Tests: *//p')"
start=$(date +%s)
# Passed on explicitly: sudo starts the user's tests with a clean environment.
as_user env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
  LSAN_OPTIONS="${LSAN_OPTIONS:-}" ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure
status=$?
seconds=$(($(date +%s) - start))

label=""
((SANITIZE)) && label=" under AddressSanitizer and UndefinedBehaviorSanitizer"
if ((status == 0)); then
  echo "ALL TESTS PASSED${label}: ${total:-?} tests in ${seconds} s"
else
  failed_log="$BUILD_DIR/Testing/Temporary/LastTestsFailed.log"
  if [[ -f "$failed_log" ]]; then
    failed=$(wc -l <"$failed_log")
    echo "TESTS FAILED: ${failed} of ${total:-?} in ${seconds} s:"
    sed 's/^[0-9]*:/  /' "$failed_log"
  else
    echo "TESTS FAILED: ctest stopped with status $status after ${seconds} s"
  fi
  exit 1
fi
