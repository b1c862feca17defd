/*
 * Fills one registry by calling the register function of each command group in turn.
 */
#include "app/native/handlers/register_commands.h"

namespace lumvik {

// The groups share one registry, so a command name must be unique across them all. A group that is
// declared but not called here still compiles, yet its commands get no body.
void register_all_commands(CommandRegistry& registry) {
  register_send_request_readers(registry);
  register_inline_commands(registry);
  register_soundswitch_commands(registry);
  register_soundswitch_send_commands(registry);
  register_soundswitch_autoloop_commands(registry);
  register_window_commands(registry);
  register_node_commands(registry);
  register_show_commands(registry);
  register_fixture_commands(registry);
  register_recording_commands(registry);
  register_menu_commands(registry);
  register_settings_commands(registry);
  register_gdtf_share_commands(registry);
  register_manual_commands(registry);
  register_describe_commands(registry);
  register_report_commands(registry);
  register_usage_commands(registry);
  register_update_commands(registry);
}

}  // namespace lumvik
