#include "platform/shell_app.h"

#include <gtk/gtk.h>

namespace lumvik {

int run_shell_app(int argc, char** argv) {
  GtkApplication* app = gtk_application_new("app.lumvik", G_APPLICATION_DEFAULT_FLAGS);
  int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}

}  // namespace lumvik
