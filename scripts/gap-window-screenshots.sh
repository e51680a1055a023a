#!/bin/sh
# The Duruz Edi window with a household's results at 1366 x 768 and
# 1920 x 1080, headless (build-test first); kept in docs/screenshots/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
[ -x "$build/gap/ui/window/gap_window_ui_tests" ] || { echo "build first: make build-test" >&2; exit 1; }
cd "$build"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  ./gap/ui/window/gap_window_ui_tests --gtest_filter='QuickGapPictures.*'
mkdir -p "$root/docs/screenshots"
for size in 1366x768 1920x1080; do
  cp "$build/artifacts/gap-window/calculator-gap-analysis-$size.png" "$root/docs/screenshots/"
  ls -l "$root/docs/screenshots/calculator-gap-analysis-$size.png"
done
