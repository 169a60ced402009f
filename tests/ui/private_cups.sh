#!/usr/bin/env bash
# A CUPS scheduler of the tests' own, with a cups-pdf queue as its default.
# Configuration, spool, logs and socket all live in DIR; the machine's
# scheduler, printers and default printer are never touched.
#
#   private_cups.sh start DIR   start it; clients reach it with CUPS_SERVER=DIR/cups.sock
#   private_cups.sh stop DIR    stop it
#   private_cups.sh reject DIR  make the queue refuse every job from now on
#   private_cups.sh idle DIR    wait, a minute at most, until no job is left
#
# cups-pdf runs only as root, so the scheduler must be started as root. On
# failure the reason goes to standard error and the status is not 0.
set -euo pipefail

queue=VelgoraPDF
action=${1:-}
dir=${2:-}
if [ -z "$action" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 64
fi
socket="$dir/cups.sock"

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
    rm -f "$dir/cupsd.pid"
  fi
}

if [ "$action" = stop ]; then
  stop
  exit 0
fi

if [ "$action" = idle ]; then
  # A job leaves the list when its backend has ended: cups-pdf has written
  # its file in full.
  for _ in $(seq 600); do
    if [ -z "$(/usr/bin/lpstat -h "$socket" -o "$queue" 2>/dev/null)" ]; then
      exit 0
    fi
    sleep 0.1
  done
  echo "jobs still in $queue after a minute" >&2
  exit 1
fi

if [ "$action" = reject ]; then
  /usr/sbin/cupsreject -h "$socket" -r "the test refuses jobs" "$queue"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "it must be started as root: cups-pdf runs only as root" >&2
  exit 1
fi
for tool in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/lib/cups/backend/cups-pdf; do
  if [ ! -x "$tool" ]; then
    echo "$tool is missing (packages cups, cups-client, printer-driver-cups-pdf)" >&2
    exit 1
  fi
done
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
if [ ! -f "$ppd" ]; then
  echo "$ppd is missing (package printer-driver-cups-pdf)" >&2
  exit 1
fi

mkdir -p "$dir"/{root,spool,cache,state,log,tmp}
# The filters run as lp: they must reach the queue's PPD and write their
# temporary files.
chmod 755 "$dir"
chgrp lp "$dir/tmp"
chmod 1770 "$dir/tmp"
cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir/root
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
User lp
Group lp
SystemGroup root
EOF
cat >"$dir/cupsd.conf" <<EOF
LogLevel info
Listen $socket
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

/usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
  >"$dir/log/cupsd.out" 2>&1 </dev/null &
echo $! >"$dir/cupsd.pid"

for _ in $(seq 100); do
  [ -S "$socket" ] && break
  if ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
    echo "cupsd stopped at once:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    rm -f "$dir/cupsd.pid"
    exit 1
  fi
  sleep 0.1
done
if [ ! -S "$socket" ]; then
  echo "cupsd did not open its socket $socket" >&2
  stop
  exit 1
fi

if ! /usr/sbin/lpadmin -h "$socket" -p "$queue" -E -v cups-pdf:/ -P "$ppd" 2>"$dir/log/lpadmin.out" ||
  ! /usr/sbin/lpadmin -h "$socket" -d "$queue" 2>>"$dir/log/lpadmin.out"; then
  echo "lpadmin could not set up the cups-pdf queue:" >&2
  cat "$dir/log/lpadmin.out" >&2
  stop
  exit 1
fi
