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
