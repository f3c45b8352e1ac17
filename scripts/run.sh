#!/usr/bin/env bash
# Builds Grafelio in build/ (Release) and opens its window. Extra arguments
# go to grafelio.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --run-only
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target grafelio
exec ./build/grafelio "$@"
