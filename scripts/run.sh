#!/usr/bin/env bash
# Builds lumvik and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build
exec build/app/native/lumvik
