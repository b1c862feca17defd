#!/usr/bin/env bash
# lumvik as its users get it: Node.js 20 fetched where the system's is 18; two releases made
# by scripts/release.sh from one build; the older installed by scripts/install.sh into a fresh
# home and checked as the desktop sees it (desktop entry, metainfo, icon, started from its
# entry with its window's class); a second install at once refused; the uninstall; then the
# update from one release to the next in the real program (tests/e2e/install_update*.test.ts).
#   scripts/test-install.sh [build-dir]    (after scripts/test.sh's build of that folder)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/use-node.sh
build_dir=${1:-build-test}
build_dir=${build_dir%/}
[ -s "$build_dir/test-services/update-key.sec" ] || { echo "no test build in $build_dir (run scripts/test.sh first)" >&2; exit 1; }
work=$(realpath "$build_dir")/install-test
rm -rf "$work" && mkdir -p "$work"

failures=0
check() {
  local what=$1
  shift
  if "$@"; then echo "  ok: $what"; else echo "  FAILED: $what"; failures=$((failures + 1)); fi
}

echo "-- Node.js 20 where the system's node is 18"
mkdir -p "$work/old-node"
printf '%s\n' '#!/bin/sh' \
  "# Answers as Debian 12's Node.js 18 does; anything else (npm itself) runs on the real one." \
  'case "$*" in' \
  '  --version|-v) echo v18.19.0 ;;' \
  '  *process.versions.node*) echo 18 ;;' \
  "  *) exec $(command -v node) \"\$@\" ;;" \
  'esac' > "$work/old-node/node"
chmod +x "$work/old-node/node"
# Kept between runs beside the build, so the registry is asked once.
node_dir=$(realpath "$build_dir")/node-20
PATH="$work/old-node:$PATH" LUMVIK_NODE_DIR="$node_dir" scripts/deps.sh > "$work/deps.log" 2>&1 || { cat "$work/deps.log"; false; }
check "the stand-in answers as Node.js 18" test "$(PATH="$work/old-node:$PATH" node --version)" = v18.19.0
check "deps.sh fetched Node.js 20" bash -c '[[ "$("$0"/bin/node --version)" == v20.* ]]' "$node_dir"
check "the scripts then run Node.js 20, and the floors check passes on it" env PATH="$work/old-node:$PATH" LUMVIK_NODE_DIR="$node_dir" \
  bash -c '. scripts/use-node.sh && [[ "$(node --version)" == v20.* ]] && node tools/floors/check-floors.mjs >/dev/null'

