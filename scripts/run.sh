#!/usr/bin/env bash
# Builds the game (optimised) and starts it; any arguments go to the game. With --web: builds the web
# build and serves its page on port PORT (default 8080) of every address of this machine; with
# --web --https, over https (default port 8443) with a self-signed certificate kept in build/web-cert.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  ./scripts/build-web.sh build/web
  if [ "${2:-}" = "--https" ]; then
    exec node scripts/serve-web.mjs build/web/page "${PORT:-8443}" 0.0.0.0 --https build/web-cert
  fi
  exec node scripts/serve-web.mjs build/web/page "${PORT:-8080}" 0.0.0.0
fi
./scripts/build-game.sh
# The desktop's ad network accepts any well-formed key: without one of the player's own, a throwaway
# key for this run keeps adverts on. It is never written anywhere.
if [ -z "${VORLANE_AD_SDK_KEY:-}" ]; then
  VORLANE_AD_SDK_KEY="$(head -c 64 /dev/urandom | base64 -w0 | tr '+/' '-_' | tr -d '=')"
  export VORLANE_AD_SDK_KEY
fi
exec ./build/release/vorlane "$@"
