#!/usr/bin/env bash
# The node and the JSON readers under sanitizers:
#  1. the Art-Net fuzz target (clang, libFuzzer, ASan, UBSan) over the packet parser and
#     handler, the JSON fuzz target over every reader of JSON from outside, the command
#     fuzz target over argument decoding and error replies, and the page message fuzz target
#     over the bounded reader of page requests;
#  2. the SoundSwitch readers' fuzz targets (clang 16: see soundswitch/fuzz), seeded from the
#     project generator, the send's venue-file section readers and look edit among them, and
#     the send's read-then-rewrite of autoloop and index files;
#  3. the node's, store's, pump's and byte readers' tests and the SoundSwitch readers' tests
#     built with g++ under ASan and UBSan.
# The fuzz targets share one budget of seconds (LUMVIK_FUZZ_BUDGET, default 300), each the
# same part, and run side by side, one per processor: any crash or sanitizer report fails.
#   scripts/test-fuzz.sh [main build dir, unused] [--build-only]
# --build-only makes the three builds and stops: the test command starts that early, at the
# lowest priority, so that the builds take what the other test stages leave of the processors.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/use-node.sh
fuzz_dir=build-fuzz
sanitize_dir=build-sanitize
soundswitch_fuzz_dir=build-fuzz-soundswitch
soundswitch_targets=(container index autoloop ssproj preferences text_guid send_sections rewrite)
fuzz_seconds=$(( ${LUMVIK_FUZZ_BUDGET:-300} / (4 + ${#soundswitch_targets[@]}) ))
[ "$fuzz_seconds" -ge 1 ] || fuzz_seconds=1

# Runs a fuzz target in the background, no more at once than there are processors; its
# output goes to a log and its exit status beside it, for finish_fuzzing to report.
fuzz_logs="build-fuzz-logs"
rm -rf "$fuzz_logs" && mkdir -p "$fuzz_logs"
fuzz() {
  local name=$1
  shift
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  ( status=0; "$@" > "$fuzz_logs/$name.log" 2>&1 || status=$?; echo "$status" > "$fuzz_logs/$name.status" ) &
}
finish_fuzzing() {
  wait
  local failed=0 log
  for log in "$fuzz_logs"/*.log; do
    local name=$(basename "$log" .log)
    echo "-- $name"
    tail -n 8 "$log"
    if [ "$(cat "$fuzz_logs/$name.status" 2>/dev/null)" != 0 ]; then
      echo "-- $name FAILED"
      failed=1
    fi
  done
  return $failed
}

echo "-- build: fuzz targets (clang)"
# clang 16: the readers return std::expected, which libstdc++ 12 offers only to compilers
# announcing C++20 concepts in full; clang 16 has what it needs but does not announce it.
cmake -S core/fuzz -B "$fuzz_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS=-D__cpp_concepts=202002L -Wno-macro-redefined" >/dev/null
cmake --build "$fuzz_dir"

echo "-- build: SoundSwitch reader fuzz targets (clang 16)"
cmake -S soundswitch/fuzz -B "$soundswitch_fuzz_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$soundswitch_fuzz_dir"

echo "-- build: node tests under ASan/UBSan (g++)"
# Line tables only (-g1): enough for a sanitizer report's stack.
cmake -S . -B "$sanitize_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMVIK_SANITIZE=ON -DLUMVIK_BUILD_SHELL=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
cmake --build "$sanitize_dir" --target lumvik_node_tests lumvik_soundswitch_tests
[ "${2:-}" != "--build-only" ] || exit 0

echo "-- node tests under ASan/UBSan (g++)"
sanitized=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$sanitize_dir/core/lumvik_node_tests" \
  --gtest_filter='ArtNet*:ArtNetNode*:ArtNetReceive*:ArtNetPacket*:PollReply*:NetInterfaces*:DmxStore*:DmxSinks*:DmxMessage*:Pump*:ActivityFlags*:Heartbeat*:Utf8Text*:ByteFields*:Base64*:StrictJson*:JsonLimits*:BoundedJson*' || sanitized=$?
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$sanitize_dir/soundswitch/lumvik_soundswitch_tests" || sanitized=$?

echo "-- fuzzing, ${fuzz_seconds}s a target"
# Seeds: one datagram of each kind the node reads (the first two bytes are sender and clock).
seeds="$fuzz_dir/seeds"
corpus="$fuzz_dir/corpus"
rm -rf "$corpus" && mkdir -p "$seeds" "$corpus"
printf '\x14\x00Art-Net\x00\x00\x20\x00\x0e\x02\x10' > "$seeds/poll"
printf '\x14\x05Art-Net\x00\x00\x50\x00\x0e\x01\x00\x01\x00\x00\x04\x00\xff\x10\x00' > "$seeds/dmx"
{ printf '\x30\x00Art-Net\x00\x00\x21\xc0\xa8\x01\x1e'; head -c 12 /dev/zero; printf 'SoundSwitch'; head -c 202 /dev/zero; } > "$seeds/pollreply"

fuzz artnet "$fuzz_dir/artnet_fuzz" -max_total_time="$fuzz_seconds" -max_len=1100 -print_final_stats=1 \
  -artifact_prefix="$fuzz_dir/" "$corpus" "$seeds"

# JSON seeds: an index, a show, preferences, and nesting just past the depth limit.
json_seeds="$fuzz_dir/json-seeds"
json_corpus="$fuzz_dir/json-corpus"
rm -rf "$json_corpus" && mkdir -p "$json_seeds" "$json_corpus"
printf '{"active":"club","shows":[{"id":"club","name":"Club"},{"id":"gala","name":"Gala"}]}' > "$json_seeds/index"
printf '{"version":3,"name":"club","stage":{"fixtures":[{"id":"a","at":[1.5,2,-3e2]}]},"x":null}' > "$json_seeds/show"
printf '{"keepInMenuBar":false,"guide":{"done":["a"]}}' > "$json_seeds/preferences"
{ head -c 513 /dev/zero | tr '\0' '['; head -c 513 /dev/zero | tr '\0' ']'; } > "$json_seeds/deep"
fuzz json "$fuzz_dir/json_fuzz" -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$fuzz_dir/json-" "$json_corpus" "$json_seeds"

# Command seeds: the first byte picks the command's row, the rest is its arguments.
command_seeds="$fuzz_dir/command-seeds"
command_corpus="$fuzz_dir/command-corpus"
rm -rf "$command_corpus" && mkdir -p "$command_seeds" "$command_corpus"
{ printf '\x06{"command":"'; head -c 4100 /dev/zero | tr '\0' A; printf '"}'; } > "$command_seeds/editor"
printf '\x2e{"path":"/tmp/a.json"}' > "$command_seeds/path"
printf '\x02{"onFrames":"__CHANNEL__:1"}' > "$command_seeds/channel"
printf '\x39{"path":"/p","looks":[{"venue":"00112233-4455-6677-8899-aabbccddeeff","slot":1,"name":"R","fadeIn":0,"lights":[{"cell":1}]}]}' > "$command_seeds/looks"
printf '\x3b{"path":"/p","autoloops":[{"venue":"x","slot":1,"name":"L","bars":8,"tracks":[{"node":1,"intensity":[{"start":0,"end":9,"points":[{"time":0,"level":1}]}]}]}]}' > "$command_seeds/autoloops"
fuzz command "$fuzz_dir/command_args_fuzz" -max_total_time="$fuzz_seconds" -max_len=8192 -print_final_stats=1 \
  -artifact_prefix="$fuzz_dir/command-" "$command_corpus" "$command_seeds"

# Page message seeds (the first byte sets the bound, in 32-byte steps): a request, and
# requests made of many tiny values of each kind, past the bound and within it.
message_seeds="$fuzz_dir/message-seeds"
message_corpus="$fuzz_dir/message-corpus"
rm -rf "$message_corpus" "$message_seeds" && mkdir -p "$message_seeds" "$message_corpus"
printf '\xff{"cmd":"save_show","args":{"id":"club","show":{"version":3,"name":"Club"}}}' > "$message_seeds/request"
for shape in '{}' '[]' '0' '""'; do
  for count in 3 400; do
    { printf '\x40{"cmd":"save_show","args":{"id":"a","show":['; for _ in $(seq "$count"); do printf '%s,' "$shape"; done
      printf '%s]}}' "$shape"; } > "$message_seeds/tiny-$count-$(printf '%s' "$shape" | od -An -tx1 | tr -d ' ')"
  done
done
fuzz page_message "$fuzz_dir/page_message_fuzz" -max_total_time="$fuzz_seconds" -max_len=8192 -print_final_stats=1 \
  -artifact_prefix="$fuzz_dir/message-" "$message_corpus" "$message_seeds"

ss_seeds="$soundswitch_fuzz_dir/seeds"
rm -rf "$ss_seeds" && "$soundswitch_fuzz_dir/soundswitch_fuzz_seeds" "$ss_seeds"
for target in "${soundswitch_targets[@]}"; do
  corpus="$soundswitch_fuzz_dir/corpus/$target"
  rm -rf "$corpus" && mkdir -p "$corpus"
  fuzz "$target" "$soundswitch_fuzz_dir/${target}_fuzz" -max_total_time="$fuzz_seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$soundswitch_fuzz_dir/$target-" \
    "$corpus" "$ss_seeds/$target"
done

finish_fuzzing
exit "$sanitized"
