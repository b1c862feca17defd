#include "app/native/handlers/register_commands.h"

#include <cstdlib>
#include <memory>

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
  // The editor asks the hidden mini window's page to compile the stage's programs ahead; that
  // page takes the request when it hears of it or, loaded later, when it starts, and tells the
  // editor as each part is warmed.
  auto request = std::make_shared<StageWarmRequest>();
  registry.add("warm_stage_ahead", [request](CommandCall& call) {
    const bool wanted = warm_ahead_wanted(call.window, call.args.boolean("automated"), std::getenv("LUMVIK_WARM_AHEAD"));
    if (wanted) {
      request->ask();
      call.shell.emit_to("mini", kStageWarmAheadEvent, "true");
    }
    call.reply.resolve(nlohmann::json(wanted));
  });
  registry.add("take_stage_warm_request", [request](CommandCall& call) {
    call.reply.resolve(nlohmann::json(call.window == "mini" && request->take()));
  });
  registry.add("stage_warmed", [](CommandCall& call) {
    const std::string part = call.args.text("part");
    if (call.window != "mini") return call.reply.reject_text("only the mini window warms the stage ahead");
    if (!is_stage_warm_part(part)) return call.reply.reject_text("unknown part of the stage's warming");
    call.shell.emit_to("main", kStageWarmedEvent, nlohmann::json(part).dump());
    call.reply.resolve_null();
  });
}

}  // namespace lumvik
