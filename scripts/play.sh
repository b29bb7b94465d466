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
if ! cmake --build --preset dev; then
  echo "play.sh: the full build failed; building the runner and the missions on their own" >&2
  cmake --build --preset dev --target kestrane-sim QV_test
fi

library="build/dev/missions/mission 1/QV_m1.so"
if ! cmake --build --preset dev --target QV_m1 >/dev/null 2>&1; then
  echo "play.sh: QV_m1 does not build yet; playing the test mission's session instead" >&2
  library=build/dev/tests/QV_test.so
fi
exec build/dev/tools/kestrane-sim $summary "$library"
