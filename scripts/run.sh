#!/usr/bin/env bash
# Builds the game (optimised) and starts it; any arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-game.sh
# The desktop's ad network accepts any well-formed key: without one of the player's own, a throwaway
# key for this run keeps adverts on. It is never written anywhere.
if [ -z "${VORLANE_AD_SDK_KEY:-}" ]; then
  VORLANE_AD_SDK_KEY="$(head -c 64 /dev/urandom | base64 -w0 | tr '+/' '-_' | tr -d '=')"
  export VORLANE_AD_SDK_KEY
fi
exec ./build/release/vorlane "$@"
