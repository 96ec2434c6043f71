#!/usr/bin/env bash
# A soak: HOURS (default 3) of game time played headless by the autopilot at 60 frames a second in the
# optimised build, buying upgrades and reviving, with the invariants (wallet, upgrade levels, record,
# total distance, resident memory) checked after every frame. The summary line gives the breaches and
# the memory figures; build/soak/report.json has them all, the memory sampled every 10 s of play.
set -euo pipefail
cd "$(dirname "$0")/.."
hours="${1:-3}"
./scripts/build-game.sh
if [ -z "${VORLANE_AD_SDK_KEY:-}" ]; then
  VORLANE_AD_SDK_KEY="$(head -c 64 /dev/urandom | base64 -w0 | tr '+/' '-_' | tr -d '=')"
  export VORLANE_AD_SDK_KEY
fi
rm -rf build/soak
mkdir -p build/soak
exec ./build/release/vorlane --headless --seconds "$((hours * 3600))" --fps 60 --seed 21 --skill 0.6 --mode mixed \
  --buy-upgrades --check-invariants --data-dir build/soak/data --report build/soak/report.json
