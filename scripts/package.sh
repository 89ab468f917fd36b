#!/usr/bin/env bash
# Makes the Debian package: a Release build for the /usr prefix in build-package/, packed by
# CPack into molbane_<version>_<arch>.deb (its library dependencies read from the program),
# and the screenshots the AppStream metadata names, made with the game's --scene-shot.
#   scripts/package.sh [--check] [OUTPUT-FOLDER]     (default folder: build-package/)
#   --check   also installs the package with apt, runs the installed game from / (its version
#             and a headless round of frames) and removes the package again
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
check=0
out=""
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "package: unknown option $arg (try --help)" >&2; exit 2 ;;
    *) out="$arg" ;;
  esac
done

"$root/scripts/setup.sh"
dir="$root/build-package"
"$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DMOLBANE_TESTS=OFF -DMOLBANE_BENCH=OFF >/dev/null
out="$(mkdir -p "${out:-$dir}" && cd "${out:-$dir}" && pwd)"

version="$("$dir/molbane" --version | head -n 1 | cut -d ' ' -f 2)"
deb="$out/molbane_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
cpack --config "$dir/CPackConfig.cmake" -B "$out" >/dev/null
rm -rf "$out/_CPack_Packages"
[[ -f "$deb" ]] || { echo "package: CPack made no $deb" >&2; exit 1; }

# The package must hold the program, its assets and what puts it in the application menu.
contents="$(dpkg-deb -c "$deb")"
for file in usr/bin/molbane usr/share/molbane/settings.json usr/share/molbane/scenes/main.json \
  usr/share/applications/com.qor.molbane.desktop usr/share/icons/hicolor/scalable/apps/com.qor.molbane.svg \
  usr/share/icons/hicolor/256x256/apps/com.qor.molbane.png usr/share/metainfo/com.qor.molbane.metainfo.xml \
  usr/share/man/man6/molbane.6.gz; do
  grep -q " \./$file\$" <<<"$contents" || { echo "package: $deb lacks /$file" >&2; exit 1; }
done

# The metadata's screenshots: the game in Korean, as its players see it, on a fixed deal.
mkdir -p "$out/screenshots"
for shot in play lobby; do
  "$dir/molbane" --headless --memory-store --lang ko --seed 1 --scene-shot "$shot" --frames 200 \
    --screenshot "$out/screenshots/$shot.png" >/dev/null
done

echo "package: $deb"
echo "package: depends on $(dpkg-deb -f "$deb" Depends)"
echo "package: screenshots for the AppStream metadata in $out/screenshots/"

if [[ $check -eq 1 ]]; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y -qq "$deb" >/dev/null
  data="$(mktemp -d)"
  trap 'rm -rf "$data"' EXIT
  (cd / && molbane --version && SDL_AUDIODRIVER=dummy molbane --headless --frames 120 --data-dir "$data")
  $sudo apt-get remove -y -qq molbane >/dev/null
  status="$(dpkg-query -W -f='${db:Status-Status}' molbane 2>/dev/null || true)"
  if [[ -n "$status" && "$status" != not-installed ]] || [[ -e /usr/share/molbane || -e /usr/bin/molbane ]]; then
    echo "package: molbane was not removed cleanly" >&2
    exit 1
  fi
  echo "package: installed, ran from / and removed cleanly"
fi
