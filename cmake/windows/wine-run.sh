#!/usr/bin/env bash
# wine-run.sh -- runs a Windows program under Wine in the build's own 32-bit prefix (the folder
# wineprefix beside this script's copy in the build), creating the prefix on first use, one
# creator at a time however many tests start together.
# usage: wine-run.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
WINEPREFIX="$(cd "$(dirname "$0")" && pwd)/wineprefix"
export WINEPREFIX
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if ! command -v wine >/dev/null; then
  echo "wine-run.sh: wine is not installed (scripts/setup.sh installs it)" >&2
  exit 127
fi
if [ ! -e "$WINEPREFIX/.qv-ready" ]; then
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -e "$WINEPREFIX/.qv-ready" ]; then
    wineboot --init >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.qv-ready"
  fi
  flock -u 9
  exec 9>&-
fi
exec wine "$@"
