#!/bin/sh
# Pictures of the Gap Analysis other-accounts tab at 1366 x 768, headless:
# runs the tests that take them on a real client database (build-test
# first): the savings, known-income and lump-sum editors with a filled
# account, the accumulation window on a forty-year savings account and the
# side fund frame; keeps them in docs/screenshots/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
[ -x "$build/gap/ui/input/gap_input_ui_tests" ] || { echo "build first: make build-test" >&2; exit 1; }
cd "$build"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  ./gap/ui/input/gap_input_ui_tests --gtest_filter='OtherAccountsFrame.PicturesOfTheEditors:SavingsEditorFrame.PictureOfAFilledAccount:AccumGrids.PictureOfTheAccumulationWindow:QGSideFundFrame.PictureOfTheFrame'
to="$root/docs/screenshots"
mkdir -p "$to"
for name in savings knownincome lumpsum accumulation sidefund; do
  cp "$build/artifacts/gap-accounts/gap-accounts-$name-1366x768.png" "$to/"
  ls -l "$to/gap-accounts-$name-1366x768.png"
done
