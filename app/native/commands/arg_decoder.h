#pragma once
// Decodes a request's arguments by the command's table row, in the row's order; the first
// failing argument refuses the whole request with
// "invalid args `{key}` for command `{command}`: {reason}". A text longer than its row's bound
// is refused before it is read: with the row's own message, else with the reason "too long".

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "app/native/commands/command_args.h"
#include "app/native/commands/command_table.h"
#include "core/base/error.h"

namespace lumvik {

class ShellPort;

// Reads an argument of a kind whose value type lives with its command bodies (the
// SoundSwitch send requests), so that a bad value is still refused before the body runs.
using ArgReader = std::function<Result<std::any>(const nlohmann::json& value)>;
using ArgReaders = std::map<ArgKind, ArgReader>;

struct ArgSource {
  ShellPort* shell = nullptr;  // resolves byte channels; may be null where no command takes one
  std::string_view window;     // the calling window's label
  const ArgReaders* readers = nullptr;  // the registered readers; may be null where no command needs one
};

Result<CommandArgs> decode_args(const CommandSpec& command, const nlohmann::json& payload, const ArgSource& source);

}  // namespace lumvik
