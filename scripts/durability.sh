#!/usr/bin/env bash
# The durability test's long run: the headless game, on one data directory, killed with SIGKILL at
# KILLS random moments (default 1000) drawn from SEED (default 7), each run going on from the save the
# last one left; after every kill the save must hold the last completed frame (see
# tests/app/DurabilityTest.cpp). Builds the tests in build/dev (Debug, no sanitizers) unless $BUILD names
# a build folder that has them. Prints the test's "[ durability ]" tally. Usage:
# scripts/durability.sh [KILLS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
seed="${2:-7}"
build="${BUILD:-}"
if [ -z "$build" ]; then
  ./scripts/install-deps.sh
  build=build/dev
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVORLANE_BENCH=OFF >/dev/null
  cmake --build "$build" -j"${JOBS:-4}" --target tests vorlane
fi
SDL_AUDIODRIVER=dummy VORLANE_DURABILITY_KILLS="$kills" VORLANE_DURABILITY_SEED="$seed" \
  "$build/tests" --gtest_filter='DurabilityTest.KilledAtRandomMoments*'
