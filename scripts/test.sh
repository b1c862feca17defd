#!/usr/bin/env bash
# Builds everything and runs every test: C++ (CTest), web units (Vitest), the built
# pages in Chromium, and the real program end to end under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-test

scripts/build.sh "$build_dir" -DLUMVIK_WERROR=ON -DLUMVIK_AUTOMATION=ON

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
