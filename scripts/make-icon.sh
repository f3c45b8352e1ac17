#!/usr/bin/env bash
# Makes data/grafelio.png, the 256x256 desktop icon, from a graph that
# Grafelio draws itself: SIN(X)*LN(X) near the origin, a 128x128 square of
# the screen doubled pixel for pixel. Uses $GRAFELIO when set, otherwise
# builds build/grafelio; needs ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/.."

grafelio=${GRAFELIO:-}
if [[ -z "$grafelio" ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target grafelio
  grafelio=build/grafelio
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$grafelio" plot "SIN(X)*LN(X)" --png "$work/graph.png" --min 0 --max 15 --scale 20 --precision 0.002
# The origin is the screen pixel (321, 250): the square starts 16 pixels left
# of the y axis and is centred on the x axis. No time stamps, so the same
# graph always gives the same file.
convert "$work/graph.png" -crop 128x128+305+186 +repage -filter point -resize 256x256 \
  -strip -define png:exclude-chunks=date,time data/grafelio.png
echo data/grafelio.png
