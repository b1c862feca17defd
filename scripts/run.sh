#!/usr/bin/env bash
# Builds lumvik and opens it: the program and its pages only, no tests or benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build -DLUMVIK_BUILD_TESTS=OFF
exec build/app/native/lumvik
