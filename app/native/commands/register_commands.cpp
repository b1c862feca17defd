/*
 * Hands one command registry by reference to the registration function of one group after another,
 * so that they all fill the same registry. A new group needs its header included here and its own
 * call in the function below.
 */
#include "app/native/commands/register_commands.h"

#include "app/native/session/node_commands.h"
#include "app/native/handlers/gdtf_share_handlers.h"
#include "app/native/handlers/manual_handlers.h"
#include "app/native/handlers/shows_commands.h"
#include "app/native/handlers/recording_handlers.h"
#include "app/native/windows/window_commands.h"

namespace lumvik {

void register_all_commands(CommandRegistry& registry) {
  register_inline_commands(registry);
  register_venue_commands(registry);
  register_window_commands(registry);
  register_node_commands(registry);
  register_show_commands(registry);
  register_fixture_commands(registry);
  register_recording_commands(registry);
  register_gdtf_share_commands(registry);
  register_manual_commands(registry);
  // Other groups add their line here, e.g. register_show_commands(registry);
}

}  // namespace lumvik
