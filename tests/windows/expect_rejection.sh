#!/usr/bin/env bash
# expect_rejection.sh -- passes when a check fails and says why: runs the command, which must
# exit non-zero with a line of output matching the pattern.
# usage: expect_rejection.sh PATTERN COMMAND [ARGUMENTS...]
set -uo pipefail
pattern=$1
shift
output=$("$@" 2>&1)
status=$?
echo "$output"
if [ "$status" -eq 0 ]; then
  echo "expected the check to fail; it passed"
  exit 1
fi
if ! grep -Eq -- "$pattern" <<<"$output"; then
  echo "expected a line matching: $pattern"
  exit 1
fi
