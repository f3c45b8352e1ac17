#!/usr/bin/env bash
# scripts/check-sources.sh in a copy of the tree without .git, as a source
# archive unpacks: it passes on the committed tree, and it still finds a
# source file that no build list names, an include that points up or beside
# its layer, and a file that is not formatted.
# Skipped (77) where the tree is not a git checkout to archive.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1 || exit 77
work=$(mktemp -d "${TMPDIR:-/tmp}/grafelio-sources.XXXXXX")
trap 'rm -rf "$work"' EXIT
git -C "$root" archive HEAD | tar -x -C "$work"
[[ ! -e "$work/.git" ]] || { echo "FAIL: the archive has a .git"; exit 1; }
# A build tree in the copy is not part of the sources.
mkdir -p "$work/build-test" && printf 'int  x;\n' >"$work/build-test/stray.cpp"

bash "$work/scripts/check-sources.sh" "$work" >"$work/ok.log" 2>&1 ||
  { echo "FAIL: the committed tree does not pass without .git"; cat "$work/ok.log"; exit 1; }

printf 'int unlisted() { return 1; }\n' >"$work/expr/unlisted.cpp"
if bash "$work/scripts/check-sources.sh" "$work" >"$work/unlisted.log" 2>&1 ||
   ! grep -q 'expr/unlisted.cpp' "$work/unlisted.log"; then
  echo "FAIL: a .cpp file that no build list names passed"; cat "$work/unlisted.log"; exit 1
fi
rm "$work/expr/unlisted.cpp"

# An include up the layers, one beside in the same layer, and one of a
# folder that is no layer.
for row in "plot/plotter.cpp app/main_program.h" "expr/grammar.cpp platform/keys.h" \
           "ui/menu.cpp tests/common/scenario.h"; do
  read -r file header <<<"$row"
  cp "$work/$file" "$work/kept"
  printf '\n#include "%s"\n' "$header" >>"$work/$file"
  if bash "$work/scripts/check-sources.sh" "$work" >"$work/layers.log" 2>&1 ||
     ! grep -q "^$file: includes ${header%%/*}/" "$work/layers.log"; then
    echo "FAIL: $file including $header passed"; cat "$work/layers.log"; exit 1
  fi
  mv "$work/kept" "$work/$file"
done

printf 'int   badly  (  ) ;\n' >>"$work/expr/grammar.h"
if bash "$work/scripts/check-sources.sh" "$work" >"$work/format.log" 2>&1; then
  echo "FAIL: a header that is not formatted passed"; cat "$work/format.log"; exit 1
fi
echo "check-sources: passes without .git, finds an unlisted file, includes against the layers and an unformatted file"
