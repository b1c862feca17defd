#include "app/native/handlers/register_commands.h"

#include <cstdlib>

#include "app/native/windows/mini_window.h"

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
  // The editor's stage has its programs: the hidden mini window's page compiles the next ones.
  registry.add("warm_stage_ahead", [](CommandCall& call) {
    const bool wanted = warm_ahead_wanted(call.window, call.args.boolean("automated"), std::getenv("LUMVIK_WARM_AHEAD"));
    if (wanted) call.shell.emit_to("mini", kStageWarmAheadEvent, "true");
    call.reply.resolve(nlohmann::json(wanted));
  });
}

}  // namespace lumvik
