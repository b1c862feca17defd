#pragma once
// The command bodies by name. Each group of commands registers its bodies from its own file:
//
//   // app/native/handlers/shows_commands.cpp
//   void register_show_commands(CommandRegistry& registry) {
//     registry.add("load_show", [](CommandCall& call) {
//       const std::string& id = call.args.text("id");       // already decoded and checked
//       auto show = load_show(call.state(), id);
//       if (!show) return call.reply.reject_text(show.error().message);
//       call.reply.resolve(*show);
//     });
//   }
//
// then adds one line calling it to register_all_commands (handlers/register_commands.cpp). The
// dispatcher decodes the arguments of the command's table row before the body runs, on the
// request thread or in a task as the table says; the body answers through call.reply exactly
// once (respond_with_status for the Status replies). A command of the table without a
// registered body answers "Command {} not found". An argument kind whose type belongs to
// the handlers is read by the reader they register for it (add_reader).

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/native/commands/arg_decoder.h"
#include "app/native/commands/command_args.h"
#include "app/native/commands/reply.h"
#include "app/native/state/app_handle.h"

namespace lumvik {

// One accepted request, handed to its body.
struct CommandCall {
  AppHandle* app;  // the managed states; null only in tests of bodies that take none
  ShellPort& shell;
  std::string window;  // the calling window's label
  CommandArgs args;
  Reply reply;

  AppState& state() const { return app->state; }
  UpdateState& update() const { return app->update; }
  GdtfShareConfig& gdtf_share() const { return app->gdtf_share; }
};

using CommandHandler = std::function<void(CommandCall&)>;

class CommandRegistry {
 public:
  // A name outside the command table, or a second body for one name, is a programming error
  // and stops the program at start-up.
  void add(std::string_view name, CommandHandler handler);
  const CommandHandler* find(std::string_view name) const;

  // A second reader for one kind is a programming error too.
  void add_reader(ArgKind kind, ArgReader reader);
  const ArgReaders& readers() const { return readers_; }

 private:
  std::map<std::string, CommandHandler, std::less<>> handlers_;
  ArgReaders readers_;
};

}  // namespace lumvik
