/*
 * Fills and searches the maps of command bodies and argument readers; a wrong registration prints
 * a line and aborts, while a failed lookup returns null.
 */
#include "app/native/commands/command_registry.h"

#include <cstdio>
#include <cstdlib>

#include "app/native/commands/command_table.h"

namespace lumvik {

void CommandRegistry::add(std::string_view name, CommandHandler handler) {
  if (find_command(name) == nullptr || handlers_.contains(name)) {
    std::fprintf(stderr, "lumvik: command body for %.*s is not in the table or registered twice\n",
                 static_cast<int>(name.size()), name.data());
    std::abort();
  }
  handlers_.emplace(std::string(name), std::move(handler));
}

void CommandRegistry::add_reader(ArgKind kind, ArgReader reader) {
  if (!readers_.emplace(kind, std::move(reader)).second) {
    const auto name = arg_kind_name(kind);
    std::fprintf(stderr, "lumvik: a second reader for the %.*s kind\n", static_cast<int>(name.size()), name.data());
    std::abort();
  }
}

const CommandHandler* CommandRegistry::find(std::string_view name) const {
  // The map's std::less<> compares a string_view with the stored strings directly, so no temporary
  // std::string is built for a lookup.
  const auto found = handlers_.find(name);
  return found == handlers_.end() ? nullptr : &found->second;
}

}  // namespace lumvik
