#!/usr/bin/env bash
# Regenerates the README's screenshots with the game itself: the main menu over the idle tunnel and a
# moment of a level run, the main menu in each of the game's languages, then the screens a player meets
# (upgrades, game over, win, consent, a phone's HUD); then the gallery (docs/gallery.md): every screen
# and moment of the game in each of its languages, in docs/gallery/. Without a display it draws into a
# virtual X server. Last, the web build in headless Chromium on a phone's viewport.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-game.sh
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# A throwaway ad SDK key, as scripts/run.sh makes one, so that the video offers show.
VORLANE_AD_SDK_KEY="$(head -c 64 /dev/urandom | base64 -w0 | tr '+/' '-_' | tr -d '=')"
export VORLANE_AD_SDK_KEY
mkdir -p docs/screens

# A fresh player each time (or one whose saved data a step below sets up), consent not asked unless
# `consent=required game ...`.
game() {
    local save="$1"
    shift
    local run=(env SDL_AUDIODRIVER=dummy ./build/release/vorlane --consent "${consent:-not-required}" --seed 7
               --data-dir "$data/$save" "$@")
    if [ -n "${DISPLAY:-}" ]; then "${run[@]}"; else xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"; fi
}
# Saved data of a player who has played before.
saved() {
    mkdir -p "$data/$1"
    printf '%s\n' "$2" > "$data/$1/prefs.json"
}

printf '2.5 click Canvas/MainMenu/Panel/LevelMode/PlayButton\n' > "$data/play.txt"
game run --language en --script "$data/play.txt" --screenshot 2:docs/menu.png --screenshot 6.3:docs/run.png --seconds 6.4
for language in en fr ar; do
    game "menu-$language" --language "$language" --screenshot "2:docs/menu-$language.png" --seconds 2.1
done

# The main menu with coins to spend: the headless game earns them first.
env SDL_AUDIODRIVER=dummy ./build/release/vorlane --headless --seconds 200 --seed 3 --data-dir "$data/rich" >/dev/null
game rich --language en --screenshot 2:docs/screens/upgrades.png --seconds 2.1

# Game over: a first run that sets the record, and an ordinary run of a player one step from a milestone,
# whose bar runs a second time once the milestone's gems are paid. Nobody steers, so the vehicle crashes.
printf '1.5 click Canvas/MainMenu/Panel/LevelMode/PlayButton\n' > "$data/crash.txt"
game record --language en --script "$data/crash.txt" --screenshot 13:docs/screens/game-over-record.png --seconds 13.1
saved ordinary '{"RecordDistance": {"float": 1234.5}, "TotalDistanceKM": {"float": 14.95}}'
game ordinary --language fr --script "$data/crash.txt" --screenshot 12:docs/screens/game-over.png \
    --screenshot 20:docs/screens/game-over-milestone.png --seconds 20.1

# The first level won by the autopilot's steering, the win screen's coins counted and the doubler running.
game win --language en --autopilot 1 --script "$data/crash.txt" --screenshot 56:docs/screens/win.png --seconds 56.1

# The custom consent screen of a player in one of the two US states, its switch off, then clicked on.
saved consent '{"com.pellumi.isCustomGdprRegion": {"int": 1}}'
printf '1.5 click Canvas/MainMenu/Panel/PrivacyButton\n3.0 click Canvas/PrivacyMenu/Panel/PrivacySettingsButton\n5.0 click Canvas/CustomGdpr/Panel/DoNotSellSwitch\n' > "$data/consent.txt"
game consent --language en --script "$data/consent.txt" --screenshot 4.5:docs/screens/consent-off.png \
    --screenshot 6:docs/screens/consent-on.png --seconds 6.1
# The consent form of the ad network's consent step speaks the device's language.
for language in fr ar; do
    consent=required game "form-$language" --language "$language" --screenshot "2:docs/screens/consent-form-$language.png" \
        --seconds 2.1
done

# A phone: the steering toggle in the menu, the touch halves' arrows in a run.
printf '2.5 click Canvas/MainMenu/Panel/LevelMode/PlayButton\n4.2 touch 0.2 0.7 0.6\n' > "$data/touch.txt"
game phone --mobile --language en --script "$data/touch.txt" --screenshot 2:docs/screens/phone-menu.png \
    --screenshot 4.5:docs/screens/phone-hud.png --seconds 4.6

