// The send requests' argument readers, registered with the dispatcher: the records and
// their reading live with the send pipeline.
#include <any>

#include "app/native/handlers/register_commands.h"
#include "soundswitch-send/requests/send_requests.h"

namespace lumvik {

using nlohmann::json;

void register_send_request_readers(CommandRegistry& registry) {
  const auto as_any = [](auto read) {
    return [read](const json& value) -> Result<std::any> {
      auto requests = read(value);
      if (!requests) return std::unexpected(std::move(requests.error()));
      return std::any(std::move(*requests));
    };
  };
  registry.add_reader(ArgKind::Looks, as_any(read_looks_to_send));
  registry.add_reader(ArgKind::Autoloops, as_any(read_autoloops_to_send));
}

}  // namespace lumvik
