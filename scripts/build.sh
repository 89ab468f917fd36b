#!/usr/bin/env bash
# Configures and builds incrementally. Usage: scripts/build.sh [build-dir] [cmake args...]
# The folder is configured on its first build, and again whenever cmake arguments are given
# (cmake keeps the rest of its cache), so a folder first made by play.sh takes the test
# command's options too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
if [[ ! -f "$dir/build.ninja" || $# -gt 0 ]]; then
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
fi
cmake --build "$dir" --parallel
