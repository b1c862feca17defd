#!/usr/bin/env bash
# End-to-end tests: the real program under a virtual display and a private D-Bus
# session (for its single-instance guard), driven through WebKitWebDriver.
#   scripts/test-e2e.sh <build-dir> [test files...]
# The files run in parallel shards, each in namespaces of its own: a network (the program
# binds UDP 6454 and the tests' HTTPS stand-in a fixed port) and processes (the tests find
# and end the program by its path). Each shard takes the next file not yet taken, the
# longest first by the last run's times, so the shards finish close together.
# LUMVIK_E2E_SHARDS sets how many; by default half the processors, at least one and at most
# four: each program draws in software on several threads, so more would only queue.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/use-node.sh
build_dir=${1:-build-test}
shift || true
binary=$(realpath "$build_dir/app/native/lumvik")
[ -x "$binary" ] || { echo "no program at $binary (build it first)" >&2; exit 1; }
# Writes synthetic SoundSwitch projects for the tests.
export LUMVIK_SOUNDSWITCH_GEN=$(realpath "$build_dir/soundswitch/soundswitch_project_gen")
export LUMVIK_BIN="$binary"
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

# The files, paths from app/, the longest first: by the last run's seconds, else by size.
files=("$@")
# The update tests need releases made first: scripts/test-install.sh makes them and runs those.
[ ${#files[@]} -gt 0 ] || files=($(cd app && ls tests/e2e/*.test.ts | grep -v '^tests/e2e/install_update'))
times_file="$(realpath "$build_dir")/e2e-times"
ordered=($(cd app && for f in "${files[@]}"; do
  f=${f#app/}
  t=$(awk -v f="$f" '$1 == f { print $2 }' "$times_file" 2>/dev/null)
  echo "${t:-$(( $(stat -c %s "$f") / 100 ))} $f"
done | sort -rn | awk '{ print $2 }'))

default_shards=$(( $(nproc) / 2 ))
[ "$default_shards" -ge 1 ] || default_shards=1
[ "$default_shards" -le 4 ] || default_shards=4
shards=${LUMVIK_E2E_SHARDS:-$default_shards}
[ "$shards" -le ${#ordered[@]} ] || shards=${#ordered[@]}
# Namespaces need root; without them one shard runs where this script runs.
# --kill-child: a shard stopped from outside takes its whole process namespace with it.
isolate=(unshare --net --pid --fork --mount-proc --kill-child)
if ! "${isolate[@]}" true 2>/dev/null; then
  echo "no namespaces here (not root?): one shard, in this script's network"
  isolate=()
  shards=1
fi

run_dir=$(realpath "$build_dir")/e2e-run
rm -rf "$run_dir" && mkdir -p "$run_dir/taken" "$run_dir/logs" "$run_dir/results"
# One shader cache for every program the run starts, begun empty: Mesa's software renderer
# compiles the stage's shaders once, not once per program started.
export MESA_SHADER_CACHE_DIR="$run_dir/mesa-shader-cache"

# One shard: takes files until none is left; each file gets its own display and D-Bus session.
shard() {
  local number=$1 i f name started status again
  if [ ${#isolate[@]} -gt 0 ]; then
    ip link set lo up
    # The build names one folder for its services' authority, which each file's stand-in
    # makes anew: shards side by side would trust each other's. Each gets a copy of its own
    # there, in its own mount namespace.
    if [ -n "$services_dir" ]; then
      mkdir -p "$run_dir/services/$number"
      cp -a "$services_dir/." "$run_dir/services/$number/"
      mount --bind "$run_dir/services/$number" "$services_dir"
    fi
  fi
  cd app
  for i in "${!ordered[@]}"; do
    mkdir "$run_dir/taken/$i" 2>/dev/null || continue
    f=${ordered[$i]}
    name=$(basename "$f" .test.ts)
    started=$(date +%s)
    status=0
    run_file "$number" "$f" "$run_dir/logs/$name.log" || status=$?
    # Mesa's software rasteriser now and then faults in WebKit's compositor thread, which ends
    # the page's web process mid-test (the program loads the page again, the test's script
    # is gone). That file runs once more, and the line says so; a second failure stands.
    again=""
    if [ $status -ne 0 ] && grep -q "window ended (crashed)" "$run_dir/logs/$name.log"; then
      mv "$run_dir/logs/$name.log" "$run_dir/logs/$name.crashed.log"
      status=0
      run_file "$number" "$f" "$run_dir/logs/$name.log" || status=$?
      again=" (ran again: its page's web process crashed the first time, log $name.crashed.log)"
    fi
    echo "$f $(( $(date +%s) - started )) $status" > "$run_dir/results/$name"
    printf '  %-40s %s in %ss (shard %s)%s\n' "$name" "$([ $status -eq 0 ] && echo passed || echo FAILED)" \
      "$(( $(date +%s) - started ))" "$number" "$again"
  done
}
# One file under a display and D-Bus session of its own, into the log named.
run_file() {
  # The display keeps its screen in a file there, which the tests read for what it shows:
  # reading it back through the X server (GetImage) gives GTK's pop-up menus as black boxes.
  local screen_dir="$run_dir/screens/$(basename "$2" .test.ts)" status=0
  mkdir -p "$screen_dir"
  # Display numbers apart per shard, so shards starting at once do not race for one.
  LUMVIK_E2E_SCREEN="$screen_dir/Xvfb_screen0" timeout 600 xvfb-run -a -n $((100 + 20 * $1)) \
    -s "-screen 0 1920x1080x24 -fbdir $screen_dir" \
    dbus-run-session -- npx vitest run --config tests/e2e/vitest.config.ts "$2" > "$3" 2>&1 || status=$?
  rm -rf "$screen_dir"
  return $status
}
services_dir=""
if [ -n "$LUMVIK_TEST_CA_FILE" ]; then
  services_dir=$(dirname "$LUMVIK_TEST_CA_FILE")
  mkdir -p "$services_dir"
fi
export -f shard run_file
export run_dir build_dir services_dir
export ordered_list="${ordered[*]}"

echo "${#ordered[@]} files in $shards shard(s) on $(nproc) processors, load $(cut -d" " -f1-3 /proc/loadavg)"
pids=()
# Stopped (or failing) here: no shard goes on without us.
trap '[ ${#pids[@]} -eq 0 ] || kill -KILL "${pids[@]}" 2>/dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Runs the files named in $ordered_list in the shards asked for, and waits for them.
run_shards() {
  rm -rf "$run_dir/taken" && mkdir -p "$run_dir/taken"
  for n in $(seq 1 "$1"); do
    if [ ${#isolate[@]} -gt 0 ]; then
      "${isolate[@]}" bash -c 'ordered=($ordered_list); isolate=(x); shard "$0"' "$n" &
    else
      bash -c 'ordered=($ordered_list); isolate=(); shard "$0"' "$n" &
    fi
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || true; done
  pids=()
}
run_shards "$shards"

# A file that failed beside the other shards runs once more, alone: the programs of four
# shards drawing in software at once slow each other past what a person's clicks and keys
# meet. Its first log is kept, and the summary names it with the tests that failed then.
retry=()
for f in "${ordered[@]}"; do
  name=$(basename "$f" .test.ts)
  [ -f "$run_dir/results/$name" ] || continue
  read -r _ _ status < "$run_dir/results/$name"
  [ "$status" -eq 0 ] && continue
  retry+=("$f")
  mv "$run_dir/logs/$name.log" "$run_dir/logs/$name.first.log"
done
if [ ${#retry[@]} -gt 0 ] && [ "$shards" -gt 1 ]; then
  echo "running again alone, after failing beside the other shards: ${retry[*]}"
  export ordered_list="${retry[*]}"
  run_shards 1
  for f in "${retry[@]}"; do
    name=$(basename "$f" .test.ts)
    echo "---- $name: what failed the first time (log $run_dir/logs/$name.first.log)"
    grep -aE "FAIL |AssertionError|Error:" "$run_dir/logs/$name.first.log" | head -20 || true
  done
else
  for f in "${retry[@]}"; do
    name=$(basename "$f" .test.ts)
    mv "$run_dir/logs/$name.first.log" "$run_dir/logs/$name.log"
  done
fi

# Every file's result; the logs of those that failed (or never ran) in full.
failed=()
: > "$times_file.new"
for f in "${ordered[@]}"; do
  name=$(basename "$f" .test.ts)
  if [ ! -f "$run_dir/results/$name" ]; then
    failed+=("$name (never ran)")
    continue
  fi
  read -r _ seconds status < "$run_dir/results/$name"
  echo "$f $seconds" >> "$times_file.new"
  [ "$status" -eq 0 ] || failed+=("$name")
done
# Times of files that did not run this time are kept for the next ordering.
awk 'NR == FNR { seen[$1] = 1; print; next } !($1 in seen)' "$times_file.new" "$times_file" 2>/dev/null > "$times_file.all" \
  || cp "$times_file.new" "$times_file.all"
mv "$times_file.all" "$times_file" && rm -f "$times_file.new"

if [ ${#failed[@]} -gt 0 ]; then
  for name in "${failed[@]}"; do
    log="$run_dir/logs/${name%% *}.log"
    echo "==== $name"
    [ -f "$log" ] && cat "$log"
  done
  echo "end to end: ${#failed[@]} of ${#ordered[@]} files FAILED: ${failed[*]} (logs in $run_dir/logs; load $(cut -d" " -f1-3 /proc/loadavg))"
  exit 1
fi
second=""
[ ${#retry[@]} -eq 0 ] || [ "$shards" -le 1 ] || second=", ${#retry[@]} of them on a second run alone"
echo "end to end: all ${#ordered[@]} files passed$second (load $(cut -d" " -f1-3 /proc/loadavg))"
