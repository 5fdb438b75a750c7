#!/usr/bin/env bash
# expect_exit.sh [--stdout FILE] CODE TEXT COMMAND...: passes when COMMAND exits with CODE and
# its output holds TEXT. With --stdout, the command's standard output goes into FILE (e.g.
# /dev/full) and only its standard error is looked at.
set -u
stdout=""
if [ "$1" = "--stdout" ]; then
  stdout="$2"
  shift 2
fi
code="$1" text="$2"
shift 2
if [ -n "$stdout" ]; then
  output="$("$@" 2>&1 >"$stdout")"
else
  output="$("$@" 2>&1)"
fi
status=$?
if [ "$status" -ne "$code" ] || [[ "$output" != *"$text"* ]]; then
  echo "expected exit $code and \"$text\", got exit $status: $output"
  exit 1
fi
echo "$output"
