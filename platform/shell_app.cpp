#include "platform/shell_app.h"

#include <csignal>

#include <glib-unix.h>

#include "platform/g_callbacks.h"
#include "platform/gtk_shell.h"
#include "platform/program_identity.h"

namespace lumvik {
namespace {

// A terminating signal (log-out, `kill`, Ctrl+C in a terminal) quits like the Quit
// command, so the exit hook still finishes a running recording.
gboolean on_terminate(gpointer app) {
  g_application_quit(G_APPLICATION(app));
  return G_SOURCE_CONTINUE;
}

}  // namespace

int run_shell_app(ShellHooks hooks) {
  // The window class the desktop entry names, whatever path started the program.
  set_program_name();
  // Unique: a second launch activates the running instance over D-Bus and ends.
  GtkApplication* app = gtk_application_new(hooks.application_id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  // The shell lives until the process ends: worker threads (requests, tasks, the pump)
  // may still hold its channels and replies while the process exits.
  auto* shell = new GtkShell(std::move(hooks), app);
  connect_signal<void(GApplication*)>(app, "startup", [](GApplication*) { set_window_class_and_icon(); });
  connect_signal<void(GApplication*)>(app, "activate", [shell](GApplication*) { shell->activate(); });
  connect_signal<void(GApplication*)>(app, "shutdown", [shell](GApplication*) { shell->shutdown(); });
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal_number, on_terminate, app);
  // The program takes no command-line options (WebDriver passes some: ignore them).
  int status = g_application_run(G_APPLICATION(app), 0, nullptr);
  return status == 0 ? shell->exit_status() : status;
}

}  // namespace lumvik
