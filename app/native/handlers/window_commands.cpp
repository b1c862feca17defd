#include "app/native/handlers/register_commands.h"

namespace lumvik {

void register_window_commands(CommandRegistry& registry) {
  // Visible and not minimised, for the window whose page asks.
  registry.add("get_stage_visible", [](CommandCall& call) {
    call.reply.resolve(nlohmann::json(call.shell.stage_visible(call.window)));
  });
  registry.add("get_appearance", [](CommandCall& call) {
    call.reply.resolve_json_text(call.shell.appearance_json());
  });
  registry.add("open_main_window", [](CommandCall& call) {
    call.shell.show_main_window();
    call.reply.resolve_null();
  });
}

}  // namespace lumvik
