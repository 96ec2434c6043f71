#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its tools need; with --web also what the web
# build and its browser test need (scripts/install-web-deps.sh). Safe to run again: it only calls
# apt-get when something is missing.
set -euo pipefail
if [ "${1:-}" = "--web" ]; then "$(dirname "$0")/install-web-deps.sh"; fi

packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libbullet-dev libcurl4-openssl-dev nlohmann-json3-dev libssl-dev zlib1g-dev libstb-dev
  libspdlog-dev libfmt-dev libcli11-dev libcpp-httplib-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev
  xvfb xauth fonts-dejavu-core
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
