#!/usr/bin/env bash
# Runs COMMAND on an Xvfb display of its own: Xvfb picks a free display number itself
# (-displayfd), so tests started at the same time never race for one. The keyboard does not
# repeat (-r), so a key the server is left holding types nothing (see tests/e2e/desktop.mjs).
# A server that is gone, or whose socket is missing, once it has named its display is started
# again (a program once found no display :0 there); when COMMAND fails, the server's log follows
# its output.
# Usage: own_display.sh COMMAND [ARGS...]
set -euo pipefail
fifo_dir=$(mktemp -d)
xvfb=
stop_xvfb() {
  [[ -n $xvfb ]] || return 0
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=
}
trap 'stop_xvfb; rm -rf "$fifo_dir"' EXIT

# Starts Xvfb and sets `number` to its display; fails when it names none or is not usable.
start_xvfb() {
  rm -f "$fifo_dir/number"
  mkfifo "$fifo_dir/number"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -r 3>"$fifo_dir/number" 2>"$fifo_dir/log" &
  xvfb=$!
  read -r -t 30 number <"$fifo_dir/number" || return 1
  sleep 0.1
  # Without the sockets' folder (a server not run as root makes none) only the abstract socket
  # is there to check for, which no file shows.
  kill -0 "$xvfb" 2>/dev/null && { [[ ! -d /tmp/.X11-unix ]] || [[ -S /tmp/.X11-unix/X$number ]]; }
}

for attempt in 1 2 3; do
  start_xvfb && break
  echo "own_display.sh: Xvfb gave no usable display (attempt $attempt): $(cat "$fifo_dir/log")" >&2
  stop_xvfb
done
[[ -n $xvfb ]] || exit 1

status=0
DISPLAY=:$number "$@" || status=$?
if ((status != 0)); then
  echo "own_display.sh: Xvfb's log for display :$number:" >&2
  cat "$fifo_dir/log" >&2
fi
exit "$status"
