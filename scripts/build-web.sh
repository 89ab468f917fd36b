#!/usr/bin/env bash
# Builds the browser version with Emscripten (Debian's emscripten package) into build-web/:
# index.html, molbane.js and molbane.wasm (the game), molbane.data (the assets folder,
# preloaded), the page's script, the web app manifest, the service worker and the icon;
# every file there is served as it is (scripts/play-web.sh serves it).
# Usage: scripts/build-web.sh [--werror] [build-dir]   (default build-web/; incremental)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
werror=""
if [[ "${1:-}" == "--werror" ]]; then
  werror="-Werror"
  shift
fi
out="$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)"
if ! command -v em++ >/dev/null; then
  echo "build-web: em++ not found (scripts/setup.sh --test installs emscripten)" >&2
  exit 1
fi
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
version="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["app"]["version"])' "$root/assets/settings.json")"

# The JSON headers alone, not the host's C library.
# Copied with their times kept (and only when changed), so that builds stay incremental.
mkdir -p "$out/include"
if ! diff -rq /usr/include/nlohmann "$out/include/nlohmann" >/dev/null 2>&1; then
  rm -rf "$out/include/nlohmann"
  cp -rp /usr/include/nlohmann "$out/include/"
fi

# Sources: the engine and the game (as scripts/check-web.sh checks them), the browser backend,
# the vector geometry the desktop's icons are made of, and the browser's entry point.
cd "$root"
mapfile -t portable < <(find src/engine src/core src/data src/board src/progress src/ui src/maze src/services src/screens \
  src/game -name '*.cpp' 2>/dev/null | sort)
shared=(src/platform/sdl/sdl_geometry.cpp src/platform/sdl/sdl_icons.cpp)
mapfile -t web < <(find src/platform/web src/app/web -name '*.cpp' | sort)
app=(src/app/options.cpp src/app/autoplay.cpp src/app/launch.cpp)

flags="-std=c++20 -O2 -fwasm-exceptions -Wall -Wextra -Wno-missing-field-initializers \
-Wno-deprecated-experimental-coroutine $werror -I$root/src -I$out/include -DMOLBANE_VERSION=\\\"$version\\\""
{
  echo "# Made by scripts/build-web.sh; do not edit."
  echo "rule cxx"
  echo "  command = em++ $flags \$extra -MD -MF \$out.d -c \$in -o \$out"
  echo "  depfile = \$out.d"
  echo "  deps = gcc"
  echo "  description = em++ \$in"
  echo "rule link"
  echo "  command = em++ \$in -o molbane.js \$ldflags"
  echo "  description = link \$out"
  objs=()
  for src in "${portable[@]}" "${app[@]}"; do
    echo "build obj/${src%.cpp}.o: cxx $root/$src"
    objs+=("obj/${src%.cpp}.o")
  done
  for src in "${shared[@]}" "${web[@]}"; do
    echo "build obj/${src%.cpp}.o: cxx $root/$src"
    objs+=("obj/${src%.cpp}.o")
  done
  # The assets are packed into molbane.data and preloaded before the game starts.
  echo "build molbane.js molbane.wasm molbane.data: link ${objs[*]} | $(find "$root/assets" -type f | sort | tr '\n' ' ')"
  echo "  ldflags = -O2 -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576" \
    "-sEXPORTED_RUNTIME_METHODS=ccall,FS,allocateUTF8,UTF8ToString,addRunDependency,removeRunDependency -sENVIRONMENT=web,worker" \
    "--preload-file $root/assets@/assets --exclude-file '*~'"
} > "$out/build.ninja.new"
if ! cmp -s "$out/build.ninja.new" "$out/build.ninja" 2>/dev/null; then mv "$out/build.ninja.new" "$out/build.ninja"; else rm "$out/build.ninja.new"; fi
ninja -C "$out" -j "${MOLBANE_WEB_JOBS:-6}"

# The page around the game. The service worker's cache is named after the version and a
# digest of the game's files, so every new build replaces what a phone keeps offline.
cp "$root/web/index.html" "$root/web/molbane-web.js" "$root/web/manifest.webmanifest" "$out/"
cp "$root/packaging/com.qor.molbane.svg" "$out/icon.svg"
digest="$(cat "$out/molbane.js" "$out/molbane.wasm" "$out/molbane.data" "$out/index.html" "$out/molbane-web.js" \
  | sha256sum | cut -c1-12)"
sed -e "s/@BUILD@/$version-$digest/" "$root/web/sw.js" > "$out/sw.js"
sed -i -e "s/@BUILD@/$version-$digest/" "$out/index.html"
size="$(cat "$out"/{index.html,molbane-web.js,molbane.js,molbane.wasm,molbane.data,sw.js,manifest.webmanifest,icon.svg} \
  | gzip -9 | wc -c)"
echo "build-web: $out (version $version-$digest, $((size / 1024)) KiB compressed)"
