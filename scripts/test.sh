#!/usr/bin/env bash
# Builds the game with address and undefined-behaviour sanitizers and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --web
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVORLANE_SANITIZE=ON -DVORLANE_BENCH=OFF >/dev/null
cmake --build build/asan -j"$(nproc)"
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build/asan --output-on-failure -j"$(nproc)" "$@"
# A short run of every fuzz target (clang and libFuzzer come with the packages above).
if command -v clang++ >/dev/null; then ./scripts/fuzz.sh "${FUZZ_SECONDS:-15}"; fi
