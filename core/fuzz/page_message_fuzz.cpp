// Feeds arbitrary text to the reader of page requests and to the bounded JSON reader under
// it, with a bound taken from the first byte so that small inputs reach it: whatever is
// read holds no more than the bound and nests no deeper than the limit, equals what the
// unbounded library reads, and what is refused for its size costs more than the bound; a
// message read in pieces as it arrives gets the same answer as one read whole.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/native/shell/page_message.h"
#include "core/base/bounded_json.h"
#include "core/base/json_limits.h"
#include "core/base/text_pipe.h"

namespace {

using namespace lumvik;

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint64_t bound = std::uint64_t{data[0]} * 32;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const auto bounded = parse_bounded_json_text(text, bound);
  if (bounded) {
    check(json_value_cost(text) <= bound);
    check(!json_value_nests_deeper_than(*bounded));
    const auto plain = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    check(!plain.is_discarded() && plain == *bounded);
  } else if (bounded.error().message == too_many_values_text()) {
    check(json_value_cost(text, bound) > bound);
  } else {
    check(bounded.error().message == too_deep_text() || bounded.error().message == "not valid JSON");
  }

  const auto message = read_page_message(text);
  if (message) {
    check(!message->command.empty());
    check(!json_value_nests_deeper_than(message->args));
  } else {
    check(message.error().starts_with("malformed request"));
  }

  // In pieces, as a long message arrives: the same answer whatever the cut.
  const std::size_t piece = data[0] % 7 + 1;
  TextPipe pipe(text.size() / piece + 1);
  for (std::size_t at = 0; at < text.size(); at += piece) check(pipe.offer(std::string(text.substr(at, piece))));
  pipe.finish();
  const auto streamed = read_page_message(pipe);
  check(streamed.has_value() == message.has_value());
  if (message) {
    check(streamed->command == message->command && streamed->args == message->args);
  } else {
    check(streamed.error() == message.error());
  }
  return 0;
}
