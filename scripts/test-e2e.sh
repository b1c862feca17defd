#!/usr/bin/env bash
# End-to-end tests: the real program under a virtual display and a private D-Bus
# session (for its single-instance guard), driven through WebKitWebDriver.
#   scripts/test-e2e.sh <build-dir>
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-test}
binary=$(realpath "$build_dir/app/native/lumvik")
[ -x "$binary" ] || { echo "no program at $binary (build it first)" >&2; exit 1; }
# Writes synthetic SoundSwitch projects for the tests.
generator=$(realpath "$build_dir/soundswitch/soundswitch_project_gen")

# The outside services' addresses and authority file the program was built with, for the
# tests' stand-in of those services.
setting() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
export LUMVIK_GDTF_SHARE_URL="$(setting LUMVIK_GDTF_SHARE_URL)"
export LUMVIK_ASSISTANT_URL="$(setting LUMVIK_ASSISTANT_URL)"
export LUMVIK_TEST_CA_FILE="$(setting LUMVIK_TEST_CA_FILE)"

cd app
LUMVIK_BIN="$binary" LUMVIK_SOUNDSWITCH_GEN="$generator" timeout 600 xvfb-run -a -s "-screen 0 1920x1080x24" \
  dbus-run-session -- npx vitest run --config tests/e2e/vitest.config.ts
