#!/usr/bin/env bash
# Runs a command against a private cupsd whose default queue writes every job into a file.
#
#   private_cupsd.sh COMMAND [ARGS...]
#
# The daemon gets its own ServerRoot, spool, logs and a Unix socket in a fresh temporary
# directory, and one queue "Testdrucker" (raw, made the default) whose backend appends each
# job's bytes to a file. COMMAND runs with
#   CUPS_SERVER         the daemon's socket (libcups and the lp tools use it)
#   CUPSD_CAPTURE_FILE  the file the printed jobs land in
#   CUPSD_QUEUE         the queue's name
# The daemon is stopped and the directory removed when the command ends, however it ends.
# Exit code: the command's, or 77 when the daemon could not be started.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
command -v cupsd >/dev/null || PATH=$PATH:/usr/sbin
command -v cupsd >/dev/null || { echo "cupsd not installed" >&2; exit 77; }

dir=$(mktemp -d /tmp/nutrobix-cupsd.XXXXXX)
chmod 755 "$dir"  # the daemon's helpers run as an unprivileged user and must reach it
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$dir"/{conf/ppd,spool/tmp,cache,state,log,bin/backend}
sock=$dir/cupsd.sock
capture=$dir/printed.txt
queue=Testdrucker

# The daemon's own program folder: the system's, with one backend of ours added.
serverbin=/usr/lib/cups
for d in "$serverbin"/*; do
  [ "$(basename "$d")" = backend ] || ln -s "$d" "$dir/bin/"
done
cat >"$dir/bin/backend/capture" <<'BACKEND'
#!/bin/sh
# Appends each job to the file named by the device URI (capture:/path/file).
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Job capture"'; exit 0; fi
out=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6" >>"$out"; else cat >>"$out"; fi
BACKEND
chmod 700 "$dir/bin/backend/capture"  # mode 0700: cupsd runs it as root when it is root

cat >"$dir/conf/cupsd.conf" <<CONF
Listen $sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory No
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
CONF

{
  echo "ServerRoot $dir/conf"
  echo "ServerBin $dir/bin"
  echo "RequestRoot $dir/spool"
  echo "TempDir $dir/spool/tmp"
  echo "CacheDir $dir/cache"
  echo "StateDir $dir/state"
  echo "ErrorLog $dir/log/error_log"
  echo "AccessLog $dir/log/access_log"
  echo "PageLog $dir/log/page_log"
  echo "Printcap $dir/printcap"
  echo "Sandboxing Relaxed"
  echo "FileDevice Yes"
  if [ "$(id -u)" -eq 0 ]; then
    # cupsd refuses to run its helpers as root; lp exists on every CUPS system.
    echo "User lp"
    echo "Group lp"
    echo "SystemGroup root"
  else
    echo "SystemGroup $(id -gn)"
  fi
} >"$dir/conf/cups-files.conf"

cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
  >"$dir/log/stdout" 2>&1 </dev/null &
pid=$!

export CUPS_SERVER=$sock
ready=0
for _ in $(seq 200); do  # up to 20 s
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  if [ -S "$sock" ] && timeout 5 lpstat -r >/dev/null 2>&1; then ready=1; break; fi
  sleep 0.1
done
if [ $ready -ne 1 ]; then
  echo "private cupsd did not start:" >&2
  cat "$dir/log/stdout" "$dir/log/error_log" >&2 2>/dev/null || true
  exit 77
fi

timeout 20 lpadmin -p "$queue" -E -v "capture:$capture" -m raw 2>/dev/null
timeout 20 lpadmin -d "$queue"

export CUPSD_CAPTURE_FILE=$capture CUPSD_QUEUE=$queue
unset PRINTER LPDEST  # the default queue is ours
set +e
"$@"
status=$?
set -e
exit $status
