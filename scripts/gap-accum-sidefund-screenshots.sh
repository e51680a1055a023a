#!/bin/sh
# Pictures of the other-accounts tab's accumulation window (a forty-year
# savings account) and side fund frame at 1366 x 768, headless: runs their
# tests (build-test first) and keeps the pictures in docs/screenshots/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
[ -x "$build/gap/ui/input/gap_input_ui_tests" ] || { echo "build first: make build-test" >&2; exit 1; }
cd "$build"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  ./gap/ui/input/gap_input_ui_tests --gtest_filter='AccumGrids.PictureOfTheAccumulationWindow:QGSideFundFrame.PictureOfTheFrame'
to="$root/docs/screenshots"
mkdir -p "$to"
cp "$build"/artifacts/gap-accounts/gap-accounts-accumulation-1366x768.png \
   "$build"/artifacts/gap-accounts/gap-accounts-sidefund-1366x768.png "$to/"
ls -l "$to"/gap-accounts-accumulation-* "$to"/gap-accounts-sidefund-*
