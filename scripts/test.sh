#!/usr/bin/env bash
# Builds the game with address and undefined-behaviour sanitizers and runs the whole test suite, then a
# short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --web
mkdir -p build
# The fuzz targets' clang build (clang and libFuzzer come with the packages above) takes only the time
# the rest leaves idle (links, the suite's waits for windows, servers and timeouts), so it is mostly done
# when the suite is. Its own process group, so that a failing step ends it too; not its own session,
# whose scheduling group would share the cores evenly with this one whatever its nice level.
fuzz_build=
if command -v clang++ >/dev/null; then
  set -m
  nice -n 19 ./scripts/fuzz.sh --build-only > build/fuzz-build.log 2>&1 &
  fuzz_build=$!
  set +m
  trap 'kill -- -"$fuzz_build" 2>/dev/null || true' EXIT
fi
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVORLANE_SANITIZE=ON -DVORLANE_BENCH=OFF >/dev/null
cmake --build build/asan -j"$(nproc)"
echo "test.sh: built after ${SECONDS} s"
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build/asan --output-on-failure -j"$(nproc)" "$@"
echo "test.sh: suite done after ${SECONDS} s"
if [ -n "$fuzz_build" ]; then
  wait "$fuzz_build" || { cat build/fuzz-build.log; exit 1; }
  echo "test.sh: fuzz targets built after ${SECONDS} s"
  ./scripts/fuzz.sh "${FUZZ_SECONDS:-15}"
fi
echo "test.sh: done after ${SECONDS} s"
