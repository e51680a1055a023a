#!/usr/bin/env bash
# The shared main()'s choice of tests, checked on a real test program:
#  - its shards together run every test the program lists exactly once,
#    also with a --gtest_filter that leaves some out;
#  - PELX_TEST_FILTER runs exactly the tests whose names match, all in the
#    first shard.
# Usage: check-shards.sh <test program>
set -euo pipefail
PROGRAM="$1"
SHARDS=3
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
fail() { echo "FAIL: $*"; exit 1; }

# "Suite.Test" of every test the program would run with the given arguments.
listed() {
  "$PROGRAM" --gtest_list_tests "$@" | awk '
    /^[^ ]/ { suite = $1; next }
    /^  /   { print suite $1 }' | sort
}
# "Suite.Test" of every test a run printed as started.
started() { sed -nE 's/^\[ RUN      \] ([^ ]+)$/\1/p' "$1" | sort; }

check_partition() {   # <name> [gtest arguments...]
  local name="$1"; shift
  listed "$@" >"$WORK/$name.all"
  [ -s "$WORK/$name.all" ] || fail "$name: the program lists no tests"
  : >"$WORK/$name.run"
  for ((i = 0; i < SHARDS; i++)); do
    GTEST_TOTAL_SHARDS=$SHARDS GTEST_SHARD_INDEX=$i "$PROGRAM" "$@" >"$WORK/$name.$i" 2>&1 ||
      fail "$name: shard $i failed: $(tail -n 20 "$WORK/$name.$i")"
    started "$WORK/$name.$i" >>"$WORK/$name.run"
    [ -n "$(started "$WORK/$name.$i")" ] || fail "$name: shard $i ran no test"
  done
  sort -o "$WORK/$name.run" "$WORK/$name.run"
  diff "$WORK/$name.all" "$WORK/$name.run" >/dev/null ||
    fail "$name: the shards did not run each test once: $(diff "$WORK/$name.all" "$WORK/$name.run" | head)"
}

check_partition whole
# The same with some tests filtered out: the first listed suite is left out.
first_suite="$(head -n 1 "$WORK/whole.all" | cut -d. -f1)"
check_partition filtered "--gtest_filter=-${first_suite}.*"
grep -q "^${first_suite}\." "$WORK/filtered.run" && fail "a filtered-out test ran"

# PELX_TEST_FILTER: the tests of the first suite, all in shard 0, none in shard 1.
grep "^${first_suite}\." "$WORK/whole.all" >"$WORK/wanted"
GTEST_TOTAL_SHARDS=$SHARDS GTEST_SHARD_INDEX=0 PELX_TEST_FILTER="^${first_suite}\\." "$PROGRAM" >"$WORK/p0" 2>&1 ||
  fail "the filtered first shard failed"
started "$WORK/p0" | diff "$WORK/wanted" - >/dev/null || fail "PELX_TEST_FILTER did not run exactly the matching tests"
GTEST_TOTAL_SHARDS=$SHARDS GTEST_SHARD_INDEX=1 PELX_TEST_FILTER="^${first_suite}\\." "$PROGRAM" >"$WORK/p1" 2>&1 ||
  fail "the filtered second shard failed"
[ -z "$(started "$WORK/p1")" ] || fail "a shard other than the first ran filtered tests"
echo "ok: $(wc -l <"$WORK/whole.all") tests, $SHARDS shards"
