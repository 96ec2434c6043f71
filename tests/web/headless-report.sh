#!/usr/bin/env bash
# The headless game built for the web, run in node, plays as the desktop build does: for the same
# seed both reports agree on every run, distance, crash, win, record and wallet. Timing differs, and
# so do the log (node has no picture decoder for the icons) and the memory figures (node's process).
set -euo pipefail
native="$1"
web="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Without the consent form: its answer comes on the consent service's own clock, which is wall time,
# so a loaded machine shows the form for a different number of frames and the runs part ways.
args=(--seconds 240 --seed 11 --skill 0.6 --mode mixed --check-invariants --consent not-required)
"$native" --headless "${args[@]}" --data-dir "$work/native" --report "$work/native.json" >/dev/null \
  2>"$work/native.log"
node --no-experimental-fetch "$web/vorlane-headless.js" "${args[@]}" --data-dir "$work/web" \
  --report "$work/web.json" >/dev/null 2>"$work/web.log"
python3 - "$work/native.json" "$work/web.json" <<'PY'
import json, sys
native, web = (json.load(open(p)) for p in sys.argv[1:])
for report in (native, web):
    for key in ("log", "msPerFrame", "wallSeconds"):
        report.pop(key)
    report["invariants"].pop("memory")
if native != web:
    for key in sorted(set(native) | set(web)):
        if native.get(key) != web.get(key):
            print(f"{key}: desktop {native.get(key)!r}, web {web.get(key)!r}")
    sys.exit(1)
print(f"same report: {native['runs']} runs, {native['crashes']} crashes, {native['levelsWon']} won, "
      f"record {native['record']:.1f} m, {native['frames']} frames")
PY
