#!/bin/sh
# Pictures of every page of the client data import wizard at 1366 x 768,
# headless: runs the test that takes them on a real client database
# (build-test first); keeps them in docs/screenshots/ as import-*.png.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
[ -x "$build/clients/ui/clients_ui_tests" ] || { echo "build first: clients_ui_tests" >&2; exit 1; }
to="$root/docs/screenshots"
mkdir -p "$to"
cd "$build"
PELX_SCREENSHOT_DIR="$to" QT_QPA_PLATFORM="offscreen:configfile=$root/app/tests/screen-1366x768.json" \
  ASAN_OPTIONS=detect_leaks=0 \
  ./clients/ui/clients_ui_tests --gtest_filter='ImportWizardTest.PicturesOfEveryPage'
ls -l "$to"/import-*.png
