#!/bin/sh
# The Retirement Solutions page at 1366 x 768 (see gap-page-screenshot.sh).
exec "$(dirname "$0")/gap-page-screenshot.sh" DBCalcSavingsAnalysisTest gap-retirement-solutions-1366x768.png
