#!/usr/bin/env bash
# Makes the screenshots of the README: runs each docs/screens/NAME.script
# headless and keeps the shot NAME.png in docs/screens. Uses $GRAFELIO when
# set, otherwise builds build/grafelio.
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

for script in docs/screens/*.script; do
  name=$(basename "$script" .script)
  # Every script ends with the program waiting for input: exit code 3.
  status=0
  "$grafelio" script "$script" --shots "$work" 2>"$work/$name.err" || status=$?
  if [[ $status -ne 3 || ! -f "$work/$name.png" ]]; then
    echo "$script: exit code $status, $(cat "$work/$name.err")" >&2
    exit 1
  fi
  cp "$work/$name.png" "docs/screens/$name.png"
  echo "docs/screens/$name.png"
done

# The graph of the README's "Studio di funzione".
"$grafelio" study "X^3-3*X" --from -3 --to 3 --png docs/screens/study.png >/dev/null
echo "docs/screens/study.png"
