#!/bin/sh
# A Gap Analysis result page at 1366 x 768, headless, on the engine tests'
# household (build-test first), kept in docs/screenshots/:
#   scripts/gap-page-screenshot.sh <test suite> <picture name>
# The suite's PictureOfThePage test draws the page.
set -eu
suite=$1
name=$2
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
[ -x "$build/gap/ui/pages/gap_ui_pages_tests" ] || { echo "build first: make build-test" >&2; exit 1; }
cd "$build"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  ./gap/ui/pages/gap_ui_pages_tests --gtest_filter="$suite.PictureOfThePage"
mkdir -p "$root/docs/screenshots"
cp "$build/artifacts/gap-pages/$name" "$root/docs/screenshots/"
ls -l "$root/docs/screenshots/$name"
