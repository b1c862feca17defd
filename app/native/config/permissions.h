#pragma once
// Which built-in shell operations ("plugin:<plugin>|<operation>") a window's page may
// call. Fixed at build time. The program's own commands are not in it: every window may
// call every command.

#include <optional>
#include <string>
#include <string_view>

namespace lumvik {

// Nothing when `window` may call `operation`, else "Command {} not allowed by ACL".
std::optional<std::string> refuse_shell_operation(std::string_view operation, std::string_view window);

}  // namespace lumvik
