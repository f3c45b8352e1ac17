#!/usr/bin/env bash
# The web test: builds the page (scripts/web.sh --build-only), makes the
# headless shots of its two scripts with the desktop program, installs
# puppeteer-core from tests/web/package-lock.json (npm ci, no browser
# download; once, in build-web/webtest/) and drives the page in Debian's
# chromium (tour_test.js).
#   bash tests/web/run.sh path/to/grafelio
set -euo pipefail
grafelio=$(realpath "${1:?usage: run.sh path/to/grafelio}")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cd "$root"
# The desktop build that made grafelio has made the fonts too.
GRAFELIO_FONT_DATA="$(dirname "$grafelio")/generated/font_data.cpp" bash scripts/web.sh --build-only

# The page's module is fetched before the title, the study's worker at the
# first F8: both have a size budget, wide of what they are (0.9 MB and
# 3.3 MB).
budget() {
  local file=build-web/site/$1 limit=$2
  [[ -f "$file" ]] || return 0
  local size
  size=$(stat -c %s "$file")
  if ((size > limit)); then
    echo "FAIL: $1 is $size bytes, over its budget of $limit bytes"
    exit 1
  fi
  echo "ok: $1 is $size bytes ($(gzip -9c "$file" | wc -c) gzipped), within its budget of $limit"
}
budget grafelio.wasm $((2 * 1024 * 1024))
# The compiled form keeps the text path's bits in the page's build too.
node --no-experimental-fetch build-web/wasm/grafelio_compiled_check.js
budget grafelio_study.wasm $((5 * 1024 * 1024))

test_dir=build-web/webtest
work=$(mktemp -d "${TMPDIR:-/tmp}/grafelio-web.XXXXXX")
mkdir -p "$test_dir"
if ! cmp -s tests/web/package-lock.json "$test_dir/package-lock.json" || [[ ! -d "$test_dir/node_modules" ]]; then
  cp tests/web/package.json tests/web/package-lock.json "$test_dir"/
  (cd "$test_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
cp tests/web/tour_test.js tests/web/png.js "$test_dir"/

tour=tests/window/tour_data/tour.script
# A page built without the study's worker offers no F8: the reference shots
# are the desktop program's without it.
[[ -f build-web/site/grafelio_study.js ]] || export GRAFELIO_NO_BOUNDED_WORK=1
# A worker built without PARI has the symbolic work alone: the reference
# shots are made without the exact one too.
grep -q '^GRAFELIO_WEB_PARI:PATH=.' build-web/wasm/CMakeCache.txt ||
  export GRAFELIO_ONLY_BOUNDED_WORKS=symbolic
(cd "$work" && "$grafelio" script "$root/$tour" --shots tour >/dev/null 2>&1) ||
  { echo "FAIL: the headless tour failed"; exit 1; }
# The second run ends at the main menu after the long trace, waiting.
code=0
(cd "$work" && "$grafelio" script "$here/again.script" --shots again >/dev/null 2>"$work/again.err") || code=$?
if [[ $code -ne 3 ]] || ! grep -q 'script ended while waiting for input' "$work/again.err"; then
  echo "FAIL: the headless second run ended with exit code $code: $(cat "$work/again.err")"
  exit 1
fi
if node "$test_dir/tour_test.js" "$root/build-web/site" "$tour" "$work/tour" \
  "$here/again.script" "$work/again" "$work/out"; then
  rm -rf "$work"
else
  echo "files kept in $work"
  exit 1
fi
