#!/usr/bin/env bash
# Installs the Debian packages Grafelio needs to build, run and test.
# As root it runs apt-get; otherwise it prints the exact command and fails.
#   deps.sh             everything scripts/test.sh needs
#   deps.sh --run-only  what scripts/run.sh needs to build and open the window
#   deps.sh --web       what scripts/web.sh needs to build and serve the page
set -euo pipefail

# The web edition: emscripten (whose compiler needs Debian's acorn module),
# m4 and dpkg-source for the study's libraries (scripts/web-libs.sh),
# dpkg-dev and patch for PARI's source package (scripts/web-pari.sh),
# fmt's headers for the shortest decimals of web/libcxx_compat.h, chromium
# for its tests, and Node with npm only where none is on PATH: a newer Node
# of another origin brings its own npm, which Debian's conflicts with.
web=(emscripten node-acorn python3 m4 dpkg-dev patch libfmt-dev)
command -v node >/dev/null || web+=(nodejs)
command -v npm >/dev/null || web+=(npm)

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format git libclang-rt-14-dev
  libsdl2-dev libpng-dev zlib1g-dev libginac-dev libpari-dev
  libboost-dev libgtest-dev libbenchmark-dev libmuparser-dev
  console-setup-linux hershey-fonts-data
  libx11-dev xvfb xdotool x11-utils imagemagick lintian openbox
  "${web[@]}" chromium
)
if [[ "${1:-}" == "--run-only" ]]; then
  packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev libboost-dev
            libginac-dev libpari-dev libgtest-dev libfmt-dev console-setup-linux hershey-fonts-data)
fi
# The page's fonts are made by the desktop build's generator, whose tree
# needs the desktop build's packages.
if [[ "${1:-}" == "--web" ]]; then
  packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev
            libboost-dev libginac-dev libpari-dev libgtest-dev libx11-dev console-setup-linux
            hershey-fonts-data "${web[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Grafelio needs these packages; install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
