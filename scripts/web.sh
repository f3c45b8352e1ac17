#!/usr/bin/env bash
# Builds Grafelio's web edition in build-web/ and serves it on
# http://127.0.0.1:8080/ (python3 -m http.server). With --build-only it
# builds and assembles build-web/site/ (index.html, grafelio.js,
# grafelio.wasm) without serving.
#   build-web/host/     the desktop tree, only to make the fonts (none when
#                       GRAFELIO_FONT_DATA names a font_data.cpp already made)
#   build-web/wasm/     the emscripten tree
#   build-web/emcache/  emscripten's cache: its system libraries, built once
# The study's worker needs GiNaC, CLN and GMP built with emscripten:
# scripts/web-libs.sh builds them once into a cache outside the tree
# (GRAFELIO_WEB_LIBS may name a prefix built already). When they cannot be
# built the page is made without the worker, and so without F8. The
# worker's exact forms need PARI, from scripts/web-pari.sh, cached the same
# way (GRAFELIO_WEB_PARI may name its prefix).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_only=false
[[ "${1:-}" == "--build-only" ]] && build_only=true
bash scripts/deps.sh --web

# Debian's emcc runs its JavaScript tools with the node on PATH; a node of
# another origin does not look in Debian's module folder for acorn.
# The listing is read whole before it is searched: grep -m1 on a pipe would
# end early and dpkg, writing into the closed pipe, would fail the script.
acorn_files=$(dpkg -L node-acorn)
acorn_dir=$(grep -m1 '/acorn$' <<<"$acorn_files")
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

web_libs=${GRAFELIO_WEB_LIBS:-}
if [[ -z "$web_libs" ]]; then
  echo "== GiNaC, CLN and GMP for the study's worker (scripts/web-libs.sh)"
  if ! web_libs=$(bash scripts/web-libs.sh | tail -n 1); then
    echo "web.sh: the study's libraries could not be built; the page has no F8" >&2
    web_libs=""
  fi
fi

# PARI for the worker's exact forms, with wasm's longjmp beside the
# worker's wasm exceptions (GRAFELIO_WEB_PARI may name a prefix built
# already); without it the worker has no exact forms.
web_pari=${GRAFELIO_WEB_PARI:-}
if [[ -n "$web_libs" && -z "$web_pari" ]]; then
  echo "== PARI for the study's worker (scripts/web-pari.sh)"
  if ! web_pari=$(GRAFELIO_WEB_PARI_SJLJ=wasm bash scripts/web-pari.sh | tail -n 1); then
    echo "web.sh: PARI could not be built; the worker has no exact forms" >&2
    web_pari=""
  fi
fi

echo "== grafelio.wasm (emscripten)"
emcmake cmake -S web -B build-web/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGRAFELIO_FONT_DATA="$(realpath "$font_data")" -DGRAFELIO_WEB_LIBS="$web_libs" \
  -DGRAFELIO_WEB_PARI="$web_pari" >/dev/null
cmake --build build-web/wasm -j 8

site=build-web/site
rm -rf "$site"
mkdir -p "$site"
cp web/index.html build-web/wasm/grafelio.js build-web/wasm/grafelio.wasm "$site"/
echo "site: $root/$site ($(($(stat -c %s "$site/grafelio.js") + $(stat -c %s "$site/grafelio.wasm"))) bytes of grafelio.js and grafelio.wasm)"
if [[ -n "$web_libs" ]]; then
  cp build-web/wasm/grafelio_study.js build-web/wasm/grafelio_study.wasm "$site"/
  echo "study worker: $(($(stat -c %s "$site/grafelio_study.js") + $(stat -c %s "$site/grafelio_study.wasm"))) bytes, $(cat "$site/grafelio_study.js" "$site/grafelio_study.wasm" | gzip -9 | wc -c) gzipped"
fi

$build_only && exit 0
echo "Grafelio: http://127.0.0.1:8080/"
exec python3 -m http.server 8080 --bind 127.0.0.1 --directory "$site"
