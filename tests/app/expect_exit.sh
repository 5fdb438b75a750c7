#!/usr/bin/env bash
# expect_exit.sh CODE TEXT COMMAND...: passes when COMMAND exits with CODE and its output
# holds TEXT.
set -u
code="$1" text="$2"
shift 2
output="$("$@" 2>&1)"
status=$?
if [ "$status" -ne "$code" ] || [[ "$output" != *"$text"* ]]; then
  echo "expected exit $code and \"$text\", got exit $status: $output"
  exit 1
fi
echo "$output"
