#!/usr/bin/env bash
# The program as "make run" starts it: the seed client database into the
# data folder when there is none, the support databases (reports and
# languages) when they are missing or older than their text under data/,
# then the program (without windows when no display is there). Works for
# root and for an ordinary user alike; only the package installation before
# it needs root.
#
# The data folder is the machine-wide one: the first folder of
# XDG_DATA_DIRS (default /usr/local/share) that is not the user's own,
# followed by "Fenwold/Data". An ordinary user who cannot write there (root
# made it, or may not make it) gets a machine folder of their own under
# their data folder for this run instead, so that the program finds a
# database it may write.
#
#   scripts/run.sh BUILD_DIR [program arguments...]
set -euo pipefail

BUILD=$1
shift

own_data=${XDG_DATA_HOME:-$HOME/.local/share}
shared_dirs=${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
shared=""
IFS=: read -r -a dirs <<<"$shared_dirs"
for d in "${dirs[@]}"; do
  if [ -n "$d" ] && [ "$(realpath -m "$d")" != "$(realpath -m "$own_data")" ]; then
    shared=$d
    break
  fi
done
[ -n "$shared" ] || shared=$own_data
data="$shared/Fenwold/Data"

usable() {
  if [ -d "$data" ]; then
    [ -w "$data" ] && { [ ! -e "$data/PELXClientData.FDB" ] || [ -w "$data/PELXClientData.FDB" ]; }
  else
    mkdir -p "$data" 2>/dev/null
  fi
}

if [ "$(id -u)" -ne 0 ] && ! usable; then
  machine="$own_data/pelx-machine"
  echo "The shared data folder $data is not writable for $(id -un):" \
    "this run keeps the machine's data in $machine/Fenwold/Data."
  export XDG_DATA_DIRS="$machine:$shared_dirs"
fi

"$BUILD/tools/pelx-seed-db" --install-default
"$BUILD/tools/pelx-support-db" --source "$(dirname "$0")/../data" --install-default
"$BUILD/tools/pelx-assetalloc-db" --source "$(dirname "$0")/../data/assetalloc" --install-default
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: running without windows (QT_QPA_PLATFORM=offscreen)."
  export QT_QPA_PLATFORM=offscreen
fi
exec "$BUILD/app/PELX" "$@"
