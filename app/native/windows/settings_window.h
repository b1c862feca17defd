#pragma once
// The settings window: its page sizes it to its content and then shows it.

#include "app/native/shell/shell_host.h"

namespace lumvik {

WindowSpec settings_window_spec();

}  // namespace lumvik
