#!/usr/bin/env bash
# Starts the real program on the X display (run under xvfb-run) and checks its one window:
# title, size, role, class and icon; closing it as a window manager would ends the program with
# success. A second run loses its web view's process and must fail with the fatal message.
# Usage: window_test.sh PROGRAM CLOSE_WINDOW_HELPER
set -euo pipefail
program=$1
close_window=$2
export GDK_BACKEND=x11
scratch=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

start() { # starts the program; sets pid and window
  "$program" >"$scratch/out" 2>"$scratch/err" &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^tarnwick$' | head -n 1) ||
    fail "no visible window titled tarnwick appeared"
}

finish() { # waits for the program's end; sets status
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end"
  status=0
  wait "$pid" || status=$?
  pid=
}

start
[[ $(xdotool search --onlyvisible --name '.' | wc -l) -eq 1 ]] || fail "more than one window is shown"
info=$(xwininfo -id "$window")
size=$(awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}' <<<"$info")
[[ $size == 800x600 ]] || fail "the window is $size, not 800x600"
props=$(xprop -id "$window" _NET_WM_NAME WM_WINDOW_ROLE WM_CLASS _NET_WM_ICON)
grep -qx '_NET_WM_NAME(UTF8_STRING) = "tarnwick"' <<<"$props" || fail "title: $props"
grep -qx 'WM_WINDOW_ROLE(STRING) = "main"' <<<"$props" || fail "role: $props"
grep -q '^WM_CLASS(STRING) = "tarnwick-gui"' <<<"$props" || fail "class: $props"
grep -q 'Icon (48 x 48)' <<<"$props" || fail "the window has no 48 x 48 icon"
sleep 3 # the page loads and runs its scripts meanwhile
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself: $(cat "$scratch/err")"
"$close_window" "$window"
finish
[[ $status -eq 0 ]] || fail "exit status $status after the window was closed: $(cat "$scratch/err")"
[[ ! -s $scratch/out ]] || fail "wrote to standard output: $(cat "$scratch/out")"
echo "window $size titled tarnwick; closed: exit status 0"

start
web_process=$(ps --ppid "$pid" -o pid=,comm= | awk '$2 == "WebKitWebProces" {print $1}')
[[ -n $web_process ]] || fail "no web view process under the program: $(ps --ppid "$pid" -o pid=,comm=)"
kill -KILL "$web_process"
finish
message="error while running tarnwick application: the web view's process ended unexpectedly"
[[ $status -ne 0 ]] || fail "exit status 0 after the web view's process was lost"
grep -qxF "$message" "$scratch/err" || fail "standard error: $(cat "$scratch/err")"
echo "lost web view process: exit status $status, $message"
