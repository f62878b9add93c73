#!/usr/bin/env bash
# The print test through a real CUPS queue: a private print server with a PDF printer (cups-pdf), started
# and stopped here. Where such a server cannot run (not root, the packages missing), the same test prints
# to a PDF file through QPrinter instead, and says so.
#   print_through_cups.sh TEST_BINARY SOURCE_DIR
set -uo pipefail
binary="$1"
source_dir="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/plakio-print.XXXXXX")"
# The print server's filters run as lp and read the spool below this folder.
chmod 755 "$work"
cleanup() {
  "$source_dir/scripts/cups-pdf-queue.sh" stop "$work/cups" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
if queue="$("$source_dir/scripts/cups-pdf-queue.sh" start "$work/cups")"; then
  eval "$queue"
  echo "print test: through CUPS, printer $PLAKIO_PRINTER"
else
  echo "print test: no CUPS server can run here; printing to a PDF file through QPrinter instead"
fi
QT_QPA_PLATFORM=offscreen "$binary" --gtest_filter='Printing.*'
