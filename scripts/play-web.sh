#!/usr/bin/env bash
# Builds the browser version and serves it on this machine's network (Python's http.server),
# printing the address to open on a phone on the same network or in a desktop browser.
# Usage: scripts/play-web.sh [port]   (default 8080; Ctrl-C stops the server)
# Browsers allow the service worker, storage and wake lock only on https or on localhost; a
# phone reaching this machine over plain http plays, but without offline play.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port="${1:-8080}"
"$root/scripts/build-web.sh"
address="$(hostname -I 2>/dev/null | awk '{print $1}')"
echo "play-web: open http://localhost:$port/ here${address:+, or http://$address:$port/ on a phone on the same network}"
cd "$root/build-web"
exec python3 -m http.server "$port" --bind 0.0.0.0
