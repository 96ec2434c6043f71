#!/usr/bin/env bash
# Line coverage of the code the fuzz targets reach: builds the targets' replay programs with clang's
# source coverage in build/fuzz-coverage, replays the corpora scripts/fuzz.sh grew (build/fuzz/corpus)
# with the seeds and past crash inputs, and reports the files each target is about.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(levels prefs store geolocation links crosspromo picture urls settings)
out=build/fuzz-coverage
flags="-fprofile-instr-generate -fcoverage-mapping"
CC=clang CXX=clang++ cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Debug -DVORLANE_BENCH=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$out" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

declare -A sources=(
  [levels]="src/world/LevelPlan.cpp src/world/Level.cpp"
  [prefs]="src/platform/io/PlayerPrefs.cpp"
  [store]="src/progression/PlayerPrefsG.cpp src/progression/CryptoHelper.cpp src/platform/crypto/Base64.cpp"
  [geolocation]="src/consent/PellumiGdprUtilities.cpp src/platform/io/Json.cpp"
  [links]="src/platform/ui/RichText.cpp src/consent/CustomGdprTermsAndPrivacyTMP.cpp"
  [crosspromo]="src/ads/CrossPormotionApps.cpp src/ads/CrossPormotionItemWebServiceResult.cpp"
  [picture]="src/app/SdlImageDecoder.cpp"
  [urls]="src/platform/io/UrlAllowList.cpp src/platform/io/Application.cpp src/platform/io/DesktopUrlOpener.cpp"
  [settings]="src/platform/io/Settings.cpp src/platform/io/SettingRanges.cpp"
)
for t in "${targets[@]}"; do
  rm -f "$out/$t".profraw
  inputs=()
  for dir in "build/fuzz/corpus/$t" "fuzz/corpus/$t" "fuzz/regressions/$t"; do if [ -d "$dir" ]; then inputs+=("$dir"); fi; done
  LLVM_PROFILE_FILE="$out/$t.profraw" "$out/fuzz/fuzz_$t" "${inputs[@]}" >/dev/null 2>&1
  llvm-profdata merge -sparse "$out/$t.profraw" -o "$out/$t.profdata"
  read -r -a files <<< "${sources[$t]}"
  llvm-cov report "$out/fuzz/fuzz_$t" -instr-profile="$out/$t.profdata" "${files[@]}" |
    awk -v t="$t" 'NR > 2 && $1 !~ /^-+$/ && $1 != "TOTAL" {
      printf "%-12s %-42s lines %7s  branches %7s  functions %7s\n", t, $1, $10, $13, $7 }'
done
