#!/usr/bin/env bash
# End-to-end tests: the real program under a virtual display and a private D-Bus
# session (for its single-instance guard), driven through WebKitWebDriver.
#   scripts/test-e2e.sh <build-dir> [test files...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-test}
shift || true
binary=$(realpath "$build_dir/app/native/lumvik")
[ -x "$binary" ] || { echo "no program at $binary (build it first)" >&2; exit 1; }
# Writes synthetic SoundSwitch projects for the tests.
generator=$(realpath "$build_dir/soundswitch/soundswitch_project_gen")
# The tests' stand-in status-notifier host (a tray on the session bus).
export LUMVIK_TRAY_WATCHER=$(realpath "$build_dir/platform/lumvik_test_tray_watcher")
# The tests' stand-in file-chooser portal (answers the native file dialogs).
export LUMVIK_FILE_CHOOSER_PORTAL=$(realpath "$build_dir/platform/lumvik_test_file_chooser_portal")

# The outside services' addresses and authority file the program was built with, for the
# tests' stand-in of those services.
setting() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
export LUMVIK_GDTF_SHARE_URL="$(setting LUMVIK_GDTF_SHARE_URL)"
export LUMVIK_ASSISTANT_URL="$(setting LUMVIK_ASSISTANT_URL)"
export LUMVIK_TEST_CA_FILE="$(setting LUMVIK_TEST_CA_FILE)"
export LUMVIK_ANALYTICS_HOST="$(setting LUMVIK_ANALYTICS_HOST)"
export LUMVIK_CRASH_REPORT_DSN="$(setting LUMVIK_CRASH_REPORT_DSN)"
export LUMVIK_UPDATE_ENDPOINT="$(setting LUMVIK_UPDATE_ENDPOINT)"
# The secret half of the build's update key, when scripts/test.sh made it.
if [ -s "$build_dir/test-services/update-key.sec" ]; then
  export LUMVIK_TEST_UPDATE_SECRET_KEY="$(realpath "$build_dir/test-services/update-key.sec")"
fi

cd app
LUMVIK_BIN="$binary" LUMVIK_SOUNDSWITCH_GEN="$generator" timeout 600 xvfb-run -a -s "-screen 0 1920x1080x24" \
  dbus-run-session -- npx vitest run --config tests/e2e/vitest.config.ts "$@"
