#!/usr/bin/env bash
# A private CUPS print server with one PDF printer (cups-pdf), for the print test and the demo: nothing of
# the machine's own printing is touched, apart from the PDF printer's settings file that cups-pdf can
# only read from /etc/cups (one per queue, removed again on stop).
#
#   scripts/cups-pdf-queue.sh start DIR   starts it with everything under DIR and prints the variables
#                                         that lead a program to it (eval them):
#                                           CUPS_SERVER           the server's socket
#                                           PLAKIO_PRINTER        the PDF printer's name (also the default)
#                                           PLAKIO_PRINT_OUTPUT   where its PDF files appear
#   scripts/cups-pdf-queue.sh stop DIR    stops it and removes the printer's settings file
#
# It needs root (cupsd hands the job to cups-pdf only as root) and Debian's cups and
# printer-driver-cups-pdf (scripts/setup.sh installs them). Exits 2, saying why, where it cannot run.
set -uo pipefail

action="${1:-}"
dir="${2:-}"
if [[ -z "$action" || -z "$dir" ]]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi

queue_of() { cat "$dir/queue" 2>/dev/null; }

stop() {
  if [[ -f "$dir/cupsd.pid" ]]; then
    local pid
    pid="$(cat "$dir/cupsd.pid")"
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    rm -f "$dir/cupsd.pid"
  fi
  local queue
  queue="$(queue_of)"
  [[ -n "$queue" ]] && rm -f "/etc/cups/cups-pdf-$queue.conf"
  return 0
}

if [[ "$action" == stop ]]; then
  stop
  exit 0
fi
[[ "$action" == start ]] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

cant() { echo "cups-pdf-queue: $*" >&2; exit 2; }
[[ $EUID -eq 0 ]] || cant "needs root to run cupsd with the cups-pdf backend"
[[ -x /usr/sbin/cupsd ]] || cant "cupsd is not installed (Debian's cups)"
[[ -x /usr/lib/cups/backend/cups-pdf ]] || cant "the cups-pdf backend is not installed (printer-driver-cups-pdf)"
[[ -w /etc/cups ]] || cant "/etc/cups is not writable for the PDF printer's settings"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[[ -f "$ppd" ]] || cant "the cups-pdf PPD is missing"

mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
# The filters run as lp: every folder above the spool must let them through.
parent="$dir"
while [[ "$parent" != / ]]; do
  parent="$(dirname "$parent")"
  [[ -x "$parent" ]] && su -s /bin/sh lp -c "test -x '$parent'" 2>/dev/null ||
    { [[ "$parent" == / ]] || cant "the filters (user lp) cannot reach $parent"; }
done
# The filters run as lp and must reach the spool below.
chmod 755 "$dir"
mkdir -p "$dir"/{etc,spool/tmp,cache,state,log,out,pdfspool}
chmod 755 "$dir"/{etc,cache,state,log,out}
chmod 710 "$dir/spool"
chgrp lp "$dir/spool"
chmod 1777 "$dir/spool/tmp" "$dir/pdfspool"
queue="plakio$$"
echo "$queue" >"$dir/queue"
socket="$dir/cups.sock"

cat >"$dir/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
MaxLogSize 0
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
Sandboxing Relaxed
CONF
# cups-pdf reads the settings of the queue whose device is cups-pdf:/NAME from cups-pdf-NAME.conf.
cat >"/etc/cups/cups-pdf-$queue.conf" <<CONF
Out $dir/out
AnonDirName $dir/out
Spool $dir/pdfspool
Grp root
Label 0
TitlePref 0
CONF

/usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"
for _ in $(seq 100); do [[ -S "$socket" ]] && break; sleep 0.1; done
if [[ ! -S "$socket" ]]; then
  cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null >&2
  stop
  cant "cupsd did not start"
fi
export CUPS_SERVER="$socket"
if ! /usr/sbin/lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" >"$dir/log/lpadmin.out" 2>&1 ||
  ! /usr/sbin/lpadmin -d "$queue" >>"$dir/log/lpadmin.out" 2>&1; then
  cat "$dir/log/lpadmin.out" >&2
  stop
  cant "the PDF printer could not be added"
fi
echo "export CUPS_SERVER='$socket'"
echo "export PLAKIO_PRINTER='$queue'"
echo "export PLAKIO_PRINT_OUTPUT='$dir/out'"
