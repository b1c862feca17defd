/*
 * Passes a chosen menu id to the editor page as a JSON string, once the window and the id have
 * both passed their checks.
 */
#include "app/native/menu/menu_events.h"

#include <nlohmann/json.hpp>

namespace lumvik {

bool is_editor_command(std::string_view id) { return id.size() >= 4 && id.starts_with("app:"); }

void handle_menu_event(WindowHost& host, std::string_view id) {
  if (!host.exists("main") || !host.is_visible("main").value_or(false)) return;
  if (!is_editor_command(id)) return;
  host.send("main", kMenuEvent, nlohmann::json(std::string(id)).dump());
}

}  // namespace lumvik
