#include "app/native/handlers/register_commands.h"
#include "app/native/menu/menu_events.h"
#include "app/native/menu/native_menu.h"
#include "core/base/utf8_text.h"

namespace lumvik {

void register_menu_commands(CommandRegistry& registry) {
  registry.add("set_menu_state", [](CommandCall& call) {
    if (!call.app || !call.app->menu) return call.reply.reject_text("the application menu is not there");
    auto applied = call.app->menu->apply(call.args.get<MenuState>("state"));
    if (!applied) return call.reply.reject_text(applied.error().message);
    call.reply.resolve_null();
  });
  // Another window (settings) asks the editor to run a menu command: the main window
  // comes forward first, then the command follows it on the same main loop.
  registry.add("editor_command", [](CommandCall& call) {
    const std::string& command = call.args.text("command");
    if (!is_editor_command(command)) return call.reply.reject_text("not an editor command: " + quoted_prefix(command));
    call.shell.show_main_window();
    call.shell.emit_to("main", kEditorCommandEvent, nlohmann::json(command).dump());
    call.reply.resolve_null();
  });
}

}  // namespace lumvik
