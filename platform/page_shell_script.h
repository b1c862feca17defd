#pragma once
// The page-side shell interface, injected at document start into every page the shell
// shows. Its contract is written down in app/native/shell/page_interface.h.

#include <string>
#include <string_view>

namespace lumvik {

// The script for the page of one window (its label and the GL renderer that draws the pages,
// empty when unknown, are baked in).
std::string page_shell_script(std::string_view window_label, std::string_view renderer = {});

}  // namespace lumvik
