#!/bin/sh
# The Average Values page at 1366 x 768 (see gap-page-screenshot.sh).
exec "$(dirname "$0")/gap-page-screenshot.sh" DBCalcAvgValuesTest gap-average-values-1366x768.png
