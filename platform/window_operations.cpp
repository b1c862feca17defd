#include "platform/window_operations.h"

#include <algorithm>
#include <string>

namespace lumvik {
namespace {

const char* json_bool(bool value) { return value ? "true" : "false"; }

}  // namespace

bool run_window_operation(GtkWindow* window, bool minimised, std::string_view operation, const nlohmann::json& args,
                          Responder& responder) {
  if (operation == "plugin:window|set_title") {
    gtk_window_set_title(window, args.value("title", std::string()).c_str());
  } else if (operation == "plugin:window|set_size") {
    gtk_window_resize(window, std::max(1, args.value("width", 1)), std::max(1, args.value("height", 1)));
  } else if (operation == "plugin:window|set_position") {
    gtk_window_move(window, args.value("x", 0), args.value("y", 0));
  } else if (operation == "plugin:window|show") {
    gtk_window_present(window);
  } else if (operation == "plugin:window|set_fullscreen") {
    if (args.value("fullscreen", false)) {
      gtk_window_fullscreen(window);
    } else {
      gtk_window_unfullscreen(window);
    }
  } else if (operation == "plugin:window|is_visible") {
    responder.resolve(json_bool(gtk_widget_get_visible(GTK_WIDGET(window))));
    return true;
  } else if (operation == "plugin:window|is_minimized") {
    responder.resolve(json_bool(minimised));
    return true;
  } else if (operation == "plugin:window|is_focused") {
    responder.resolve(json_bool(gtk_window_is_active(window)));
    return true;
  } else if (operation == "plugin:window|is_fullscreen") {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    responder.resolve(json_bool(gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN)));
    return true;
  } else if (operation == "plugin:window|inner_size") {
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    responder.resolve(nlohmann::json{{"width", width}, {"height", height}}.dump());
    return true;
  } else {
    return false;
  }
  responder.resolve("null");
  return true;
}

}  // namespace lumvik
