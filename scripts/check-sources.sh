#!/usr/bin/env bash
# The checks on the source tree itself that scripts/test.sh makes before it
# builds: every .cpp file is named in a build list, and every .cpp and .h
# file is formatted with the root .clang-format. In a git checkout the files
# are the ones git tracks; in a tree without .git (a source archive) they are
# found on disk, leaving out the build trees and what npm installs.
#   bash scripts/check-sources.sh [tree]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The tree's files whose names end in one of the given suffixes, one a line.
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    local patterns=()
    for suffix in "$@"; do patterns+=("*$suffix"); done
    git ls-files "${patterns[@]}"
  else
    local names=()
    for suffix in "$@"; do names+=(-o -name "*$suffix"); done
    find . \( -path ./.git -o -path './build*' -o -path ./out -o -path ./.cache \
      -o -name node_modules \) -prune -o -type f \( "${names[@]:1}" \) -print |
      sed 's|^\./||' | LC_ALL=C sort
  fi
}

echo "== every source file is in a build list"
unlisted=$(sources .cpp | while read -r file; do
  grep -qF "$file" CMakeLists.txt cmake/sources.cmake web/CMakeLists.txt || echo "$file"
done)
if [[ -n "$unlisted" ]]; then
  echo "not named in CMakeLists.txt, cmake/sources.cmake or web/CMakeLists.txt:"; echo "$unlisted"
  exit 1
fi

echo "== format (clang-format)"
sources .cpp .h | xargs clang-format --dry-run -Werror

echo "== every include points down the layers (CONTRIBUTING.md)"
# The numbered list under "The layers, from the top" names the folders of
# each layer; a folder includes its own headers and those of lower layers.
layers=$(awk '/^The layers, from the top/ { on = 1; next }
  on && /^$/ { exit }
  on && /^[0-9]+\. / {
    n++; line = $0
    while (match(line, /`[a-z]+\/`/)) {
      print substr(line, RSTART + 1, RLENGTH - 3), n; line = substr(line, RSTART + RLENGTH)
    }
  }' CONTRIBUTING.md)
if [[ -z "$layers" ]]; then echo "CONTRIBUTING.md: no list of layers"; exit 1; fi
upward=$(sources .cpp .h | while read -r file; do
  [[ "$file" == */* ]] && sed -n 's|^#include "\([^/"]*\)/.*|\1|p' "$file" | sed "s|^|${file%%/*} $file |"
done | awk -v layers="$layers" '
  BEGIN { n = split(layers, rows, "\n"); for (i = 1; i <= n; i++) { split(rows[i], f, " "); level[f[1]] = f[2] } }
  # folder, file, included folder: only files of a layer are checked.
  ($1 in level) && $3 != $1 && (!($3 in level) || level[$3] <= level[$1]) { print $2 ": includes " $3 "/" }')
if [[ -n "$upward" ]]; then
  echo "includes that point up or beside their layer:"; echo "$upward"
  exit 1
fi
