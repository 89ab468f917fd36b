#!/usr/bin/env bash
# Sets up, builds and plays. With a display the game opens its window; without one it plays
# itself headless (--autoplay) and prints what happens. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" >/dev/null
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$root/build/molbane" "$@"
fi
echo "play: no display found; the game plays itself headless"
exec "$root/build/molbane" --headless --autoplay "$@"
