#!/bin/sh
# The Option Values at Various Ages and DB Plan Value pages at 1366 x 768,
# headless, on the gap reports' household, whose client has a defined-benefit
# plan (the engine tests' household has none: both pages would only say so);
# build-test first; kept in docs/screenshots/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
[ -x "$build/gap/ui/pages/gap_ui_pages_tests" ] || { echo "build first: make build-test" >&2; exit 1; }
cd "$build"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  ./gap/ui/pages/gap_ui_pages_tests --gtest_filter='DBCalcDBOptionAtAgesTest.PictureOfThePage:DBCalcDBPlanValueTest.PictureOfThePage'
mkdir -p "$root/docs/screenshots"
for page in option-values-at-ages db-plan-value; do
  cp "$build/artifacts/gap-pages/gap-$page-1366x768.png" "$root/docs/screenshots/"
  ls -l "$root/docs/screenshots/gap-$page-1366x768.png"
done
