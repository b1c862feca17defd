/*
 * Decides whether a window's page may call a built-in shell operation. The window label becomes a
 * bit, the operation text is split into plug-in and name, and one grant has to match plug-in,
 * window and name together. Whatever finds no such grant, be it an unknown window, a malformed
 * text or an unlisted name, falls through to the same refusal at the end.
 */
#include "app/native/config/permissions.h"

#include <algorithm>
#include <vector>

namespace lumvik {
namespace {

// One bit per window lets a grant cover several at once; kAll is 1 | 2 | 4 = 7. A further window
// needs its own bit, a place in kAll if it shares the common grants, and a case in window_bit.
enum Windows : unsigned { kMain = 1, kMini = 2, kSettings = 4, kAll = kMain | kMini | kSettings };

struct Grant {
  std::string_view plugin;
  std::vector<std::string_view> operations;
  unsigned windows;
};

// The allowed operations by plug-in; nothing else is allowed.
const std::vector<Grant>& grants() {
  // Built on the first call and kept from then on. A plug-in may have several rows when its
  // operations differ by window, as "window" does.
  static const std::vector<Grant> table = {
      {"application",
       {"bundle_type", "identifier", "name", "version", "shell_version", "supports_multiple_windows",
        "register_listener", "remove_listener"},
       kAll},
      {"dialog", {"message", "open", "save"}, kAll},
      {"event", {"emit", "emit_to", "listen", "unlisten"}, kAll},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}, kAll},
      {"menu",
       {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
        "remove", "remove_at", "set_accelerator", "set_as_application_menu", "set_as_help_menu",
        "set_as_window_menu", "set_as_windows_menu", "set_checked", "set_enabled", "set_icon", "set_text",
        "text"},
       kAll},
      {"path",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"},
       kAll},
      {"resources", {"close"}, kAll},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_template_flag",
        "set_menu", "set_show_menu_on_left_click", "set_temporary_folder", "set_title", "set_tooltip", "set_visible"},
       kAll},
      {"web_view", {"get_all_web_views", "toggle_devtools", "position", "size"}, kAll},
      {"window",
       {"activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
        "inner_position", "inner_size", "toggle_maximize", "is_always_on_top", "is_closable",
        "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized",
        "is_minimizable", "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position",
        "outer_size", "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"},
       kAll},
      {"window", {"set_fullscreen"}, kMain},
      {"window", {"set_position", "set_size", "set_title", "show"}, kSettings},
      {"window", {"start_dragging"}, kMain},
      {"window", {"start_dragging"}, kMini},
  };
  return table;
}

unsigned window_bit(std::string_view window) {
  if (window == "main") return kMain;
  if (window == "mini") return kMini;
  if (window == "settings") return kSettings;
  return 0;  // no grant covers an unknown window
}

}  // namespace

std::optional<std::string> refuse_shell_operation(std::string_view operation, std::string_view window) {
  constexpr std::string_view kPrefix = "plugin:";
  unsigned bit = window_bit(window);
  if (operation.starts_with(kPrefix)) {
    std::string_view rest = operation.substr(kPrefix.size());
    // "plugin:window|show" splits into "window" and "show". Only the first bar divides, so a
    // second one stays in the name, which then equals no listed operation.
    auto bar = rest.find('|');
    if (bar != std::string_view::npos && bit != 0) {
      std::string_view plugin = rest.substr(0, bar);
      std::string_view name = rest.substr(bar + 1);
      for (const auto& grant : grants()) {
        // A row that does not fit is skipped rather than refused, since a later row of the same
        // plug-in may still allow the call. For "show" from "settings" (bit 4), the kAll row lacks
        // the name, the kMain row fails as 1 & 4 is 0, and the kSettings row allows it.
        if (grant.plugin != plugin || !(grant.windows & bit)) continue;
        if (std::find(grant.operations.begin(), grant.operations.end(), name) != grant.operations.end()) {
          return std::nullopt;
        }
      }
    }
  }
  return "Command " + std::string(operation) + " not allowed by ACL";
}

}  // namespace lumvik
