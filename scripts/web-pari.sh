#!/usr/bin/env bash
# Builds PARI's C library for the web edition with Debian's emscripten, from
# Debian's own source package of the libpari-dev installed here, and prints
# the folder that holds include/pari/ and lib/libpari.a (the last line of
# stdout; the log goes to stderr). The build is cached outside the tree, in
# ${GRAFELIO_WEB_PARI_CACHE:-~/.cache/grafelio/web-pari}/KEY, KEY a hash of
# the source version, the emcc version, the flags and the patch; a second
# run with the same key builds nothing. The portable kernel (no GMP, no
# allocator of PARI's over CLN's), -Oz, and web/pari-no-function-table.patch,
# without which GP's function table keeps all of libpari alive (3.2 MB of
# wasm instead of 0.5 MB). Then a test program links the relation search
# (study/pari_relations.cpp) and runs it under node.
#   GRAFELIO_WEB_PARI_SJLJ=emscripten (default) or wasm: PARI's longjmp by
#   JavaScript, or by wasm exceptions (the whole program then needs
#   -fwasm-exceptions -sSUPPORT_LONGJMP=wasm).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
log() { echo "web-pari: $*" >&2; }

version=$(dpkg-query -W -f='${source:Version}' libpari-dev)
sjlj=${GRAFELIO_WEB_PARI_SJLJ:-emscripten}
cflags="-Oz -ffp-contract=off -fno-strict-aliasing -DPARI_NO_FUNCTION_TABLE"
[[ "$sjlj" == wasm ]] && cflags+=" -fwasm-exceptions -sSUPPORT_LONGJMP=wasm"
emcc_version=$(emcc --version | head -1)
patch_file="$root/web/pari-no-function-table.patch"
key=$( { echo "$version"; echo "$emcc_version"; echo "$cflags"; cat "$patch_file"; } |
  sha256sum | cut -c1-16)
cache=${GRAFELIO_WEB_PARI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/grafelio/web-pari}
out="$cache/$key"
# One build at a time (every worktree shares the cache): a second run waits,
# then finds the first one's.
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
if [[ -f "$out/prefix/lib/libpari.a" ]]; then
  log "cached: pari $version, $emcc_version"
  echo "$out/prefix"
  exit 0
fi

# Debian's emcc runs its JavaScript tools with the node on PATH, which must
# find Debian's acorn; node 18 and later make emcc 3.1.6's output fetch()
# a file path unless fetch is off, so PARI's Configure runs its test
# programs that way.
# The listing is read whole before it is searched (grep -m1 on the pipe
# would close it under dpkg, which pipefail would count as a failure).
acorn_files=$(dpkg -L node-acorn)
acorn_dir=$(grep -m1 '/acorn$' <<<"$acorn_files")
export NODE_PATH="$(dirname "$acorn_dir")${NODE_PATH:+:$NODE_PATH}"
export EM_CACHE=${EM_CACHE:-$cache/emcache}
export EM_FROZEN_CACHE=""
runtest="node --no-experimental-fetch"

work="$out.work"
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/etc/sources.list.d" "$EM_CACHE"
# A private deb-src list, so that the system's apt configuration is left
# alone.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename main" \
  >"$work/apt/etc/sources.list"
apt_options=(-o "Dir::Etc::sourcelist=$work/apt/etc/sources.list"
  -o "Dir::Etc::sourceparts=$work/apt/etc/sources.list.d"
  -o "Dir::State::Lists=$work/apt/lists")
start=$(date +%s)
log "source pari $version"
apt-get "${apt_options[@]}" update >&2
(cd "$work" && apt-get "${apt_options[@]}" source "pari=$version" >&2)
src=$(find "$work" -maxdepth 1 -type d -name 'pari-*' | head -1)
(cd "$src" && patch -p1 <"$patch_file" >&2)

log "configure"
(cd "$src" && CC=emcc RUNTEST="$runtest" ./Configure --host=wasm32-emscripten --kernel=none \
  --without-gmp --without-readline --graphic=none --prefix="$work/prefix" >"$work/configure.log")
# DLCFLAGS= keeps -fPIC off every object, KERNELCFLAGS= drops
# -funroll-loops (size); emar indexes wasm objects, GNU ar cannot.
log "make lib-sta"
(cd "$src/Oemscripten-wasm32" &&
  make -j"${GRAFELIO_WEB_PARI_JOBS:-4}" lib-sta CFLAGS="$cflags" KERNELCFLAGS= DLCFLAGS= \
    AR=emar RANLIB=emranlib >"$work/make.log" 2>&1 &&
  make install-include install-lib-sta AR=emar RANLIB=emranlib >"$work/install.log" 2>&1)
built=$(date +%s)

log "test link of the relation search"
cat >"$work/check.cpp" <<'CPP'
#include <cstdio>
#include "study/pari_relations.h"
int main() {
  const char* cases[] = {"0.26794919243112270647255365849412763305719474618961937194419302",
                         "1E-200000000",
                         "0.78539816339744830961566084581987572104929234984377645524373614",
                         "0.73908513321516064165531208767387340401341175890075746496568063"};
  for (const char* c : cases) std::printf("%s\n", integerRelationForm(c, 62).c_str());
}
CPP
link=""
[[ "$sjlj" == wasm ]] && link="-fwasm-exceptions -sSUPPORT_LONGJMP=wasm"
# shellcheck disable=SC2086
em++ -std=c++20 -Oz $link -sFILESYSTEM=0 -I"$root" -I"$work/prefix/include" \
  "$root/study/pari_relations.cpp" "$work/check.cpp" "$work/prefix/lib/libpari.a" -o "$work/check.js"
answers=$(node --no-experimental-fetch "$work/check.js")
# 2-sqrt(3); nothing for 10^-200000000, beyond the exponents of a 32-bit
# PARI, whose error longjmps to the search's pari_CATCH, after which the
# next search works: pi/4; and nothing for the root of x = cos x.
if [[ "$answers" != $'(2) - (1)*sqrt(3)\n\n(1/4)*pi' ]]; then
  log "the test program answered:"; echo "$answers" >&2; exit 1
fi
log "configure and make: $((built - start)) s; libpari.a $(stat -c %s "$work/prefix/lib/libpari.a") bytes;" \
  "test program wasm $(stat -c %s "$work/check.wasm") bytes, gzip -9 $(gzip -9c "$work/check.wasm" | wc -c)"

rm -rf "$out"
mkdir -p "$out"
mv "$work/prefix" "$out/prefix"
cp "$work"/*.log "$out/"
rm -rf "$work"
echo "$out/prefix"
