#!/usr/bin/env bash
# Without a display the program fails at once with the fatal message on standard error.
# Usage: no_display_test.sh PROGRAM
set -uo pipefail
program=$1

fail() { echo "FAIL: $*" >&2; exit 1; }

expect_failure() { # EXPECTED_MESSAGE ENV_ARGS...
  local expected=$1
  shift
  local out err status
  out=$(env -u WAYLAND_DISPLAY "$@" timeout 30 "$program" 2>/tmp/tarnwick-no-display.$$)
  status=$?
  err=$(cat /tmp/tarnwick-no-display.$$)
  rm -f /tmp/tarnwick-no-display.$$
  [[ $status -ne 0 && $status -ne 124 ]] || fail "exit status $status with $*"
  [[ -z $out ]] || fail "wrote to standard output: $out"
  grep -qxF "$expected" <<<"$err" || fail "standard error with $*: $err"
  echo "status $status: $expected"
}

expect_failure "error while running tarnwick application: cannot open a display: DISPLAY is not set" -u DISPLAY
expect_failure "error while running tarnwick application: cannot open display :9917" DISPLAY=:9917 GDK_BACKEND=x11
