#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined-behaviour sanitizers) in
# build/fuzz and runs them all at once for the given seconds each (default 180). Each target starts from
# its seeds and past crash inputs (fuzz/corpus, fuzz/regressions) and grows its own corpus in
# build/fuzz/corpus. A crash, sanitizer report or broken invariant fails the script; the input that did
# it is left in build/fuzz/findings/<target>/ (fix it, then add it to fuzz/regressions/<target>/).
# FUZZ_FORK=n runs n processes per target; FUZZ_TARGETS="levels prefs" picks targets; --build-only
# builds them and runs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
if [ "${1:-}" = "--build-only" ]; then build_only=1; shift; fi
seconds=${1:-180}
read -r -a targets <<< "${FUZZ_TARGETS:-levels prefs store geolocation links crosspromo picture urls settings}"
fork=${FUZZ_FORK:-1}

flags="-O1 -gline-tables-only"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DVORLANE_FUZZ=ON -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_CXX_FLAGS_RELEASE="$flags" >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null
if [ "$build_only" -eq 1 ]; then exit 0; fi

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/findings/$t" build/fuzz/logs
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="build/fuzz/findings/$t/")
  if [ "$fork" -gt 1 ]; then args+=(-fork="$fork"); fi
  seeds=()
  for dir in "fuzz/corpus/$t" "fuzz/regressions/$t"; do if [ -d "$dir" ]; then seeds+=("$dir"); fi; done
  "build/fuzz/fuzz/fuzz_$t" "${args[@]}" "build/fuzz/corpus/$t" "${seeds[@]}" > "build/fuzz/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
printf '%-12s %10s %9s %6s %8s %s\n' target runs execs/s cov features result
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  log="build/fuzz/logs/$t.log"
  if wait "${pids[$i]}"; then result=clean; else result="FAILED (see $log)"; failed=1; fi
  runs=$(grep -oP 'stat::number_of_executed_units:\s+\K[0-9]+' "$log" | tail -1 || true)
  rate=$(grep -oP 'stat::average_exec_per_sec:\s+\K[0-9]+' "$log" | tail -1 || true)
  cov=$(grep -oP 'cov: \K[0-9]+' "$log" | tail -1 || true)
  ft=$(grep -oP 'ft: \K[0-9]+' "$log" | tail -1 || true)
  printf '%-12s %10s %9s %6s %8s %s\n' "$t" "${runs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "$result"
  if [ "$result" != clean ]; then grep -E 'invariant broken|ERROR|runtime error|SUMMARY' "$log" | head -5 || true; fi
done
exit "$failed"
