#!/usr/bin/env bash
# Builds everything and runs every test: C++ (CTest), web units (Vitest), the built
# pages in Chromium, and the real program end to end under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-test

# Each stage's time, printed as it ends and again together at the end (also when one fails).
times=()
stage_name=""
stage_start=0
stage() {
  stage_end
  stage_name=$1
  stage_start=$(date +%s)
  echo "== $stage_name"
}
stage_end() {
  [ -n "$stage_name" ] || return 0
  local took=$(( $(date +%s) - stage_start ))
  times+=("$(printf '%-22s %5ss' "$stage_name" "$took")")
  echo "-- $stage_name: ${took}s"
  stage_name=""
}
summary() {
  local status=$? failed_in=$stage_name
  if [ -n "${fuzz_prebuild:-}" ]; then
    fuzz_prebuild_signal TERM
    fuzz_prebuild_signal CONT
  fi
  stage_end
  echo "== Stage times ($(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg))"
  [ ${#times[@]} -eq 0 ] || printf '  %s\n' "${times[@]}"
  if [ $status -eq 0 ]; then echo "== All tests passed"; else echo "== FAILED (exit $status) in: $failed_in"; fi
  exit $status
}
trap summary EXIT

# Everything below uses the packages, the key maker first.
stage "Packages"
scripts/deps.sh
. scripts/use-node.sh

# Every command the README gives still runs on a machine that has nothing installed yet.
stage "Fresh-machine check"
scripts/check-fresh.sh

# The test build speaks to its outside services' stand-in on loopback (inside the test's own
# network namespace), trusting the authority the end-to-end tests make there and the update
# key made here once, whose secret half the end-to-end tests sign their archives with.
test_services=https://127.0.0.1:47443
keys="$build_dir/test-services"
mkdir -p "$keys"
[ -s "$keys/update-key.pub" ] || minisign -G -W -f -p "$keys/update-key.pub" -s "$keys/update-key.sec" >/dev/null
stage "Build"
# Line tables only for debug information (-g1): enough for a crash's stack, and the compiler
# and linker write a fraction of what full debug information costs. No benchmarks: no test
# runs them (a plain scripts/build.sh builds them).
scripts/build.sh "$build_dir" -DLUMVIK_WERROR=ON -DLUMVIK_AUTOMATION=ON -DLUMVIK_BUILD_BENCHMARKS=OFF \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  -DLUMVIK_GDTF_SHARE_URL="$test_services/gdtf-share/" -DLUMVIK_ASSISTANT_URL="$test_services/assistant" \
  -DLUMVIK_ANALYTICS_HOST="$test_services/analytics" -DLUMVIK_ANALYTICS_KEY=phc_lumvik_test \
  -DLUMVIK_CRASH_REPORT_DSN="https://0123456789abcdef0123456789abcdef@${test_services#https://}/sentry/42" \
  -DLUMVIK_UPDATE_ENDPOINT="$test_services/update/latest.json" \
  -DLUMVIK_UPDATE_PUBLIC_KEY="$(sed -n 2p "$keys/update-key.pub")" \
  -DLUMVIK_WHATS_NEW_URL="$test_services/whats-new" \
  -DLUMVIK_TEST_CA_FILE="$PWD/$build_dir/test-services/ca.pem"

# The fuzz and sanitizer builds start now, at the lowest priority, in the processors the
# unit tests leave idle (the C++ tests mostly wait). They pause while the browser and
# end-to-end tests run, whose frame times and waits they would stretch, and go on in their
# own stage. Their own process group, paused, resumed and stopped as one.
fuzz_prebuild_log="$build_dir/fuzz-prebuild.log"
setsid -w nice -n 19 bash scripts/test-fuzz.sh "$build_dir" --build-only > "$fuzz_prebuild_log" 2>&1 &
fuzz_prebuild=$!
fuzz_prebuild_signal() { [ -z "$fuzz_prebuild" ] || kill "-$1" -- "-$fuzz_prebuild" 2>/dev/null || true; }

# The C++ tests mostly wait (on timers, sockets, the sound server), so the web's unit tests
# run beside them; the C++ tests' output follows theirs.
stage "C++ and web unit tests"
ctest_log="$build_dir/ctest.log"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" > "$ctest_log" 2>&1 &
ctest_run=$!
web_units=0
{ node tools/floors/check-floors.mjs && node --test tools/floors/ && (cd app && npm test); } || web_units=$?
cpp_units=0
wait "$ctest_run" || cpp_units=$?
echo "-- C++ tests"
cat "$ctest_log"
[ "$web_units" -eq 0 ] || { echo "web unit tests failed"; exit "$web_units"; }
[ "$cpp_units" -eq 0 ] || { echo "C++ tests failed"; exit "$cpp_units"; }

fuzz_prebuild_signal STOP

stage "Browser tests"
# The files that don't measure frame times, side by side, then the one that does, alone. A
# file keeps about two and a half processors busy (Chromium drawing in software), so by
# default one file for every two and a half processors, at least one (LUMVIK_BROWSER_WORKERS).
browser_workers=${LUMVIK_BROWSER_WORKERS:-$(( $(nproc) * 2 / 5 ))}
[ "$browser_workers" -ge 1 ] || browser_workers=1
(cd app && LUMVIK_BROWSER_PART=side-by-side LUMVIK_BROWSER_WORKERS=$browser_workers npm run test:browser \
  && LUMVIK_BROWSER_PART=alone npm run test:browser)

for extra in scripts/test-*.sh; do
  [ -e "$extra" ] || continue
  stage "$(basename "$extra" .sh)"
  # What the early builds did is built; a failure among them shows again in the stage's own.
  if [ "$extra" = scripts/test-fuzz.sh ]; then
    fuzz_prebuild_signal CONT
    wait "$fuzz_prebuild" || echo "(the early fuzz and sanitizer builds failed; building again: see $fuzz_prebuild_log)"
    fuzz_prebuild=""
  fi
  bash "$extra" "$build_dir"
done
