#pragma once
// The program's folders on Linux: the application data folder under $XDG_DATA_HOME
// (default ~/.local/share), recordings in the user's Documents folder.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/native/state/app_state.h"
#include "core/base/error.h"

namespace lumvik {

// Environment lookups, replaceable in tests.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> process_env(const char* name);

// Fails only when neither $XDG_DATA_HOME nor a home folder is known.
Result<AppPaths> resolve_app_paths(const std::string& identifier, const std::string& product_name,
                                   const EnvLookup& env = process_env);

}  // namespace lumvik
