#!/usr/bin/env bash
# Builds the web build (src/web) with emscripten into build/web, or into the directory given.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-web-deps.sh
dir="${1:-build/web}"
# Debian's emscripten finds its JavaScript tools (acorn) through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S src/web -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j4
