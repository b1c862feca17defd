// Feeds arbitrary text to the commands' way in: as a page's request (JSON arguments decoded
// by a command's row of the table, the command picked by the first byte), as an editor
// command name, and as an error text for a reply to cut. Every refusal must end and come
// back within the reply's bound; the cut form of a text stays short.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/native/commands/arg_decoder.h"
#include "app/native/commands/command_table.h"
#include "app/native/commands/reply.h"
#include "app/native/menu/menu_events.h"
#include "core/base/json_limits.h"
#include "core/base/utf8_text.h"
#include "soundswitch-send/requests/send_requests.h"

namespace {

using namespace lumvik;

void check(bool holds) {
  if (!holds) std::abort();
}

class KeptAnswer final : public Responder {
 public:
  void resolve(std::string json_value) override { text = std::move(json_value); }
  void reject(std::string json_error) override {
    text = std::move(json_error);
    rejected = true;
  }
  std::string text;
  bool rejected = false;
};

// The rejection as the page reads it: a JSON string within the bound and its ellipsis, each
// byte that is not UTF-8 grown to the three of U+FFFD.
void check_refusal(std::string_view message) {
  auto answer = std::make_shared<KeptAnswer>();
  {
    Reply reply(answer, "fuzz");
    reply.reject_text(message);
  }
  check(answer->rejected);
  const auto read = parse_json_text(answer->text);
  check(read && read->is_string() && read->get_ref<const std::string&>().size() <= 3 * kMaxErrorTextBytes + 3);
}

// The send requests' readers, called as the registered readers would call them (an
// ArgReader's std::any result is left out: clang 16 cannot build it over libstdc++ 12).
void read_send_requests(const CommandSpec& command, const nlohmann::json& payload) {
  for (const ArgSpec& arg : command.args) {
    if (!payload.is_object() || !payload.contains(arg.key)) continue;
    const nlohmann::json& value = payload[std::string(arg.key)];
    if (arg.kind == ArgKind::Looks) {
      if (auto looks = read_looks_to_send(value); !looks) check_refusal(looks.error().message);
    } else if (arg.kind == ArgKind::Autoloops) {
      if (auto loops = read_autoloops_to_send(value); !loops) check_refusal(loops.error().message);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)is_editor_command(text);
  check(quoted_prefix(text).size() <= 200 + 3);
  check_refusal(text);

  if (size == 0) return 0;
  const auto table = command_table();
  const CommandSpec& command = table[data[0] % table.size()];
  const auto payload = parse_json_text(text.substr(1));
  if (!payload) return 0;
  read_send_requests(command, *payload);
  const auto args = decode_args(command, *payload, ArgSource{nullptr, "main", nullptr});
  if (!args) {
    // A refusal names what was wrong, quoting at most a short cut of the input.
    check(args.error().message.size() <= 1024);
    check_refusal(args.error().message);
  }
  return 0;
}
