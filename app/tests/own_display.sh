#!/usr/bin/env bash
# Runs COMMAND on an Xvfb display of its own: Xvfb picks a free display number itself
# (-displayfd), so tests started at the same time never race for one. The keyboard does not
# repeat (-r), so a key the server is left holding types nothing (see tests/e2e/desktop.mjs).
# Usage: own_display.sh COMMAND [ARGS...]
set -euo pipefail
fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/number"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -r 3>"$fifo_dir/number" 2>"$fifo_dir/log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$fifo_dir"' EXIT
if ! read -r -t 30 number <"$fifo_dir/number"; then
  echo "own_display.sh: Xvfb did not start: $(cat "$fifo_dir/log")" >&2
  exit 1
fi
DISPLAY=:$number "$@"
