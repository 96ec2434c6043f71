#!/usr/bin/env bash
# Installs what the web build and its browser test need: emscripten and chromium from Debian, Bullet's
# source from Debian's source package (into build/web-deps/), and puppeteer-core from npm. Safe to run
# again: each step is skipped when its result is already there.
set -euo pipefail
cd "$(dirname "$0")/.."
deps=build/web-deps
mkdir -p "$deps"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)

packages=(emscripten chromium dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# A node from elsewhere may bring its own npm, which Debian's npm package conflicts with.
if ! command -v npm >/dev/null; then missing+=(npm); fi

# Bullet's and zlib's sources (the web build compiles Bullet's collision part and zlib's CRC): a
# deb-src entry for the archive the binaries come from, then apt-get source.
srclist=/etc/apt/sources.list.d/vorlane-bullet-src.sources
updated=0
have_sources() { ls -d "$deps"/bullet-*/src "$deps"/zlib-*/crc32.c >/dev/null 2>&1; }
if ! have_sources; then
  if [ ! -f "$srclist" ]; then
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      "${sudo_cmd[@]}" tee "$srclist" >/dev/null
  fi
  "${apt[@]}" update -q
  updated=1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ $updated -eq 0 ]; then "${apt[@]}" update -q; fi
  "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
fi
for source in bullet zlib; do
  if ! ls -d "$deps/$source"-*/ >/dev/null 2>&1; then
    (cd "$deps" && apt-get source -q --download-only "$source" && dpkg-source -x --no-check "$source"_*.dsc)
    rm -f "$deps/$source"_*
  fi
done

# The browser driver; it downloads no browser (Debian's chromium is used).
if [ ! -f "$deps/node_modules/puppeteer-core/package.json" ]; then
  (cd "$deps" && npm install --no-save --no-audit --no-fund --prefix . puppeteer-core@24.10.0 >/dev/null)
fi
