#pragma once
// The window operations a page may call on its own window ("plugin:window|set_title",
// "|set_size", "|is_visible", ...), on GTK. Main thread.

#include <gtk/gtk.h>

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "app/native/shell/shell_port.h"

namespace lumvik {

// Runs the operation and answers through the responder (null, or the value asked for);
// false, with nothing answered, when `operation` is no window operation.
bool run_window_operation(GtkWindow* window, bool minimised, std::string_view operation, const nlohmann::json& args,
                          Responder& responder);

}  // namespace lumvik
