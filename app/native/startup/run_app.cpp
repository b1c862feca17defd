/*
 * Builds the application context, wraps it in a Program and hands the shell hooks that capture
 * nothing, reaching both through function statics. The setup hook fills in the host first and the
 * handle last, so hooks that can fire earlier check for null. Once the shell's loop returns, a
 * requested restart replaces the process, and otherwise the shell's status ends it.
 */
#include "app/native/startup/run_app.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>

#include "app/native/config/app_config.h"
#include "app/native/config/page_serving.h"
#include "app/native/config/permissions.h"
#include "app/native/startup/program.h"
#include "core/crash/process_end.h"

namespace lumvik {
namespace {

constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;

struct ContextJob {
  std::unique_ptr<AppContext> context;
  bool failed = false;
};

void* build_context(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  try {
    job->context = std::make_unique<AppContext>(build_generated_context(embedded_assets()));
  } catch (const std::exception&) {
    // An exception leaving a thread's start function would terminate the process, so the failure
    // travels back as a flag, read after the join.
    job->failed = true;
  }
  return nullptr;
}

// Built on a thread of its own with an 8 MiB stack while this thread waits.
std::unique_ptr<AppContext> build_context_on_big_stack() {
  // The job sits on this stack while the other thread writes to it; the join below keeps it alive
  // long enough and makes its result visible here.
  ContextJob job;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextStackBytes);
  pthread_t thread;
  int started = pthread_create(&thread, &attributes, build_context, &job);
  pthread_attr_destroy(&attributes);
  if (started != 0) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    std::exit(101);
  }
  pthread_setname_np(thread, "lumvik context");
  pthread_join(thread, nullptr);
  if (job.failed || !job.context) {
    std::fputs("lumvik: the application context panicked during creation\n", stderr);
    std::exit(101);
  }
  return std::move(job.context);
}

}  // namespace

int run_app(ShellRunner run_shell) {
  // Both live until the process ends, never destroyed: the pump, heartbeat and task
  // threads may still use them while the process exits after the loop.
  static const AppContext* const context = build_context_on_big_stack().release();
  static Program& program = *new Program(*context);

  ShellHooks hooks;
  hooks.application_id = context->identifier;
  hooks.version = context->product.version;
  hooks.serve_page = [](std::string_view path) {
    return serve_page(*context->assets, context->security_policy, path);
  };
  hooks.refuse_shell_operation = refuse_shell_operation;
  hooks.setup = [](ShellHost& host) { return setup_app(program, host); };
  hooks.dispatch = [](CommandRequest request) {
    AppHandle* app = program.handle.load();
    // setup_app stores the handle as its last step, so a non-null handle means the dispatcher
    // exists too.
    if (!app) {
      // The answer is JSON text, hence the quotes inside the string.
      request.responder->reject("\"lumvik is still starting\"");
      return;
    }
    program.dispatcher->dispatch(std::move(request));
  };
  hooks.save_path_chosen = [](const std::string& path) {
    if (AppHandle* app = program.handle.load()) grant_save_path(*app->state.save_grants.lock(), path);
  };
  hooks.window_event = [](const WindowEvent& event) {
    if (!program.host) return CloseDecision::allow;
    return handle_window_event(*program.host, program.window_rules, event);
  };
  hooks.second_launch = [] {
    if (program.host) show_main_window(*program.host);
  };
  hooks.exit = [] { handle_exit(program); };
  const int status = run_shell(std::move(hooks));
  // Returns only when no restart was asked for or the new program could not be started.
  restart_if_asked(program);
  // No outside exchange may still run while the process tears its libraries down.
  return end_process(status);
}

}  // namespace lumvik
