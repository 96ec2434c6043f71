#!/usr/bin/env bash
# Start-up to the first frame of the main menu, measured on whole processes from launch to exit: the
# headless game playing one frame, and the desktop game rendering one frame in a window (under a
# virtual X server when there is no display). Every launch starts on fresh saved data. Prints the
# minimum and the median of RUNS launches (default 15) of each. Usage: scripts/measure-startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-15}"
# $VORLANE names another build of the game to measure (say, one from before a change).
game="${VORLANE:-}"
if [ -z "$game" ]; then
  ./scripts/build-game.sh >/dev/null
  game=./build/release/vorlane
fi
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy

if [ -z "${DISPLAY:-}" ]; then
  # Xvfb picks a free display number and writes it to the file descriptor.
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
fi

# Milliseconds of each launch of "$@", one per line.
time_runs() {
  for i in $(seq "$runs"); do
    rm -rf "$work/data"
    local start end
    start=$(date +%s%N)
    "$@" --data-dir "$work/data" >"$work/out.log" 2>&1 || { cat "$work/out.log" >&2; exit 1; }
    end=$(date +%s%N)
    echo $(( (end - start) / 1000 ))
  done
}

report() {
  sort -n | awk -v name="$1" '{ v[NR] = $1 } END {
    median = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%-44s min %7.1f ms  median %7.1f ms  (%d launches)\n", name, v[1] / 1000, median / 1000, NR }'
}

time_runs "$game" --headless --fps 60 --seconds 0.0167 --seed 7 | report "headless: launch, menu's first frame, exit"
time_runs "$game" --frames 1 --seed 7 | report "desktop: launch, window, first frame, exit"
