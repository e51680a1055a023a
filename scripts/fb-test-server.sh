#!/usr/bin/env bash
# A Firebird 3 server on the loopback interface for the tests that go
# through a server (they run when FB_TEST_SERVER is set).
#
#   scripts/fb-test-server.sh start   install firebird3.0-server if missing,
#                                     set the test-only SYSDBA password and
#                                     start the server in the background
#   scripts/fb-test-server.sh stop    stop the server 'start' started
#
# The SYSDBA password is FB_TEST_PASSWORD (default "pelx-test"): a value for
# this throw-away test server only, never used by the program. 'start'
# exits non-zero with a message when no server could be started; callers
# then run the tests without it.
set -uo pipefail

PASSWORD="${FB_TEST_PASSWORD:-pelx-test}"
STATE_DIR="${FB_TEST_SERVER_DIR:-${TMPDIR:-/tmp}/pelx-fb-test-server}"
PID_FILE="$STATE_DIR/firebird.pid"
LOG_FILE="$STATE_DIR/firebird.log"
SERVER_BIN=/usr/sbin/firebird
SECURITY_DB=/var/lib/firebird/3.0/system/security3.fdb
PORT=3050
WAIT_SECONDS=30

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

say() { echo "fb-test-server: $*"; }

port_open() {
  (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null
}

our_pid() {
  [ -f "$PID_FILE" ] || return 1
  local pid
  pid="$(cat "$PID_FILE" 2>/dev/null)"
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  $SUDO kill -0 "$pid" 2>/dev/null || return 1
  echo "$pid"
}

install_server() {
  if dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed" \
     && [ -x "$SERVER_BIN" ]; then
    return 0
  fi
  say "installing firebird3.0-server"
  # Keep the package's maintainer scripts from starting a system service:
  # this script runs the server itself, and machines without an init
  # system must not fail here.
  local policy=/usr/sbin/policy-rc.d made_policy=0
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null && $SUDO chmod 755 "$policy" && made_policy=1
  fi
  local ok=0
  local apt=($SUDO env DEBIAN_FRONTEND=noninteractive apt-get)
  if "${apt[@]}" install -y -qq --no-install-recommends firebird3.0-server >"$STATE_DIR/install.log" 2>&1; then
    ok=1
  elif "${apt[@]}" update -qq >>"$STATE_DIR/install.log" 2>&1 \
       && "${apt[@]}" install -y -qq --no-install-recommends firebird3.0-server >>"$STATE_DIR/install.log" 2>&1; then
    ok=1
  fi
  if [ "$made_policy" = 1 ]; then $SUDO rm -f "$policy"; fi
  # A postinst that ran a service anyway may have left it running; the
  # package is installed all the same, which is what counts here.
  if [ "$ok" != 1 ] && ! [ -x "$SERVER_BIN" ]; then
    say "could not install firebird3.0-server (see $STATE_DIR/install.log)"
    return 1
  fi
  return 0
}

stop_server() {
  local pid
  if pid="$(our_pid)"; then
    $SUDO kill "$pid" 2>/dev/null
    for _ in $(seq 1 50); do
      $SUDO kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    if $SUDO kill -0 "$pid" 2>/dev/null; then
      $SUDO kill -9 "$pid" 2>/dev/null
    fi
    say "stopped (pid $pid)"
  fi
  rm -f "$PID_FILE"
}

set_password() {
  if [ ! -f "$SECURITY_DB" ]; then
    say "security database $SECURITY_DB missing"
    return 1
  fi
  # Embedded access to the security database while no server holds it.
  local out
  out="$(printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$PASSWORD" \
         | $SUDO isql-fb -q -user SYSDBA "$SECURITY_DB" 2>&1)"
  if [ -n "$out" ]; then
    say "could not set the SYSDBA password: $out"
    return 1
  fi
}

start_server() {
  mkdir -p "$STATE_DIR"
  install_server || return 1
  stop_server
  if port_open; then
    say "port $PORT is already in use by a server this script did not start"
    return 1
  fi
  set_password || return 1
  # Run as root so that the server can open databases the tests create in
  # their private temporary folders.
  # setsid in a shell without job control replaces itself by the server,
  # so the pid written is the server's own.
  $SUDO sh -c 'setsid "$1" >"$2" 2>&1 </dev/null & echo $! >"$3"' sh "$SERVER_BIN" "$LOG_FILE" "$PID_FILE"
  local pid
  pid="$(cat "$PID_FILE" 2>/dev/null)"
  if ! [[ "$pid" =~ ^[0-9]+$ ]]; then
    say "the server did not start"
    return 1
  fi
  for _ in $(seq 1 $((WAIT_SECONDS * 5))); do
    if port_open; then
      say "running on 127.0.0.1:$PORT (pid $pid)"
      return 0
    fi
    if ! $SUDO kill -0 "$pid" 2>/dev/null; then
      say "the server exited at start-up; its output:"
      sed 's/^/  /' "$LOG_FILE" 2>/dev/null
      rm -f "$PID_FILE"
      return 1
    fi
    sleep 0.2
  done
  say "no answer on 127.0.0.1:$PORT after ${WAIT_SECONDS}s"
  stop_server
  return 1
}

case "${1:-}" in
  start) start_server ;;
  stop) stop_server; exit 0 ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
