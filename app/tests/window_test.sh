#!/usr/bin/env bash
# Starts the real program on the X display (run under xvfb-run) and checks its one window:
# title, size, role, class, icon; then closes it as a window manager would and expects success.
# Usage: window_test.sh PROGRAM CLOSE_WINDOW_HELPER
set -euo pipefail
program=$1
close_window=$2
export GDK_BACKEND=x11

fail() { echo "FAIL: $*" >&2; exit 1; }

"$program" >"${TMPDIR:-/tmp}/tarnwick-gui-window-test.$$" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^tarnwick$' | head -n 1) ||
  fail "no visible window titled tarnwick appeared"
echo "window $window"
[[ $(xdotool search --onlyvisible --name '.' | wc -l) -eq 1 ]] || fail "more than one window is shown"

info=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
[[ $width == 800 && $height == 600 ]] || fail "window is ${width}x${height}, not 800x600"

props=$(xprop -id "$window" WM_NAME WM_WINDOW_ROLE WM_CLASS _NET_WM_ICON)
grep -qx 'WM_NAME(UTF8_STRING) = "tarnwick"' <<<"$props" || grep -qx 'WM_NAME(STRING) = "tarnwick"' <<<"$props" ||
  fail "title: $(grep WM_NAME <<<"$props")"
grep -qx 'WM_WINDOW_ROLE(STRING) = "main"' <<<"$props" || fail "role: $(grep ROLE <<<"$props")"
grep -q 'WM_CLASS(STRING) = "tarnwick-gui"' <<<"$props" || fail "class: $(grep WM_CLASS <<<"$props")"
grep -q 'Icon (48 x 48)' <<<"$props" || fail "the window has no 48 x 48 icon"

# The page's scripts run; a window that is still there after a few seconds did not crash.
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"

"$close_window" "$window"
status=0
timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end after its window was closed"
wait "$pid" || status=$?
trap - EXIT
output=$(cat "${TMPDIR:-/tmp}/tarnwick-gui-window-test.$$")
rm -f "${TMPDIR:-/tmp}/tarnwick-gui-window-test.$$"
[[ $status -eq 0 ]] || fail "exit status $status after closing the window; output: $output"
echo "closed: exit status 0"