# The gallery: every screen and moment, in each language, as docs/gallery/MOMENT-LANGUAGE.png. The times
# are the game's clock at a fixed step from seed 7, so each picture shows the same moment every time.
mkdir -p docs/gallery
shot() { printf -- '--screenshot %s:docs/gallery/%s-%s.png ' "$1" "$2" "$language"; }
# The free gift due since long ago, so that the gift's moment comes at once.
gift_due='"NextGiftTimestamp": {"int": 1}'
for language in en fr ar; do
    # The autopilot plays the first level: the menu, the run inside the tube and outside it, a coin
    # taken, the end of the level and the win screen with the doubler's cursor under way.
    # shellcheck disable=SC2046
    game "level-$language" --language "$language" --autopilot 1 --script "$data/play.txt" $(shot 2 menu) \
        $(shot 6 run-inside) $(shot 38 run-outside) $(shot 43.5 pickup) $(shot 56 win) --seconds 56.1
    # Nobody steers: the crash into the first obstacle, then the game-over screen.
    # shellcheck disable=SC2046
    game "crash-$language" --language "$language" --script "$data/crash.txt" $(shot 9.4 crash) $(shot 13 game-over) \
        --seconds 13.1
    # The gift's gems pay for a revive: the autopilot goes far enough for one, then the left key is held
    # into an obstacle; the revive screen.
    saved "revive-$language" "{$gift_due}"
    printf '%s\n' '2 click Canvas/MainMenu/GiftButton' '4.5 click Canvas/MainMenu/Panel/LevelMode/PlayButton' \
        '23 hold Left 30' > "$data/revive.txt"
    # shellcheck disable=SC2046
    game "revive-$language" --language "$language" --autopilot 1 --script "$data/revive.txt" $(shot 31 revive) \
        --seconds 31.1
    # The back key pauses a run.
    printf '1.5 click Canvas/MainMenu/Panel/LevelMode/PlayButton\n4 press Escape\n' > "$data/pause.txt"
    # shellcheck disable=SC2046
    game "pause-$language" --language "$language" --script "$data/pause.txt" $(shot 5 pause) --seconds 5.1
    # The menus: the gift taken, the privacy screen, and the consent screen of a player in one of the two
    # US states that have their own, its switch off, then clicked on.
    saved "menus-$language" "{$gift_due, \"com.pellumi.isCustomGdprRegion\": {\"int\": 1}}"
    printf '%s\n' '2 click Canvas/MainMenu/GiftButton' '4 click Canvas/MainMenu/Panel/PrivacyButton' \
        '6 click Canvas/PrivacyMenu/Panel/PrivacySettingsButton' '8 click Canvas/CustomGdpr/Panel/DoNotSellSwitch' \
        > "$data/menus.txt"
    # shellcheck disable=SC2046
    game "menus-$language" --language "$language" --script "$data/menus.txt" $(shot 2.6 gift) $(shot 5.5 privacy) \
        $(shot 7.5 consent-off) $(shot 8.5 consent-on) --seconds 8.6
    # A phone's HUD: the touch halves' arrows while a finger steers.
    # shellcheck disable=SC2046
    game "phone-$language" --mobile --language "$language" --script "$data/touch.txt" $(shot 4.5 phone-hud) --seconds 4.6
done

# The web build on a phone's viewport (390 x 844, touch), in each language: the browser journey's
# consent form, menu, touch-steered run and game-over screen, as docs/gallery/web-MOMENT-LANGUAGE.png.
./scripts/build-web.sh
for language in en fr ar; do
    WEB_LANGUAGE="$language" PUPPETEER_DIR="$PWD/build/web-deps/node_modules" \
        node tests/web/browser-journey.mjs build/web/page "$data/web-$language" >/dev/null
    for moment in 1-consent:consent 2-menu:menu 3-run-touch:run 4-game-over:game-over; do
        cp "$data/web-$language/${moment%%:*}.png" "docs/gallery/web-${moment#*:}-$language.png"
    done
done
