#include "app/native/commands/dispatcher.h"

#include <malloc.h>

#include "app/native/commands/arg_decoder.h"
#include "app/native/commands/command_table.h"
#include "core/base/format_text.h"
#include "core/base/panic.h"
#include "core/base/utf8_text.h"

namespace lumvik {
namespace {

// Decodes, then runs the body; the same steps on the request thread and inside a task.
void run_command(AppHandle* app, ShellPort& shell, const ArgReaders& readers, const CommandSpec& spec,
                 const CommandHandler& body, CommandRequest request) {
  Reply reply(std::move(request.responder), std::string(spec.name));
  auto args = decode_args(spec, request.args, ArgSource{&shell, request.window, &readers});
  if (!args) {
    reply.reject_text(args.error().message);
    return;
  }
  CommandCall call{app, shell, std::move(request.window), std::move(*args), std::move(reply)};
  // A body that throws has panicked: the crash hook hears of it, the request gets its text.
  if (auto panicked = run_catching_panic([&] { body(call); })) call.reply.reject_text(*panicked);
}

// A request of many megabytes leaves the allocator holding what its values took; once it is
// answered and let go that memory goes back to the system rather than staying with us.
constexpr std::size_t kReturnMemoryAfterBytes = 1024 * 1024;

void run_and_let_go(AppHandle* app, ShellPort& shell, const ArgReaders& readers, const CommandSpec& spec,
                    const CommandHandler& body, CommandRequest request) {
  const bool big = request.message_bytes > kReturnMemoryAfterBytes;
  run_command(app, shell, readers, spec, body, std::move(request));
  if (big) ::malloc_trim(0);
}

}  // namespace

Dispatcher::Dispatcher(AppHandle* app, ShellPort& shell, TaskRunner& tasks, CommandRegistry registry)
    : app_(app), shell_(shell), tasks_(tasks), registry_(std::move(registry)) {}

bool Dispatcher::dispatch(CommandRequest request) {
  const CommandSpec* spec = find_command(request.command);
  const CommandHandler* body = spec ? registry_.find(spec->name) : nullptr;
  if (body == nullptr) {
    Reply(std::move(request.responder), request.command)
        .reject_text(format_text("Command {} not found", quoted_prefix(request.command)));
    return false;
  }
  if (spec->runs == Runs::Task || spec->runs == Runs::TaskBlocking) {
    // The registry lives as long as the dispatcher, which lives as long as the program.
    tasks_.spawn([app = app_, &shell = shell_, &readers = registry_.readers(), spec, body,
                  request = std::move(request)]() mutable {
      run_and_let_go(app, shell, readers, *spec, *body, std::move(request));
    });
    return true;
  }
  run_and_let_go(app_, shell_, registry_.readers(), *spec, *body, std::move(request));
  return true;
}

}  // namespace lumvik
