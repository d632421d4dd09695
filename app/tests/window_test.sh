#!/usr/bin/env bash
# Starts the real program on the X display (run it with own_display.sh) and checks its one
# window: title, size, role, class and icon, and that the page is painted in it; closing it as a
# window manager would ends the program with success. A lost web view process is replaced and
# the page loaded again; lost four times in a minute, the program fails with the fatal message.
# Usage: window_test.sh PROGRAM CLOSE_WINDOW_HELPER
set -euo pipefail
program=$1
close_window=$2
export GDK_BACKEND=x11 GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
scratch=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the command CHECK... every 0.1 s until it succeeds; fails with WHAT after 30 s.
poll() { # WHAT CHECK...
  local what=$1
  shift
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

# Writes the visible windows whose name matches PATTERN to $scratch/windows. A window that goes
# away while xdotool walks the tree (the web process makes and drops windows at start-up) stops
# xdotool with BadWindow; that walk fails, and the caller polls again.
list_visible() { # PATTERN
  xdotool search --onlyvisible --name "$1" >"$scratch/windows" 2>"$scratch/xerror" || true
  ! grep -q 'X Error' "$scratch/xerror"
}

has_window() { # sets window once a visible window titled tarnwick is shown
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window was shown: $(cat "$scratch/err")"
  list_visible '^tarnwick$' || return 1
  window=$(head -n 1 "$scratch/windows")
  [[ -n $window ]]
}

start() { # starts the program; sets pid and window
  "$program" >"$scratch/out" 2>"$scratch/err" &
  pid=$!
  poll "a visible window titled tarnwick" has_window
}

finish() { # waits for the program's end; sets status
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end"
  status=0
  wait "$pid" || status=$?
  pid=
}

web_process() { # the pid of the program's live web view process, if it has one
  # A killed one stays a zombie under the program until it is reaped.
  ps --ppid "$pid" -o pid=,stat=,comm= | awk '$2 !~ /^Z/ && $3 == "WebKitWebProces" {print $1}'
}

# The window shows the page: its picture has the many colours of text and panes, not the one
# colour of an empty window.
painted() {
  local colours
  colours=$(import -window "$window" png:- 2>/dev/null | identify -format '%k' - 2>/dev/null) || return 1
  ((colours > 20))
}

# The web view process PID has told the program its process id, on the socket its last
# argument names, and closed that socket. WebKit ends the program (readPIDFromPeer: Unexpected
# short read) when a process it starts ends before that, and the page of the lost process may
# still be painted in the window meanwhile: a new loss waits for this.
reported() { # PID
  local socket
  socket=$(tr '\0' '\n' 2>/dev/null <"/proc/$1/cmdline" | tail -n 1) || return 1
  [[ $(readlink "/proc/$1/fd/$socket") != socket:* ]]
}

# The program is running its window with a web view process other than GONE, which has started.
replaced() { # GONE
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$scratch/err")"
  local now
  now=$(web_process)
  [[ -n $now && $now != "$1" ]] && reported "$now"
}

start
poll "a complete list of the windows" list_visible '.'
[[ $(wc -l <"$scratch/windows") -eq 1 ]] || fail "more than one window is shown"
info=$(xwininfo -id "$window")
size=$(awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}' <<<"$info")
[[ $size == 800x600 ]] || fail "the window is $size, not 800x600"
props=$(xprop -id "$window" _NET_WM_NAME WM_WINDOW_ROLE WM_CLASS _NET_WM_ICON)
grep -qx '_NET_WM_NAME(UTF8_STRING) = "tarnwick"' <<<"$props" || fail "title: $props"
grep -qx 'WM_WINDOW_ROLE(STRING) = "main"' <<<"$props" || fail "role: $props"
grep -q '^WM_CLASS(STRING) = "tarnwick-gui"' <<<"$props" || fail "class: $props"
grep -q 'Icon (48 x 48)' <<<"$props" || fail "the window has no 48 x 48 icon"
poll "the page to be painted in the window" painted
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself: $(cat "$scratch/err")"
"$close_window" "$window"
finish
[[ $status -eq 0 ]] || fail "exit status $status after the window was closed: $(cat "$scratch/err")"
[[ ! -s $scratch/out ]] || fail "wrote to standard output: $(cat "$scratch/out")"
echo "window $size titled tarnwick, page painted; closed: exit status 0"

start
poll "the page to be painted in the window" painted
for loss in 1 2 3; do
  lost=$(web_process)
  [[ -n $lost ]] || fail "no web view process under the program: $(ps --ppid "$pid" -o pid=,comm=)"
  kill -KILL "$lost"
  poll "a new web view process after loss $loss" replaced "$lost"
  poll "the page to be painted again after loss $loss" painted
done
notices=$(grep -cxF "tarnwick-gui: the web view's process ended unexpectedly; loading the page again" "$scratch/err") || true
[[ $notices -eq 3 ]] || fail "standard error after three losses: $(cat "$scratch/err")"
echo "lost web view process three times: replaced, page painted again each time"

kill -KILL "$(web_process)"
finish
message="error while running tarnwick application: the web view's process ended unexpectedly"
[[ $status -ne 0 ]] || fail "exit status 0 after the web view's process was lost a fourth time"
grep -qxF "$message" "$scratch/err" || fail "standard error: $(cat "$scratch/err")"
[[ ! -s $scratch/out ]] || fail "wrote to standard output: $(cat "$scratch/out")"
echo "lost a fourth time within a minute: exit status $status, $message"
