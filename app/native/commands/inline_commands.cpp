#include "app/native/commands/register_commands.h"

namespace lumvik {

void register_inline_commands(CommandRegistry& registry) {
  // Nothing else happens: the pages use it to check the round trip.
  registry.add("test_panic", [](CommandCall& call) { call.reply.resolve_null(); });
}

}  // namespace lumvik
