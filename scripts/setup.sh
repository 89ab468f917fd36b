#!/usr/bin/env bash
# Installs what Molbane needs on Debian 12, only what is missing (safe to run again).
#   scripts/setup.sh          packages to build and play
#   scripts/setup.sh --test   also the packages the tests and benchmarks use
set -euo pipefail

# librsvg2-bin renders the 256 px icon and help2man makes the man page, both for the install;
# file is what CPack reads the program's libraries with when it makes the Debian package;
# mosquitto is the broker that matches run through (the tests start one of their own) and
# libmosquitto-dev its client library.
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
  libstb-dev libsqlite3-dev nlohmann-json3-dev libespeak-ng-dev espeak-ng-data fonts-nanum
  fonts-noto-cjk libgl1-mesa-dri librsvg2-bin help2man file mosquitto libmosquitto-dev)
if [[ "${1:-}" == "--test" ]]; then
  # desktop-file-utils and appstream validate the installed desktop entry and metadata.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth sox clang libclang-rt-14-dev
    desktop-file-utils appstream)
  # The browser version is built with Emscripten and driven in Chromium by an npm package
  # (Debian's npm only where no npm is installed already, e.g. with another Node.js).
  packages+=(emscripten chromium)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's driver (puppeteer-core, as pinned by its lock file) in tests/web/node_modules.
if [[ "${1:-}" == "--test" ]]; then
  web="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  if [[ ! -f "$web/node_modules/.package-lock.json" || "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]]; then
    echo "setup: installing the browser test's driver (npm ci in tests/web)"
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
fi
