#!/usr/bin/env bash
# Takes the visual check's reference frames (tests/reference/*.png) again, with the game the test suite
# builds, drawn as the check draws them: after a deliberate change of the art. Look at the new pictures
# (git diff shows which changed) before committing them. Without a display it draws into a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVORLANE_SANITIZE=ON -DVORLANE_BENCH=OFF >/dev/null
cmake --build build/asan -j4 --target tests
VORLANE_UPDATE_REFERENCES=1 SDL_AUDIODRIVER=dummy ./build/asan/tests --gtest_filter='VisualRegressionTest.*'
# The check passes on what was just taken.
SDL_AUDIODRIVER=dummy ./build/asan/tests --gtest_filter='VisualRegressionTest.*'
git status --short tests/reference
