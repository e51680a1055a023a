#!/bin/sh
# The General Overview page at 1366 x 768, headless, on the engine
# tests' household (build-test first); kept in docs/screenshots/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
[ -x "$build/gap/ui/pages/gap_ui_pages_tests" ] || { echo "build first: make build-test" >&2; exit 1; }
cd "$build"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  ./gap/ui/pages/gap_ui_pages_tests --gtest_filter='DBCalcGeneralOverviewTest.PictureOfThePage'
mkdir -p "$root/docs/screenshots"
cp "$build/artifacts/gap-pages/gap-general-overview-1366x768.png" "$root/docs/screenshots/"
ls -l "$root/docs/screenshots/gap-general-overview-1366x768.png"
