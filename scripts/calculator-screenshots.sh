#!/bin/sh
# Pictures of every calculator window on a 1366 x 768 screen, headless:
# runs the screen test on the offscreen platform (build-test first) and
# keeps one picture of each calculator, and its main result tabs, in
# docs/screenshots/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
[ -x "$build/app/app_tests" ] || { echo "build first: make build-test" >&2; exit 1; }
cd "$build"
mkdir -p "$root/docs/screenshots"
QT_QPA_PLATFORM="offscreen:configfile=$root/app/tests/screen-1366x768.json" ASAN_OPTIONS=detect_leaks=0 \
  ./app/app_tests --gtest_filter='Screen1366x768.EveryCalculatorFitsAndOpensUntouched'
# The Paycheck calculator for a married couple with both paychecks and two
# proposals (its window test types them in).
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  ./paycalc/ui/paycalc_ui_tests --gtest_filter='PayCalculatorWindowTest.PicturesOfAMarriedCoupleWithTwoProposals'
for picture in client spouse; do
  cp "$build/artifacts/calculator-paycheck-$picture-1366x768.png" "$root/docs/screenshots/"
done
from="$build/artifacts/calculators"
to="$root/docs/screenshots"
for picture in ss-calc ss-calc-select-scenarios ss-calc-scenario-compare rmd roth-convert \
  roth-convert-story-board "72(t)" tax-deferral intcalc debt-analyzer db paycheck; do
  cp "$from/$picture-1366x768.png" "$to/calculator-$(echo "$picture" | tr -d '()')-1366x768.png"
done
ls -l "$to"
