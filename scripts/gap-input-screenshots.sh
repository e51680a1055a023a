#!/bin/sh
# Pictures of the Gap Analysis client and spouse input at 1366 x 768,
# headless: runs the frame's test on a real client database (build-test
# first) with a DB plan, a DC plan with a Roth account and no plan, and
# keeps the Client and Spouse tabs of each in docs/screenshots/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
[ -x "$build/gap/ui/input/gap_input_ui_tests" ] || { echo "build first: make build-test" >&2; exit 1; }
cd "$build"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  ./gap/ui/input/gap_input_ui_tests --gtest_filter='QGClientDataFrame.PicturesOfTheTabs'
to="$root/docs/screenshots"
mkdir -p "$to"
cp "$build"/artifacts/gap-input/gap-input-*-1366x768.png "$to/"
ls -l "$to"/gap-input-*
