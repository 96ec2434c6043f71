#!/usr/bin/env bash
# Game seconds simulated per wall second by the headless game at a fixed 60 Hz: the autopilot plays
# SECONDS of game time (default 300) at full skill in mixed mode ($MODE: level or endless instead),
# once per seed, on fresh saved data. Prints each run's figure from its report and the median. Usage:
# [MODE=level|endless|mixed] scripts/measure-headless-speed.sh [SECONDS] [SEEDS...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
shift || true
seeds=("$@")
if [ ${#seeds[@]} -eq 0 ]; then seeds=(7 11 23); fi
# $VORLANE names another build of the game to measure (say, one from before a change).
game="${VORLANE:-}"
if [ -z "$game" ]; then
  ./scripts/build-game.sh >/dev/null
  game=./build/release/vorlane
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

# The report is written one key per line: "gameSeconds": 300.0,
field() { sed -n "s/^ *\"$1\": \([0-9.e+-]*\),\{0,1\}$/\1/p" "$2"; }

for seed in "${seeds[@]}"; do
  rm -rf "$work/data"
  "$game" --headless --fps 60 --seconds "$seconds" --seed "$seed" --skill 1 --mode "${MODE:-mixed}" \
    --data-dir "$work/data" --report "$work/report.json" >"$work/game.log" 2>&1
  played=$(field gameSeconds "$work/report.json")
  wall=$(field wallSeconds "$work/report.json")
  frames=$(field frames "$work/report.json")
  awk -v s="$seed" -v g="$played" -v w="$wall" -v f="$frames" \
    'BEGIN { printf "seed %-4s %8d frames  %7.1f game s in %6.2f wall s: %6.1f game s per wall s (%.3f ms per frame)\n", s, f, g, w, g / w, w * 1000 / f }'
  echo "$played $wall" >>"$work/speeds"
done
awk '{ print $1 / $2 }' "$work/speeds" | sort -n | awk '{ v[NR] = $1 } END {
  median = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "median %.1f game s per wall s over %d runs\n", median, NR }'
