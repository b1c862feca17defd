#!/usr/bin/env bash
# Builds everything and runs every test: C++ (CTest), web units (Vitest), the built
# pages in Chromium, and the real program end to end under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-test
# Everything below uses the packages, the key maker first.
scripts/deps.sh

# The test build speaks to its outside services' stand-in on loopback (inside the test's own
# network namespace), trusting the authority the end-to-end tests make there and the update
# key made here once, whose secret half the end-to-end tests sign their archives with.
test_services=https://127.0.0.1:47443
keys="$build_dir/test-services"
mkdir -p "$keys"
[ -s "$keys/update-key.pub" ] || minisign -G -W -f -p "$keys/update-key.pub" -s "$keys/update-key.sec" >/dev/null
scripts/build.sh "$build_dir" -DLUMVIK_WERROR=ON -DLUMVIK_AUTOMATION=ON \
  -DLUMVIK_GDTF_SHARE_URL="$test_services/gdtf-share/" -DLUMVIK_ASSISTANT_URL="$test_services/assistant" \
  -DLUMVIK_ANALYTICS_HOST="$test_services/analytics" -DLUMVIK_ANALYTICS_KEY=phc_lumvik_test \
  -DLUMVIK_CRASH_REPORT_DSN="https://0123456789abcdef0123456789abcdef@${test_services#https://}/sentry/42" \
  -DLUMVIK_UPDATE_ENDPOINT="$test_services/update/latest.json" \
  -DLUMVIK_UPDATE_PUBLIC_KEY="$(sed -n 2p "$keys/update-key.pub")" \
  -DLUMVIK_WHATS_NEW_URL="$test_services/whats-new" \
  -DLUMVIK_TEST_CA_FILE="$PWD/$build_dir/test-services/ca.pem"

echo "== C++ tests"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"

echo "== Web unit tests"
node tools/floors/check-floors.mjs && node --test tools/floors/
(cd app && npm test)

echo "== Browser tests"
(cd app && npm run test:browser)

for extra in scripts/test-*.sh; do
  [ -e "$extra" ] || continue
  echo "== $(basename "$extra" .sh)"
  bash "$extra" "$build_dir"
done
