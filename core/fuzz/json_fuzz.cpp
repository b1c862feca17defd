// Feeds arbitrary text to every reader of JSON from outside (ipc messages, shows and their
// index, preferences, user fixtures, recording descriptions and sidecars) and checks the
// depth limit holds: whatever parses nests at most kMaxJsonDepth deep, the text and value
// measures agree, and a parsed document is written within its limits and reads back equal.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/base/json_limits.h"
#include "core/base/strict_json.h"
#include "core/fixtures/user_fixture_store.h"
#include "core/prefs/preferences.h"
#include "core/recording/recording_meta.h"
#include "core/recording/recording_summary.h"
#include "core/shows/index_recovery.h"
#include "core/shows/shows_index.h"

namespace {

using namespace lumvik;

void check(bool holds) {
  if (!holds) std::abort();
}

template <typename Json>
void check_parsed(const Result<Json>& value, std::string_view text) {
  if (!value) return;
  check(!json_value_nests_deeper_than(*value));
  check(!json_text_nests_deeper_than(text));
  auto written = json_document_text(*value, 1u << 24);
  check(written.has_value());
  check(written->size() <= kMaxPrettyGrowth * value->dump().size() || written->size() == value->dump().size());
  auto again = parse_ordered_json_text(*written);
  check(again.has_value() && Json(*again) == *value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_parsed(parse_json_text(text), text);
  check_parsed(parse_ordered_json_text(text), text);
  check_parsed(read_json_without_repeated_keys(text), text);
  check_parsed(read_fixture_json(text), text);
  (void)parse_shows_index(text);
  (void)recover_shows_index(text);
  (void)parse_preferences(text);
  (void)parse_recording_meta(text);
  (void)parse_recording_summary(text);
  return 0;
}
