#pragma once
// The table of every native command: its name, its arguments in decoding order with their
// size bounds, and how it runs. tools/commands/commands.json holds the same table for the web side; a test keeps
// the two in agreement.

#include <cstddef>
#include <span>
#include <string_view>

namespace lumvik {

enum class ArgKind {
  Text,            // a string
  OptionalText,    // a string; null or absent mean none
  Bool,            // true or false
  OptionalNumber,  // any number as a 64-bit float; null or absent mean none
  I32,             // a whole number in the signed 32-bit range
  U64,             // a whole number in the unsigned 64-bit range
  Json,            // any JSON value, null included
  Channel,         // the shell's reference text of a byte channel the page opened
  MenuState,
  Usage,
  UsageEvent,
  Looks,           // a list of LookToSend (read by the reader its handlers register)
  Autoloops,       // a list of AutoloopToSend (likewise)
};

enum class Runs {
  Inline,        // in the dispatcher, on the request thread
  Sync,          // the command's own function, on the request thread
  Task,          // a task on the task pool
  TaskBlocking,  // a task whose blocking work runs on the pool's blocking side
};

// The longest text argument a command takes unless its row says more (a path's limit).
inline constexpr std::size_t kDefaultMaxTextBytes = 4096;

struct ArgSpec {
  std::string_view key;
  ArgKind kind;
  // For text and channel kinds: longer values are refused before any work, with `too_long`
  // as the whole message when given, else "too long".
  std::size_t max_bytes = kDefaultMaxTextBytes;
  std::string_view too_long = {};
};

struct CommandSpec {
  std::string_view name;
  std::span<const ArgSpec> args;
  Runs runs;
};

std::span<const CommandSpec> command_table();

// Exact, byte-for-byte match; nullptr for any other name.
const CommandSpec* find_command(std::string_view name);

std::string_view arg_kind_name(ArgKind kind);  // the kind's name in commands.json
std::string_view runs_name(Runs runs);         // "inline", "sync", "task", "task_blocking"

}  // namespace lumvik
