#!/usr/bin/env bash
# Builds Grafelio's web edition in build-web/ and serves it on
# http://127.0.0.1:8080/ (python3 -m http.server). With --build-only it
# builds and assembles build-web/site/ (index.html, grafelio.js,
# grafelio.wasm) without serving.
#   build-web/host/     the desktop tree, only to make the fonts (none when
#                       GRAFELIO_FONT_DATA names a font_data.cpp already made)
#   build-web/wasm/     the emscripten tree
#   build-web/emcache/  emscripten's cache: its system libraries, built once
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_only=false
[[ "${1:-}" == "--build-only" ]] && build_only=true
bash scripts/deps.sh --web

# Debian's emcc runs its JavaScript tools with the node on PATH; a node of
# another origin does not look in Debian's module folder for acorn.
# (awk reads the whole list: a reader that stops at the first match could
# leave dpkg writing into a closed pipe, which pipefail takes for a failure.)
acorn_dir=$(dpkg -L node-acorn | awk '/\/acorn$/ && !found { print; found = 1 }')
export NODE_PATH="$(dirname "$acorn_dir")${NODE_PATH:+:$NODE_PATH}"
# Debian ships emscripten with a frozen cache in /usr; ours is in the build
# folder, where the system libraries are built at first use.
export EM_CACHE="$root/build-web/emcache"
export EM_FROZEN_CACHE=""
mkdir -p "$EM_CACHE"

# The fonts are the desktop build's: a font_data.cpp its generator has made
# already (GRAFELIO_FONT_DATA, which the web test passes), or one made here.
font_data=${GRAFELIO_FONT_DATA:-}
if [[ -z "$font_data" ]]; then
  echo "== fonts (the desktop build's generator)"
  cmake -S . -B build-web/host -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAFELIO_BENCH=OFF >/dev/null
  ninja -C build-web/host generated/font_data.cpp >/dev/null
  font_data="$root/build-web/host/generated/font_data.cpp"
fi
[[ -f "$font_data" ]] || { echo "web.sh: no font data at $font_data" >&2; exit 1; }

echo "== grafelio.wasm (emscripten)"
emcmake cmake -S web -B build-web/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGRAFELIO_FONT_DATA="$(realpath "$font_data")" >/dev/null
cmake --build build-web/wasm -j 8

site=build-web/site
rm -rf "$site"
mkdir -p "$site"
cp web/index.html build-web/wasm/grafelio.js build-web/wasm/grafelio.wasm "$site"/
echo "site: $root/$site ($(($(stat -c %s "$site/grafelio.js") + $(stat -c %s "$site/grafelio.wasm"))) bytes of grafelio.js and grafelio.wasm)"

$build_only && exit 0
echo "Grafelio: http://127.0.0.1:8080/"
exec python3 -m http.server 8080 --bind 127.0.0.1 --directory "$site"
