#!/usr/bin/env bash
# Builds everything and runs every test: C++ (CTest), web units (Vitest), the built
# pages in Chromium, and the real program end to end under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-test

# The test build speaks to its outside services' stand-in on loopback (inside the test's own
# network namespace), trusting the authority the end-to-end tests make there.
test_services=https://127.0.0.1:47443
scripts/build.sh "$build_dir" -DLUMVIK_WERROR=ON -DLUMVIK_AUTOMATION=ON \
  -DLUMVIK_GDTF_SHARE_URL="$test_services/gdtf-share/" -DLUMVIK_ASSISTANT_URL="$test_services/assistant" \
  -DLUMVIK_TEST_CA_FILE="$PWD/$build_dir/test-services/ca.pem"

echo "== C++ tests"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"

echo "== Web unit tests"
(cd app && npm test)

echo "== Browser tests"
(cd app && npm run test:browser)

for extra in scripts/test-*.sh; do
  [ -e "$extra" ] || continue
  echo "== $(basename "$extra" .sh)"
  bash "$extra" "$build_dir"
done
