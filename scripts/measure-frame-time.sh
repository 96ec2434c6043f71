#!/usr/bin/env bash
# Median frame time of the window at 540x960 under Xvfb and the software renderer: each game plays a
# level for 900 frames (the play button clicked at 2.5 s), RUNS times, the games interleaved so that they
# share the machine's load. Prints each run's median and the median of the medians per game. Usage:
# scripts/measure-frame-time.sh [RUNS] [GAME...]   (default: 8 runs of build/release/vorlane)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-8}"
shift || true
games=("$@")
if [ ${#games[@]} -eq 0 ]; then
  ./scripts/build-game.sh >/dev/null
  games=(./build/release/vorlane)
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
printf '2.5 click Canvas/MainMenu/Panel/LevelMode/PlayButton\n' >"$work/play.txt"

for ((run = 1; run <= runs; run++)); do
  for i in "${!games[@]}"; do
    rm -rf "$work/data"
    xvfb-run -a -s "-screen 0 1280x720x24" "${games[$i]}" --consent not-required --window 540x960 \
      --frames 900 --script "$work/play.txt" --data-dir "$work/data" >"$work/log" 2>&1 || true
    median=$(sed -n 's/.*rendered, .* median \([0-9.]*\) ms.*/\1/p' "$work/log")
    if [ -z "$median" ]; then
      echo "${games[$i]}: no frame times in its log" >&2
      tail -5 "$work/log" >&2
      exit 1
    fi
    echo "run $run ${games[$i]}: median $median ms"
    echo "$median" >>"$work/game$i"
  done
done
for i in "${!games[@]}"; do
  sort -n "$work/game$i" | awk -v g="${games[$i]}" '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s: median frame %.2f ms (%.0f fps) over %d runs\n", g, m, 1000 / m, NR }'
done
