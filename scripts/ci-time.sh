#!/usr/bin/env bash
# How long CI takes: a clean clone of the committed tree (HEAD) built and
# tested as CI does, on two cores with ccache off.
#
#   make ci-time                 (or: bash scripts/ci-time.sh)
#
# Prints the build minutes (make build-test), the test minutes (make test),
# the tests' own times summed (every CTest entry, and every GoogleTest case
# inside them) and the ten slowest of each, with the load of the machine
# before and after. The clone is made under ${TMPDIR:-/tmp} and removed at
# the end unless PELX_CI_TIME_KEEP=1.
#
#   PELX_CI_TIME_CPUS=0,1        the cores (taskset -c); JOBS follows their count
#   PELX_CI_TIME_NO_SERVER=1     leave out the Firebird test server (make test
#                                then skips the server tests): for a machine
#                                that others use, where port 3050 is shared
set -euo pipefail

SRC="$(cd "$(dirname "$0")/.." && pwd)"
CPUS="${PELX_CI_TIME_CPUS:-0,1}"
JOBS=$(( $(tr ',' '\n' <<<"$CPUS" | wc -l) ))
REV="$(git -C "$SRC" rev-parse HEAD)"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/pelx-ci-time.XXXXXX")"
CLONE="$WORK/pelx"

cleanup() {
  if [ "${PELX_CI_TIME_KEEP:-0}" = 1 ]; then
    echo "ci-time: the clone and its logs stay in $WORK"
  else
    rm -rf "$WORK"
  fi
}
trap cleanup EXIT

minutes() { awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'; }

echo "ci-time: commit $REV on cores $CPUS (JOBS=$JOBS), ccache off"
echo "ci-time: load before: $(uptime)"
git clone --quiet --no-checkout "$SRC" "$CLONE"
git -C "$CLONE" checkout --quiet --detach "$REV"

export CCACHE_DISABLE=1
cd "$CLONE"

start=$(date +%s)
if ! taskset -c "$CPUS" make build-test JOBS="$JOBS" >"$WORK/build.log" 2>&1; then
  tail -n 40 "$WORK/build.log"
  echo "ci-time: the build failed (log: $WORK/build.log)"
  PELX_CI_TIME_KEEP=1
  exit 1
fi
build_seconds=$(( $(date +%s) - start ))

start=$(date +%s)
test_status=0
taskset -c "$CPUS" make test JOBS="$JOBS" >"$WORK/test.log" 2>&1 || test_status=$?
test_seconds=$(( $(date +%s) - start ))
echo "ci-time: load after: $(uptime)"

echo
echo "build (make build-test): $(minutes "$build_seconds") min"
echo "tests (make test):       $(minutes "$test_seconds") min"
grep -E "tests passed|tests failed" "$WORK/test.log" || true

# The CTest entries: "  12/135 Test  #40: core_tests.shard3of14 ....   Passed   20.51 sec"
entries="$WORK/entries.txt"
sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/p' "$WORK/test.log" | sort -rn >"$entries"
# The GoogleTest cases in the entries' output: "[       OK ] Suite.Test (123 ms)"
cases="$WORK/cases.txt"
sed -nE 's/^\[ +(OK|FAILED) +\] ([^ ]+) \(([0-9]+) ms\)$/\3 \2/p' \
  "$CLONE/build-test/Testing/Temporary/LastTest.log" | sort -rn >"$cases"

echo "CTest entries: $(wc -l <"$entries"), their times summed: $(awk '{ s += $1 } END { printf "%.0f", s }' "$entries") s"
echo "GoogleTest cases: $(wc -l <"$cases"), their times summed: $(awk '{ s += $1 } END { printf "%.0f", s / 1000 }' "$cases") s"
echo
echo "The ten slowest CTest entries (s):"
head -n 10 "$entries"
echo
echo "The ten slowest GoogleTest cases (ms):"
head -n 10 "$cases"

if [ "$test_status" -ne 0 ]; then
  grep -E "\(Failed\)|\(Timeout\)|\(SEGFAULT\)|Exception" "$WORK/test.log" || true
  echo "ci-time: make test failed (log: $WORK/test.log)"
  PELX_CI_TIME_KEEP=1
  exit "$test_status"
fi