echo "-- Two releases from one build"
# The test build's settings (its outside services, the authority its tests make, the update
# key scripts/test.sh made), so the releases speak to the tests' stand-in; with automation,
# which the end-to-end tests drive the program by. The build folder sits beside the test
# build, so a compiler cache serves the same compiles to both.
setting() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
mapfile -t test_options < "$build_dir/.lumvik-configured-with"
LUMVIK_RELEASE_SECRET_KEY=$(realpath "$build_dir/test-services/update-key.sec")
LUMVIK_UPDATE_ENDPOINT=$(setting LUMVIK_UPDATE_ENDPOINT)
LUMVIK_UPDATE_PUBLIC_KEY=$(setting LUMVIK_UPDATE_PUBLIC_KEY)
export LUMVIK_RELEASE_SECRET_KEY LUMVIK_UPDATE_ENDPOINT LUMVIK_UPDATE_PUBLIC_KEY
older=1.4.0
newer=1.5.0
release() {
  local started
  started=$(date +%s)
  scripts/release.sh --automation-for-tests --build-dir "$build_dir-release" --out "$work/releases/$1" "$2" -- \
    "${test_options[@]}" > "$work/release-$1.log" 2>&1 || { cat "$work/release-$1.log"; return 1; }
  echo "  release $2 made in $(($(date +%s) - started))s (load $(cut -d' ' -f1-3 /proc/loadavg))"
}
release A "$older"
release B "$newer"
archive_a=$(ls "$work"/releases/A/*.zip)
archive_b=$(ls "$work"/releases/B/*.zip)
check "B's archive holds the program at its top" bash -c 'unzip -Z1 "$0" | grep -qx lumvik' "$archive_b"
check "B's signature holds for the build's key" minisign -V -q -P "$LUMVIK_UPDATE_PUBLIC_KEY" -m "$archive_b" -x "$archive_b.minisig"
check "B's manifest offers $newer with the archive's size and SHA-256" node -e '
  const fs = require("fs");
  const manifest = JSON.parse(fs.readFileSync(process.argv[1]));
  const archive = fs.readFileSync(process.argv[2]);
  const entry = Object.values(manifest.platforms)[0];
  const sha256 = require("crypto").createHash("sha256").update(archive).digest("hex");
  process.exit(manifest.version === process.argv[3] && entry.size === archive.length && entry.sha256 === sha256 ? 0 : 1);' \
  "$work/releases/B/latest.json" "$archive_b" "$newer"
check "release.sh refuses a secret key kept inside the project" bash -c \
  'cp "$0" .release-key-test.sec && trap "rm -f .release-key-test.sec" EXIT &&
   ! LUMVIK_RELEASE_SECRET_KEY=.release-key-test.sec scripts/release.sh 9.9.9 2>/dev/null' "$LUMVIK_RELEASE_SECRET_KEY"

echo "-- Installed for a user"
home="$work/home"
mkdir -p "$home"
as_user() { env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME="$home" "$@"; }
data="$home/.local/share"
as_user scripts/install.sh "$archive_a" > "$work/install.log"
check "current names A's folder" test "$(readlink "$data/lumvik/current")" = "lumvik-$older"
check "the launcher runs what current names" grep -q "$data/lumvik/current/lumvik" "$home/.local/bin/lumvik"
check "the icon in every size, and scalable" bash -c \
  '[ "$(find "$0" -name app.lumvik.png | wc -l)" -eq 8 ] && [ -f "$0/scalable/apps/app.lumvik.svg" ]' "$data/icons/hicolor"
check "desktop-file-validate accepts the entry" desktop-file-validate "$data/applications/app.lumvik.desktop"
# The application id has two labels (app.lumvik, also the name of the user's data folder):
# AppStream would like three, which only its id check says.
check "appstreamcli accepts the metainfo" appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
  "$data/metainfo/app.lumvik.metainfo.xml"

# A second install while one runs is refused.
exec 8> "$data/lumvik/.install-lock"
flock 8
status=0
as_user scripts/install.sh "$archive_b" > "$work/second.log" 2>&1 || status=$?
flock -u 8
exec 8>&-
check "a second install at once is refused" bash -c '[ "$0" -ne 0 ] && grep -q "another install of lumvik is running" "$1"' \
  "$status" "$work/second.log"
check "and changes nothing" test "$(readlink "$data/lumvik/current")" = "lumvik-$older"

# A user who is not root, lacking a package the program runs on, is told the one line that
# installs it, and nothing is installed.
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$work/lacking/share" "$work/lacking/home" && chown 65534 "$work/lacking/home"
  cp "$archive_a" "$work/lacking/release.zip"
  { unzip -p "$archive_a" share/runtime-packages; echo lumvik-test-absent-package; } > "$work/lacking/share/runtime-packages"
  (cd "$work/lacking" && zip -q release.zip share/runtime-packages)
  chmod -R a+rX "$work/lacking"
  status=0
  setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH="$PATH" HOME="$work/lacking/home" \
    scripts/install.sh "$work/lacking/release.zip" > "$work/lacking.log" 2>&1 || status=$?
  check "a user lacking a package is given the apt-get line, and nothing is installed" bash -c \
    '[ "$0" -ne 0 ] && grep -qx "    sudo apt-get install lumvik-test-absent-package" "$1" && [ ! -e "$2/.local/share/lumvik/current" ]' \
    "$status" "$work/lacking.log" "$work/lacking/home"
fi

echo "-- Started from its desktop entry"
# Under a display of its own with a window manager (which draws the window's icon in its
# title bar), in a network of its own where namespaces are allowed (the program binds UDP 6454).
isolate=(unshare --net --fork)
"${isolate[@]}" true 2>/dev/null || isolate=()
timeout 240 "${isolate[@]}" xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- \
  bash scripts/launch-from-entry.sh "$home" app.lumvik "$work" > "$work/launch.log" 2>&1 || cat "$work/launch.log"
wm_class=$(sed -n 's/^WM_CLASS(STRING) = "\(.*\)", "\(.*\)"$/\2/p' "$work/wm-class" 2>/dev/null)
check "its window's WM_CLASS is the entry's StartupWMClass (${wm_class:-none})" \
  test "$wm_class" = "$(sed -n 's/^StartupWMClass=//p' "$data/applications/app.lumvik.desktop")"
check "its window carries the icon" grep -q "_NET_WM_ICON(CARDINAL) = " "$work/wm-icon"

echo "-- Uninstalled"
mkdir -p "$data/app.lumvik/shows" "$data/app.lumvik/recordings"
echo '{}' > "$data/app.lumvik/shows/show.json"
as_user scripts/install.sh --uninstall > "$work/uninstall.log"
check "the tree, launcher, entry, metainfo and icons are gone" bash -c \
  '[ ! -e "$0/lumvik" ] && [ ! -e "$1/.local/bin/lumvik" ] && [ ! -e "$0/applications/app.lumvik.desktop" ] &&
   [ ! -e "$0/metainfo/app.lumvik.metainfo.xml" ] && [ -z "$(find "$0/icons" -name "app.lumvik*")" ]' "$data" "$home"
check "the user's shows stay" test -f "$data/app.lumvik/shows/show.json"
status=0
as_user scripts/install.sh --uninstall > "$work/uninstall-again.log" 2>&1 || status=$?
check "a second uninstall fails, saying lumvik is not installed" bash -c \
  '[ "$0" -ne 0 ] && grep -q "lumvik is not installed" "$1"' "$status" "$work/uninstall-again.log"

echo "-- From one release to the next, in the real program"
e2e=0
LUMVIK_RELEASES="$work/releases" scripts/test-e2e.sh "$build_dir" tests/e2e/install_update.test.ts \
  tests/e2e/install_update_refused.test.ts || e2e=$?
check "the update end to end" test "$e2e" -eq 0

[ "$failures" -eq 0 ] || { echo "install: $failures check(s) FAILED (logs in $work)"; exit 1; }
echo "install: all checks passed"
