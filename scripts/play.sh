#!/usr/bin/env bash
# play.sh -- sets up, builds the dev preset and plays mission 1's default session on the
# stand-in host, printing what a player saw; --journal prints every host call before it.
set -euo pipefail
cd "$(dirname "$0")/.."
summary=--summary
for arg in "$@"; do
  case "$arg" in
    --journal) summary= ;;
    *) echo "usage: scripts/play.sh [--journal]" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh
cmake --preset dev
cmake --build --preset dev --target kestrane-sim QV_m1
exec build/dev/tools/kestrane-sim $summary "build/dev/missions/mission 1/QV_m1.so"
