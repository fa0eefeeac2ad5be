#!/usr/bin/env bash
# A private CUPS scheduler for a test run, so the tests never see or change
# the machine's own printers. Everything it keeps (configuration, queues,
# spool, logs, state) lives in FOLDER; clients reach it through
# CUPS_SERVER=FOLDER/cups.sock.
#
#   scripts/test-cupsd.sh start FOLDER        (re)creates FOLDER and starts cupsd there
#   scripts/test-cupsd.sh stop FOLDER         ends that cupsd by its PID and removes FOLDER
#   scripts/test-cupsd.sh run COMMAND [ARG]   runs COMMAND with CUPS_SERVER naming a
#                                             scheduler of its own, ended afterwards
set -euo pipefail

usage() {
  echo "usage: $0 start|stop FOLDER, or $0 run COMMAND [ARG...]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
action=$1
shift
case $action in
  start | stop) [ $# -eq 1 ] || usage; folder=$(realpath -m "$1") ;;
  run) folder=$(mktemp -d "${TMPDIR:-/tmp}/zumeli-cups-XXXXXX") ;;
  *) usage ;;
esac
pid_file=$folder/cupsd.pid
socket=$folder/cups.sock

# The PID in FOLDER, if it still names the cupsd started on FOLDER's configuration.
own_scheduler_pid() {
  [ -f "$pid_file" ] || return 1
  local pid
  pid=$(<"$pid_file")
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  { tr "\0" " " <"/proc/$pid/cmdline"; } 2>/dev/null | grep -qF -- "-c $folder/cupsd.conf" || return 1
  echo "$pid"
}

stop_scheduler() {
  local pid
  if pid=$(own_scheduler_pid); then
    kill -TERM "$pid" 2>/dev/null || true
    # cupsd takes about a second to finish; a hung one is killed after 20 s.
    # (An ended one that nobody has reaped yet no longer has a command line.)
    for _ in $(seq 1 200); do
      own_scheduler_pid >/dev/null || break
      sleep 0.1
    done
    if own_scheduler_pid >/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  fi
  # Only a folder this script made (or an empty one) is removed.
  if [ -e "$folder" ] && [ ! -f "$folder/cups-files.conf" ] && [ -n "$(ls -A "$folder")" ]; then
    echo "$folder is not a test scheduler's folder; left alone" >&2
    return 1
  fi
  rm -rf "$folder"
}

write_configuration() {
  mkdir -p "$folder"/{spool/tmp,cache,state,log,ssl}
  cat >"$folder/cupsd.conf" <<EOF
Listen $socket
Browsing No
WebInterface No
LogLevel warn
MaxLogSize 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  # As root, backends run as lp (Debian's default); as another user, as that user.
  local run_as=""
  if [ "$(id -u)" != 0 ]; then
    run_as="User $(id -un)
Group $(id -gn)"
  fi
  cat >"$folder/cups-files.conf" <<EOF
ServerRoot $folder
StateDir $folder/state
CacheDir $folder/cache
RequestRoot $folder/spool
TempDir $folder/spool/tmp
ServerKeychain $folder/ssl
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
Printcap $folder/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
$run_as
EOF
}

start_scheduler() {
  stop_scheduler  # a scheduler left by an interrupted run, and its queues
  write_configuration
  # No inherited descriptors, so the caller (a CTest fixture) can finish
  # while the scheduler runs on.
  cupsd -f -c "$folder/cupsd.conf" -s "$folder/cups-files.conf" \
    </dev/null >"$folder/log/cupsd.out" 2>&1 &
  echo $! >"$pid_file"
  for _ in $(seq 1 300); do
    # lpstat answers in the user's language; its English words are read here.
    if CUPS_SERVER=$socket LC_ALL=C LANGUAGE= lpstat -r 2>/dev/null | grep -q 'is running'; then
      return 0
    fi
    own_scheduler_pid >/dev/null || break
    sleep 0.1
  done
  echo "the test CUPS scheduler did not start; its log:" >&2
  cat "$folder/log/cupsd.out" "$folder/log/error_log" >&2 2>/dev/null || true
  stop_scheduler
  return 1
}

case $action in
  start) start_scheduler ;;
  stop) stop_scheduler ;;
  run)
    trap stop_scheduler EXIT
    start_scheduler
    CUPS_SERVER=$socket "$@"
    ;;
esac
