#!/bin/sh
# The General Overview page at 1366 x 768 (see gap-page-screenshot.sh).
exec "$(dirname "$0")/gap-page-screenshot.sh" DBCalcGeneralOverviewTest gap-general-overview-1366x768.png
