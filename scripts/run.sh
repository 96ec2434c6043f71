#!/usr/bin/env bash
# Builds the game (optimised) and starts it; any arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)" --target vorlane
exec ./build/release/vorlane "$@"
