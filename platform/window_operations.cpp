/*
 * Maps the operation names a page sends to GTK calls on its window and answers through the
 * responder as JSON text. In run_window_operation, commands leave the chain of comparisons for one
 * shared "null" answer, while queries resolve their own value and return at once. An unknown name
 * returns false with the responder untouched, so the caller can still answer it.
 */
#include "platform/window_operations.h"

#include <algorithm>
#include <string>

namespace lumvik {
namespace {

const char* json_bool(bool value) { return value ? "true" : "false"; }

// The window with its frame (the window manager's decorations), in pixels.
nlohmann::json outer_size(GtkWindow* window) {
  int width = 0, height = 0;
  gtk_window_get_size(window, &width, &height);
  // The GdkWindow is null until the window is realized; the GTK size is then the whole answer.
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window))) {
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdk, &frame);
    // Taking the larger value per axis keeps the result from falling below GTK's own size: 800x600
    // in an 810x640 frame gives 810x640.
    width = std::max(width, frame.width);
    height = std::max(height, frame.height);
  }
  return {{"width", width}, {"height", height}};
}

// The monitor the window is on: its size, position, scale and work area (the screen less
// panels), in pixels; null when the window is not on any.
nlohmann::json current_monitor(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  // An unrealized window has no place on a screen yet, so the primary monitor stands in, and that
  // can be null too.
  GdkMonitor* monitor = gdk ? gdk_display_get_monitor_at_window(display, gdk) : gdk_display_get_primary_monitor(display);
  if (!monitor) return nullptr;
  GdkRectangle geometry, work;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work);
  const char* model = gdk_monitor_get_model(monitor);
  // The model may be null, and a JSON string can't be built from a null pointer.
  return {{"name", model ? model : ""},
          {"position", {{"x", geometry.x}, {"y", geometry.y}}},
          {"size", {{"width", geometry.width}, {"height", geometry.height}}},
          {"scaleFactor", gdk_monitor_get_scale_factor(monitor)},
          {"workArea",
           {{"position", {{"x", work.x}, {"y", work.y}}}, {"size", {{"width", work.width}, {"height", work.height}}}}}};
}

// Moves the window with the pointer while its first button stays down: an undecorated window's
// own drag strip (WebKitGTK pages have no drag regions).
void start_dragging(GtkWindow* window) {
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window)));
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return;
  int x = 0, y = 0;
  // The drag needs root window coordinates, which is what the device position is given in.
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(window, GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
}

}  // namespace

bool run_window_operation(GtkWindow* window, bool minimised, std::string_view operation, const nlohmann::json& args,
                          Responder& responder) {
  if (operation == "plugin:window|set_title") {
    // value() falls back only when the key is absent: it throws when args is not an object or the
    // title is not a string.
    gtk_window_set_title(window, args.value("title", std::string()).c_str());
  } else if (operation == "plugin:window|set_size") {
    // GTK requires sizes above zero, so a missing, zero or negative value becomes 1: a width of -5
    // asks for 1.
    gtk_window_resize(window, std::max(1, args.value("width", 1)), std::max(1, args.value("height", 1)));
  } else if (operation == "plugin:window|set_position") {
    gtk_window_move(window, args.value("x", 0), args.value("y", 0));
  } else if (operation == "plugin:window|start_dragging") {
    start_dragging(window);
  } else if (operation == "plugin:window|show") {
    // Presenting also restores a minimised window and raises it, beyond making it visible.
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
    // The caller keeps track of this state and passes it in; the window is not asked.
    responder.resolve(json_bool(minimised));
    return true;
  } else if (operation == "plugin:window|is_focused") {
    responder.resolve(json_bool(gtk_window_is_active(window)));
    return true;
  } else if (operation == "plugin:window|is_fullscreen") {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    responder.resolve(json_bool(gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN)));
    return true;
  } else if (operation == "plugin:window|scale_factor") {
    responder.resolve(std::to_string(gtk_widget_get_scale_factor(GTK_WIDGET(window))));
    return true;
  } else if (operation == "plugin:window|outer_position") {
    int x = 0, y = 0;
    gtk_window_get_position(window, &x, &y);
    responder.resolve(nlohmann::json{{"x", x}, {"y", y}}.dump());
    return true;
  } else if (operation == "plugin:window|outer_size") {
    responder.resolve(outer_size(window).dump());
    return true;
  } else if (operation == "plugin:window|current_monitor") {
    responder.resolve(current_monitor(window).dump());
    return true;
  } else if (operation == "plugin:window|inner_size") {
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    responder.resolve(nlohmann::json{{"width", width}, {"height", height}}.dump());
    return true;
  } else {
    return false;
  }
  // Reached by the commands alone. The answer means the request was made: the window manager may
  // carry it out later or not at all.
  responder.resolve("null");
  return true;
}

}  // namespace lumvik
