#!/usr/bin/env bash
# Regenerates the README's screenshots with the game itself: the main menu over the idle tunnel and a
# moment of a level run. Without a display it draws into a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)" --target vorlane
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
printf '2.5 click Canvas/MainMenu/Panel/LevelMode/PlayButton\n' > "$data/play.txt"
run=(env SDL_AUDIODRIVER=dummy VORLANE_LANGUAGE=en ./build/release/vorlane --consent not-required --seed 7 --data-dir "$data/save"
     --script "$data/play.txt" --screenshot 2:docs/menu.png --screenshot 6.3:docs/run.png --seconds 6.4)
if [ -n "${DISPLAY:-}" ]; then "${run[@]}"; else xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"; fi
