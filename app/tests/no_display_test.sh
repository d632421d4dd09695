#!/usr/bin/env bash
# Without a display the program fails at once with the fatal message on standard error.
# Usage: no_display_test.sh PROGRAM
set -uo pipefail
program=$1

fail() { echo "FAIL: $*" >&2; exit 1; }

# A display number no X server has, kept so while the test runs by holding its lock file, which
# every X server checks before it takes a number.
lock=
trap '[[ -n $lock ]] && rm -f "$lock"' EXIT
for number in $(seq 100 999); do
  [[ -e /tmp/.X11-unix/X$number ]] && continue
  if (set -o noclobber; printf '%10d\n' $$ >"/tmp/.X$number-lock") 2>/dev/null; then
    lock=/tmp/.X$number-lock
    break
  fi
done
[[ -n $lock ]] || fail "found no free display number"

expect_failure() { # EXPECTED_MESSAGE ENV_ARGS...
  local expected=$1
  shift
  local out err status
  local err_file
  err_file=$(mktemp)
  out=$(env -u WAYLAND_DISPLAY "$@" timeout 30 "$program" 2>"$err_file")
  status=$?
  err=$(cat "$err_file")
  rm -f "$err_file"
  [[ $status -ne 0 && $status -ne 124 ]] || fail "exit status $status with $*"
  [[ -z $out ]] || fail "wrote to standard output: $out"
  grep -qxF "$expected" <<<"$err" || fail "standard error with $*: $err"
  echo "status $status: $expected"
}

expect_failure "error while running tarnwick application: cannot open a display: DISPLAY is not set" -u DISPLAY
expect_failure "error while running tarnwick application: cannot open display :$number" DISPLAY=:$number GDK_BACKEND=x11
