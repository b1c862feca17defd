#pragma once
// The native dialogs the pages may open: "plugin:dialog|open", "|save" and "|message".

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "app/native/shell/shell_port.h"

namespace lumvik {

// Main thread. Shows the dialog over `parent` without blocking and answers through the
// responder: the chosen path (a list when `multiple`), or null when cancelled. False when
// `operation` is not a dialog. A path the save dialog answers goes to `save_chosen` first.
bool run_dialog(GtkWindow* parent, std::string_view operation, const nlohmann::json& args,
                std::shared_ptr<Responder> responder, std::function<void(const std::string&)> save_chosen);

}  // namespace lumvik
