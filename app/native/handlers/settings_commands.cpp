#include "app/native/handlers/register_commands.h"
#include "app/native/windows/settings_window.h"

namespace lumvik {

void register_settings_commands(CommandRegistry& registry) {
  // One settings window: a second call brings the open one forward.
  registry.add("open_settings", [](CommandCall& call) {
    auto opened = call.shell.open_or_raise(settings_window_spec());
    if (!opened) return call.reply.reject_text(opened.error().message);
    call.reply.resolve_null();
  });
}

}  // namespace lumvik
