#!/bin/sh
# The Retirement Years and Social Security Details pages at 1366 x 768,
# headless, on the engine tests' household (build-test first); kept in
# docs/screenshots/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
[ -x "$build/gap/ui/pages/gap_ui_pages_tests" ] || { echo "build first: make build-test" >&2; exit 1; }
cd "$build"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  ./gap/ui/pages/gap_ui_pages_tests --gtest_filter='DBCalcRetirementYearsTest.PictureOfThePage:DBCalcSSDetailsTest.PictureOfThePage'
mkdir -p "$root/docs/screenshots"
for name in gap-retirement-years-1366x768.png gap-social-security-details-1366x768.png; do
  cp "$build/artifacts/gap-pages/$name" "$root/docs/screenshots/"
  ls -l "$root/docs/screenshots/$name"
done
