#!/usr/bin/env bash
# An ordinary desktop user starts the program after root has run it.
#
# Root runs it first (seed database in the shared data folder, start, end by
# SIGTERM). Then a second user, made here with useradd:
#   1. starts it on root's database, which that user may not use: the
#      program says so, naming the file (not the engine's raw
#      "Permission denied" on a lock folder of root's), and SIGTERM ends it
#      with code 0 from that message;
#   2. starts it on a database of their own: it reaches the logged-in main
#      window, the engine's lock files lie in the user's runtime folder, and
#      SIGTERM ends it with code 0.
# Needs root, useradd and setpriv (which starts the program itself, so that
# the signals reach it directly); skipped (code 77) otherwise.
#
#   ordinary-user-test.sh PELX PELX_SEED_DB
set -u

PELX=$1
SEED=$2

if [ "$(id -u)" -ne 0 ]; then
  echo "Skipped: making a second user needs root."
  exit 77
fi
for tool in useradd userdel setpriv; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "Skipped: $tool is not available."
    exit 77
  fi
done

USER_NAME="pelxu$$"
WORK=$(mktemp -d /tmp/pelx-ordinary.XXXXXX)
chmod 755 "$WORK"
PID=""
MADE_USER=0
cleanup() {
  if [ -n "$PID" ]; then kill -9 "$PID" 2>/dev/null; fi
  rm -rf "$WORK"
  if [ "$MADE_USER" = 1 ]; then userdel "$USER_NAME" 2>/dev/null; fi
}
trap cleanup EXIT

if ! useradd --no-create-home --shell /usr/sbin/nologin "$USER_NAME"; then
  echo "Skipped: useradd could not make a user."
  exit 77
fi
MADE_USER=1

# The user must reach the programs: a build folder they cannot enter gets
# its programs copied into the test's folder.
if ! setpriv --reuid="$USER_NAME" --regid="$USER_NAME" --clear-groups -- test -x "$PELX"; then
  mkdir -p "$WORK/bin"
  cp "$PELX" "$(dirname "$PELX")/pelx-fbservice" "$SEED" "$WORK/bin/" || { echo "FAILED: copying the programs"; exit 1; }
  chmod -R a+rX "$WORK/bin"
  PELX="$WORK/bin/$(basename "$PELX")"
  SEED="$WORK/bin/$(basename "$SEED")"
fi

fail() {
  echo "FAILED: $*"
  for log in "$WORK"/*/home/Documents/Fenwold/LogFiles/PELXLogFile.csl; do
    [ -f "$log" ] && { echo "---- $log"; tail -n 40 "$log"; }
  done
  exit 1
}

# Folders of one user: home, data, config and a private runtime folder.
make_user_folders() {  # owner prefix
  local owner=$1 prefix=$2
  mkdir -p "$prefix/home" "$prefix/data" "$prefix/config" "$prefix/run" "$prefix/share"
  chmod 700 "$prefix/run"
  chown -R "$owner" "$prefix"
}

# The environment of a run: everything the program touches inside $WORK.
run_env() {  # prefix shared-data-dirs
  echo env -u FIREBIRD_LOCK -u FIREBIRD_TMP -u PELX_FBSERVICE_WORKER \
    HOME="$1/home" XDG_DATA_HOME="$1/data" XDG_CONFIG_HOME="$1/config" XDG_RUNTIME_DIR="$1/run" \
    XDG_DATA_DIRS="$2" QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
}

# Waits until the trace log of $prefix holds $text while $PID runs.
wait_for_trace() {  # prefix text
  local log="$1/home/Documents/Fenwold/LogFiles/PELXLogFile.csl"
  for _ in $(seq 1 1200); do
    if [ -f "$log" ] && grep -qF -- "$2" "$log"; then return 0; fi
    kill -0 "$PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Sends SIGTERM to $PID and checks that it ends with code 0.
end_with_sigterm() {  # what
  kill -TERM "$PID" || fail "$1: the program is gone before SIGTERM"
  local code=0
  wait "$PID" || code=$?
  PID=""
  [ "$code" = 0 ] || fail "$1: SIGTERM ended the program with code $code"
}

# ---- root's run ---------------------------------------------------------------
ROOT="$WORK/root"
make_user_folders root "$ROOT"
SHARED="$WORK/shared"
mkdir -p "$SHARED"
chmod 755 "$SHARED"
$(run_env "$ROOT" "$SHARED") "$SEED" --install-default >/dev/null || fail "root: the seed database"
DB="$SHARED/Fenwold/Data/PELXClientData.FDB"
[ -f "$DB" ] || fail "root: no seed database at $DB"
$(run_env "$ROOT" "$SHARED") "$PELX" /CS >"$WORK/root.out" 2>&1 &
PID=$!
wait_for_trace "$ROOT" "CloseSplashScreen" || fail "root: the program did not reach the main window"
end_with_sigterm "root"

# ---- the ordinary user on root's database ------------------------------------------
USR="$WORK/user"
make_user_folders "$USER_NAME" "$USR"
setpriv --reuid="$USER_NAME" --regid="$USER_NAME" --clear-groups -- $(run_env "$USR" "$SHARED") "$PELX" /CS >"$WORK/user1.out" 2>&1 &
PID=$!
wait_for_trace "$USR" "ShowError" || fail "user on root's database: no message"
LOG="$USR/home/Documents/Fenwold/LogFiles/PELXLogFile.csl"
# The engine makes database files for its owner alone: the user may neither
# read nor write root's.
grep -qF "The client database file ($DB) cannot be opened: your user account ($USER_NAME) has no permission to read or write it." "$LOG" ||
  fail "user on root's database: the message does not name the file and the missing permission"
if grep -qF "operating system directive" "$LOG"; then fail "user on root's database: the engine's raw error"; fi
end_with_sigterm "user on root's database"

# ---- the ordinary user on a database of their own -------------------------------------
# Fresh folders: the first run remembered root's database in its settings.
USR="$WORK/user2"
make_user_folders "$USER_NAME" "$USR"
LOG="$USR/home/Documents/Fenwold/LogFiles/PELXLogFile.csl"
setpriv --reuid="$USER_NAME" --regid="$USER_NAME" --clear-groups -- $(run_env "$USR" "$USR/share") "$SEED" --install-default >/dev/null ||
  fail "user: the seed database"
setpriv --reuid="$USER_NAME" --regid="$USER_NAME" --clear-groups -- $(run_env "$USR" "$USR/share") "$PELX" /CS >"$WORK/user2.out" 2>&1 &
PID=$!
wait_for_trace "$USR" "CloseSplashScreen" || { cat "$WORK/user2.out"; fail "user: the program did not reach the main window"; }
if grep -qF "ShowError" "$LOG"; then fail "user: an error was shown"; fi
ls "$USR/run/Fenwold/Firebird/lock" | grep -q '^fb_lock_' || fail "user: no engine lock files in the user's runtime folder"
[ "$(stat -c %a "$USR/run/Fenwold/Firebird/lock")" = 700 ] || fail "user: the lock folder is not private"
end_with_sigterm "user"

echo "An ordinary user ran the program after root."
