#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and integration suite, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, the sheet checker, a headless run of the
# game, the fuzz targets for 20 s each (when clang is installed), a Release build, a compile
# check with Emscripten's libc++ (when em++ is installed), the browser version played in
# headless Chromium (when Chromium and em++ are installed), and one quick pass over the
# benchmarks. Here our own warnings are errors.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" --test
jobs=$(nproc)

echo "== build"
"$root/scripts/build.sh" "$root/build" -DMOLBANE_WERROR=ON >/dev/null

echo "== tests"
(cd "$root/build" && ctest --output-on-failure -j "$jobs" --timeout 300)

echo "== sheets"
"$root/build/molbane" --check-sheets

echo "== headless run"
"$root/build/molbane" --headless --memory-store --frames 600

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
"$root/scripts/build.sh" "$root/build-asan" -DMOLBANE_SANITIZE=ON -DMOLBANE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DMOLBANE_WERROR=ON >/dev/null
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== fuzz targets (clang, about 20 s each)"
"$root/scripts/fuzz.sh" 20

echo "== Release build"
"$root/scripts/build.sh" "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DMOLBANE_WERROR=ON >/dev/null

echo "== the browser build's standard library"
"$root/scripts/check-web.sh"

if command -v em++ >/dev/null && [[ -x /usr/bin/chromium ]]; then
  echo "== the browser version in headless Chromium (one round, a reload)"
  web_log="$(mktemp)"
  if ! "$root/scripts/build-web.sh" >"$web_log" 2>&1; then
    cat "$web_log"
    exit 1
  fi
  tail -n 1 "$web_log"
  rm -f "$web_log"
  node "$root/tests/web/browser_test.mjs" "$root/build-web"
fi

if [[ -x "$root/build/molbane_bench" ]]; then
  echo "== benchmarks (one short pass)"
  "$root/build/molbane_bench" --benchmark_min_time=0.01 >/dev/null
fi
echo "== all tests passed"
