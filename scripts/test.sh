#!/usr/bin/env bash
# Sets up and builds Plakio (scripts/setup.sh), then runs every test with ctest, offscreen, and ends
# with a one-line summary. The exit status is non-zero when a test fails. The UI tests leave their
# screenshots in build/tests/ui/screenshots/.
#
#   PLAKIO_BUILD_DIR   build directory (default: build/ in the repository)
#   PLAKIO_TEST_JOBS   tests run in parallel (default 2)
set -uo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PLAKIO_BUILD_DIR:-$ROOT/build}"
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
as_user env QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure
status=$?
seconds=$(($(date +%s) - start))

if ((status == 0)); then
  echo "ALL TESTS PASSED: ${total:-?} tests in ${seconds} s"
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
