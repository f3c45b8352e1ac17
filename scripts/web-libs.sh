#!/usr/bin/env bash
# Builds GMP, CLN and GiNaC as static emscripten libraries for the web
# edition's study worker, from Debian's own source packages (apt-get source
# through a private apt configuration written here; nothing else is
# downloaded). The result is cached outside the tree, in
#   ${GRAFELIO_WEB_LIBS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/grafelio/web-libs}/KEY/
# where KEY sums the source versions, the emcc version, the flags and this
# script (which holds the patches), so an unchanged rebuild costs nothing.
# Prints the prefix (KEY/prefix, with include/ and lib/) on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${GRAFELIO_WEB_LIBS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/grafelio/web-libs}
jobs=${GRAFELIO_WEB_LIBS_JOBS:-$(nproc)}
packages=(gmp cln ginac)
# The worker is built with wasm exceptions and without ASYNCIFY; so are
# the libraries it links.
flags="-O2 -fwasm-exceptions"
mkdir -p "$cache"
# One build at a time: a second run waits, then finds the first one's.
exec 9>"$cache/lock"
flock 9

# A private apt: the system's own entries turned into deb-src ones, lists
# and downloads in the cache, so the system's apt state is not touched.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/etc/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
: >"$apt_dir/etc/sources.list"
if [[ -f /etc/apt/sources.list ]]; then
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/etc/sources.list"
fi
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$f" ]] || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/etc/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.list; do
  [[ -f "$f" ]] || continue
  sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >"$apt_dir/etc/sources.list.d/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/etc/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/etc/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir"
  -o "Dir::Cache::archives=$apt_dir/archives" -o Debug::NoLocking=1
  -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" -qq update
versions=""
for p in "${packages[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$p" | sed -n 's/^Version: //p' | sort -V | tail -1)
  [[ -n "$v" ]] || { echo "web-libs.sh: no source package $p" >&2; exit 1; }
  versions+="$p=$v "
done
emcc_version=$(emcc --version | head -1)
key=$(printf '%s\n%s\n%s\n' "$versions" "$emcc_version" "$flags" | cat - "$0" | sha256sum | cut -c1-16)
out="$cache/$key"
prefix="$out/prefix"
if [[ -f "$out/done" ]]; then
  echo "$prefix"
  exit 0
fi

echo "== web libraries: $versions($emcc_version) in $out" >&2
rm -rf "$out"
mkdir -p "$out/src" "$prefix"
cd "$out/src"
for p in "${packages[@]}"; do
  v=${versions#*"$p="}
  v=${v%% *}
  apt-get "${apt_opts[@]}" -qq source --download-only "$p=$v" >&2
done
for dsc in *.dsc; do dpkg-source -x --skip-debianization "$dsc" >&2; done
gmp_src=$(echo gmp-*/)
cln_src=$(echo cln-*/)
ginac_src=$(echo ginac-*/)

# Debian's emcc runs its JavaScript tools with the node on PATH, which
# must find Debian's acorn module.
acorn_dir=$(dpkg -L node-acorn | grep -m1 '/acorn$')
export NODE_PATH="$(dirname "$acorn_dir")${NODE_PATH:+:$NODE_PATH}"
# The libraries use Debian's own emscripten cache, which holds the C++
# library for both exception models.
unset EM_CACHE EM_FROZEN_CACHE
export CFLAGS="$flags" CXXFLAGS="$flags"
config=(--prefix="$prefix" --disable-shared --enable-static --build="$(uname -m)-pc-linux-gnu")

echo "== GMP" >&2
(
  cd "$gmp_src"
  # Debian's tarball has no doc folder.
  sed -i 's/^\(SUBDIRS = .*\) doc\b/\1/' Makefile.in
  sed -i 's| doc/Makefile||' configure
  emconfigure ./configure "${config[@]}" --host=none --disable-assembly --enable-cxx >&2
  emmake make -j"$jobs" >&2
  emmake make install >&2
)

echo "== CLN" >&2
(
  cd "$cln_src"
  # wasm32 aligns every object on 4 bytes, as the other 32-bit targets.
  sed -i 's|^#if defined(__i386__)|#if defined(__i386__) \|\| defined(__wasm32__)|' include/cln/object.h
  grep -q '__wasm32__' include/cln/object.h
  emconfigure ./configure "${config[@]}" --host=wasm32-unknown-emscripten \
    --with-gmp="$prefix" >&2
  # The size probe cannot run its program when cross-compiling: it guesses
  # 31/31/63 bits and writes #error lines. wasm32 has 32-bit int and long
  # and 64-bit long long.
  intparam=include/cln/intparam.h
  sed -i '/#error/d' "$intparam"
  sed -i 's/\b31\b/32/g; s/\b63\b/64/g' "$intparam"
  # emscripten has <sys/times.h> but no HZ.
  sed -i 's|^#define HAVE_SYS_TIMES_H.*|/* #undef HAVE_SYS_TIMES_H */|' autoconf/cl_config.h \
    src/timing/cl_t_config.h
  emmake make -j"$jobs" -C src >&2
  emmake make install >&2
)

echo "== GiNaC" >&2
(
  cd "$ginac_src"
  # emconfigure points pkg-config at emscripten's own folder: CLN is named
  # directly.
  emconfigure ./configure "${config[@]}" --host=wasm32-unknown-emscripten \
    --disable-excompiler CLN_CFLAGS="-I$prefix/include" CLN_LIBS="-L$prefix/lib -lcln -lgmp" >&2
  emmake make -j"$jobs" -C ginac >&2
  emmake make -C ginac install >&2
)

rm -rf "$out/src"
touch "$out/done"
echo "$prefix"
