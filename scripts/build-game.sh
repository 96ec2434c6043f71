#!/usr/bin/env bash
# Installs what is missing and builds the optimised game in build/release, for the scripts that play it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)" --target vorlane
