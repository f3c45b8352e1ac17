#!/usr/bin/env bash
# Builds everything and runs every test: the unit and scenario tests, the
# window tests under Xvfb, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, each fuzz target for a bounded time, and
# lintian on the Debian package, and the web page in headless chromium. Its
# trees are build-test/, build-asan/, build-package/ and build-web/; build/
# is left to scripts/run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
fuzz_seconds=${GRAFELIO_FUZZ_SECONDS:-60}

bash scripts/check-sources.sh

echo "== build (warnings as errors)"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAFELIO_WERROR=ON >/dev/null
cmake --build build-test -j "$jobs"
echo "== tests"
ctest --test-dir build-test -j "$jobs" --output-on-failure | tee build-test/ctest.log

echo "== web page in headless chromium (build-web/)"
web_start=$(date +%s)
bash tests/web/run.sh build-test/grafelio
echo "web: $(($(date +%s) - web_start)) s"

echo "== build with sanitizers (clang)"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DGRAFELIO_WERROR=ON -DGRAFELIO_SANITIZE=ON -DGRAFELIO_FUZZ=ON -DGRAFELIO_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
echo "== tests with sanitizers"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan -j "$jobs" --output-on-failure -E '^window\.' | tee build-asan/ctest.log

echo "== fuzzing, ${fuzz_seconds}s per target"
pids=()
for target in build-asan/*_fuzz; do
  [[ -x "$target" ]] || continue
  name=$(basename "$target")
  corpus=fuzz/corpus/${name%_fuzz}
  work=build-asan/fuzz-work/"$name"
  mkdir -p "$corpus" "$work"
  # Each target runs in its own work folder, where it and the processes it
  # starts (the study's bounded work) leave whatever they write, out of the
  # source tree.
  (cd "$work" && exec "$PWD/../../$name" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
    . "$OLDPWD/$corpus") >build-asan/"$name".log 2>&1 &
  pids+=("$!:$name")
done
failed=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*}; name=${entry#*:}
  if wait "$pid"; then
    echo "$name: $(grep -m1 'stat::number_of_executed_units' build-asan/"$name".log || echo done)"
  else
    echo "$name: FAILED"; tail -40 build-asan/"$name".log; failed=1
  fi
done
[[ $failed -eq 0 ]]

echo "== Debian package (Release) and lintian"
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRAFELIO_BENCH=OFF >/dev/null
cmake --build build-package -j "$jobs"
rm -f build-package/grafelio_*.deb
(cd build-package && cpack >/dev/null)
# Any error or warning fails, and so does an override: the package has none.
status=0
lintian --fail-on error,warning,override --show-overrides build-package/grafelio_*.deb \
  >build-package/lintian.log 2>build-package/lintian.err || status=$?
cat build-package/lintian.log
if [[ $status -ne 0 ]] || grep -q '^[EWO]: ' build-package/lintian.log; then
  echo "lintian: exit code $status, errors, warnings or overrides above"
  grep -v 'running with root privileges' build-package/lintian.err || true
  exit 1
fi
echo "lintian: no error, no warning"

count() { sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$1" | tail -n 1; }
total=$(( $(count build-test/ctest.log) + $(count build-asan/ctest.log) + ${#pids[@]} + 2 ))
echo "all tests passed: the tests twice (plain, sanitizers), the web page, ${#pids[@]} fuzz targets and lintian"
echo "$total passed, 0 failed"
