#!/usr/bin/env bash
# Checks that the engine and the game compile with Emscripten's libc++ (the browser build's
# standard library): every source outside the desktop backends, and the browser backend,
# syntax only (scripts/build-web.sh makes the real build). Needs em++
# (Debian's emscripten package); without it the check is skipped.
# Usage: scripts/check-web.sh [build-dir]   (default build/, whose source list it checks)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v em++ >/dev/null; then
  echo "check-web: em++ not found (apt-get install emscripten); skipped"
  exit 0
fi
inc="$(mktemp -d)"
trap 'rm -rf "$inc"' EXIT
cp -r /usr/include/nlohmann "$inc/"  # the JSON headers alone, not the host's C library
# The list of browser sources comes from the build's configure step (CMakeLists.txt writes it).
list="${1:-$root/build}/portable_sources.txt"
if [[ ! -f "$list" ]]; then
  echo "check-web: $list not found; configure a build first (scripts/build.sh)" >&2
  exit 1
fi
mapfile -t files < "$list"
# The browser backend and its entry point too (scripts/build-web.sh builds and links them all).
mapfile -t web < <(cd "$root" && find src/platform/web src/app/web -name '*.cpp' 2>/dev/null | sort)
files+=("${web[@]}" src/platform/sdl/sdl_geometry.cpp src/platform/sdl/sdl_icons.cpp)
printf '%s\n' "${files[@]}" | (cd "$root" && xargs -P "$(nproc)" -I{} \
  em++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror -Wno-deprecated-experimental-coroutine \
  -Isrc -I"$inc" -DMOLBANE_SOURCE_DIR='"."' {})
echo "check-web: ${#files[@]} sources compile with Emscripten's libc++"
