#!/bin/sh
# Pictures of the Gap Analysis other-accounts tab at 1366 x 768, headless:
# runs the frame's test on a real client database (build-test first) with a
# filled known income and lump sum, and keeps each editor's picture in
# docs/screenshots/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
[ -x "$build/gap/ui/input/gap_input_ui_tests" ] || { echo "build first: make build-test" >&2; exit 1; }
cd "$build"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  ./gap/ui/input/gap_input_ui_tests --gtest_filter='OtherAccountsFrame.PicturesOfTheEditors'
to="$root/docs/screenshots"
mkdir -p "$to"
cp "$build"/artifacts/gap-accounts/gap-accounts-knownincome-1366x768.png \
   "$build"/artifacts/gap-accounts/gap-accounts-lumpsum-1366x768.png "$to/"
ls -l "$to"/gap-accounts-knownincome-1366x768.png "$to"/gap-accounts-lumpsum-1366x768.png
