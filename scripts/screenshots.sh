#!/usr/bin/env bash
# Regenerates the README's screenshots with the game itself: the main menu over the idle tunnel and a
# moment of a level run, then the main menu in each of the game's languages. Without a display it
# draws into a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-game.sh
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# A fresh player each time, consent not asked.
game() {
    local save="$1"
    shift
    local run=(env SDL_AUDIODRIVER=dummy ./build/release/vorlane --consent not-required --seed 7 --data-dir "$data/$save" "$@")
    if [ -n "${DISPLAY:-}" ]; then "${run[@]}"; else xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"; fi
}

printf '2.5 click Canvas/MainMenu/Panel/LevelMode/PlayButton\n' > "$data/play.txt"
game run --language en --script "$data/play.txt" --screenshot 2:docs/menu.png --screenshot 6.3:docs/run.png --seconds 6.4
for language in en fr ar; do
    game "menu-$language" --language "$language" --screenshot "2:docs/menu-$language.png" --seconds 2.1
done
