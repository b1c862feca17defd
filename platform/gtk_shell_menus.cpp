// The GTK shell's menus and the window questions of the menu-bar item: the application
// menu and its system items, the pages' pop-up menus, timers, focus, placement.
#include <nlohmann/json.hpp>

#include "app/native/menu/menu_events.h"
#include "platform/app_menu.h"
#include "platform/g_callbacks.h"
#include "platform/gtk_shell.h"

namespace lumvik {
namespace {

// Null means the id is not an editing item, and run_system_item then goes on to try the window
// items.
const char* editing_command(std::string_view id) {
  if (id == "sys:undo") return WEBKIT_EDITING_COMMAND_UNDO;
  if (id == "sys:redo") return WEBKIT_EDITING_COMMAND_REDO;
  if (id == "sys:cut") return WEBKIT_EDITING_COMMAND_CUT;
  if (id == "sys:copy") return WEBKIT_EDITING_COMMAND_COPY;
  if (id == "sys:paste") return WEBKIT_EDITING_COMMAND_PASTE;
  if (id == "sys:select-all") return WEBKIT_EDITING_COMMAND_SELECT_ALL;
  return nullptr;
}

// A window that is not realized has no GdkWindow yet, so each flag reads as unset instead of the
// state being asked of null.
bool window_state_has(GtkWindow* window, GdkWindowState flag) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk && (gdk_window_get_state(gdk) & flag);
}

}  // namespace

void GtkShell::post_to_main_after(std::chrono::milliseconds delay, std::function<void()> fn) {
  using Box = std::function<void()>;
  // The function moves to the heap because the timer outlives this call; GLib's destroy notify
  // deletes it when the source goes, whether or not it ran. A negative delay is raised to zero,
  // since -5 cast to an unsigned guint would become a wait of weeks.
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(std::max<std::int64_t>(0, delay.count())),
      [](gpointer data) -> gboolean {
        (*static_cast<Box*>(data))();
        // Removing the source makes the timer fire once and triggers the delete below.
        return G_SOURCE_REMOVE;
      },
      new Box(std::move(fn)), [](gpointer data) { delete static_cast<Box*>(data); });
}

Result<BuiltMenu> GtkShell::install_app_menu(std::function<void(std::string)> on_choice) {
  GMenuModel* menubar = nullptr;
  auto built = build_gtk_app_menu(
      G_ACTION_MAP(app_),
      [this, on_choice = std::move(on_choice)](std::string id) {
        // Editor commands go to the caller's handler. The remaining ids are handled natively by
        // run_system_item, which ignores those it does not know.
        if (is_editor_command(id)) {
          on_choice(std::move(id));
        } else {
          run_system_item(id);
        }
      },
      &menubar);
  if (!built) return built;
  // The application takes its own reference to the model, so the one held here is dropped right
  // after.
  gtk_application_set_menubar(app_, menubar);
  g_object_unref(menubar);
  // A window realized before the menu bar existed (the main window opens first) takes it
  // in only when the shell-shows-menubar setting is announced again.
  g_object_notify(G_OBJECT(gtk_settings_get_default()), "gtk-shell-shows-menubar");
  return built;
}

// Falls back to the main window when no listed window is the active one, for example when the
// application has none. The result can still be null, so callers must check it.
WebWindow* GtkShell::active_window() {
  GtkWindow* active = gtk_application_get_active_window(app_);
  for (auto& [label, window] : windows_) {
    if (window->window == active) return window.get();
  }
  return find("main");
}

void GtkShell::run_system_item(std::string_view id) {
  // Quit and about come before the window lookup, so they work with no window open.
  if (id == "sys:quit") return quit(0);
  if (id == "sys:about") {
    WebWindow* main = find("main");
    // Without a main window the dialog is shown with no parent.
    gtk_show_about_dialog(main ? main->window : nullptr, "program-name", "lumvik", "version", hooks_.version.c_str(),
                          nullptr);
    return;
  }
  WebWindow* window = active_window();
  if (!window) return;
  // Editing commands act on the page inside the window, the later branches on the window itself.
  if (const char* command = editing_command(id)) {
    webkit_web_view_execute_editing_command(window->view, command);
  } else if (id == "sys:close-window") {
    // As the window's own close button: through the close rules.
    if (on_delete(*window) == FALSE) gtk_widget_destroy(GTK_WIDGET(window->window));
  } else if (id == "sys:fullscreen") {
    // The state is read from GDK at each choice, so the toggle stays right when the window manager
    // changed it in between.
    if (window_state_has(window->window, GDK_WINDOW_STATE_FULLSCREEN)) {
      gtk_window_unfullscreen(window->window);
    } else {
      gtk_window_fullscreen(window->window);
    }
  } else if (id == "sys:minimize") {
    gtk_window_iconify(window->window);
  } else if (id == "sys:zoom") {
    if (gtk_window_is_maximized(window->window)) {
      gtk_window_unmaximize(window->window);
    } else {
      gtk_window_maximize(window->window);
    }
  }
}

// One pop-up at a time per program: a new one closes the one before, whose request then
// answers null. The answer comes after the menu closed: GTK deactivates a menu before it
// activates the chosen item, so the pick is read on the next turn of the loop.
void GtkShell::popup_menu(WebWindow& window, const nlohmann::json& args, std::shared_ptr<Responder> responder) {
  // Only a missing or non-array list rejects the request; a bad entry inside the list is skipped
  // further down.
  const auto items = args.find("items");
  if (items == args.end() || !items->is_array()) {
    responder->reject(R"("invalid menu items")");
    return;
  }
  if (popup_) {
    // Both members are cleared before the old menu closes. Closing it fires its deactivate
    // handler, whose posted step then finds that popup_ is no longer its menu and leaves the
    // destroyed widget and the answered request alone.
    GtkWidget* old = std::exchange(popup_, nullptr);
    auto answered = std::exchange(popup_responder_, nullptr);
    gtk_menu_popdown(GTK_MENU(old));
    gtk_widget_destroy(old);
    if (answered) answered->resolve("null");
  }
  GtkWidget* menu = gtk_menu_new();
  // Shared by the item handlers and the closing step, which both outlive this call. It stays empty
  // when the menu is dismissed without a pick.
  auto picked = std::make_shared<std::string>();
  for (const auto& item : *items) {
    if (item.is_string() && item.get<std::string>() == "separator") {
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
      continue;
    }
    // An entry needs a string id and a string label; without them there is nothing to show or to
    // answer with.
    if (!item.is_object() || !item.contains("id") || !item["id"].is_string() || !item.contains("label") ||
        !item["label"].is_string()) {
      continue;
    }
    GtkWidget* entry = gtk_menu_item_new_with_label(item["label"].get<std::string>().c_str());
    const auto enabled = item.find("enabled");
    // Only an explicit false greys the item out. A missing or non-boolean "enabled" leaves it
    // selectable.
    gtk_widget_set_sensitive(entry, enabled == item.end() || !enabled->is_boolean() || enabled->get<bool>());
    connect_signal<void(GtkMenuItem*)>(entry, "activate", [picked, id = item["id"].get<std::string>()](GtkMenuItem*) {
      *picked = id;
    });
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
  }
  gtk_widget_show_all(menu);
  gtk_menu_attach_to_widget(GTK_MENU(menu), GTK_WIDGET(window.view), nullptr);
  popup_ = menu;
  popup_responder_ = responder;
  connect_signal<void(GtkMenuShell*)>(menu, "deactivate", [this, menu, picked](GtkMenuShell*) {
    post_to_main([this, menu, picked] {
      // A newer pop-up or the failure path below has taken over, and this menu is already
      // destroyed and its request answered.
      if (popup_ != menu) return;
      popup_ = nullptr;
      auto answered = std::exchange(popup_responder_, nullptr);
      gtk_widget_destroy(menu);
      // The reply must be JSON text, so a pick of copy is sent as "copy" with its quotes, and an
      // empty pick as a bare null.
      if (answered) answered->resolve(picked->empty() ? "null" : nlohmann::json(*picked).dump());
    });
  });

  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window.view));
  // The view has no GdkWindow until it is realized, and the menu has nothing to be placed against.
  // The members are reset so that the next request does not try to close this destroyed menu.
  if (!surface) {
    responder->reject(R"("the window is not shown")");
    popup_ = nullptr;
    popup_responder_ = nullptr;
    gtk_widget_destroy(menu);
    return;
  }
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(surface)));
  // Without a pointer device the menu opens at the top left corner of the view, as x and y stay 0.
  int x = 0, y = 0;
  if (pointer) gdk_window_get_device_position(surface, pointer, &x, &y, nullptr);
  // A one-pixel rectangle stands for the pointer, in the view's coordinates. With both anchors
  // north-west, the menu's top left corner lands on it.
  GdkRectangle at{x, y, 1, 1};
  gtk_menu_popup_at_rect(GTK_MENU(menu), surface, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
}

std::optional<bool> GtkShell::has_focus(std::string_view label) {
  WebWindow* window = find(label);
  // An unknown label gives nullopt, which callers can tell apart from a window that exists without
  // focus.
  if (!window) return std::nullopt;
  return gtk_window_is_active(window->window) != FALSE;
}

std::optional<ScreenRect> GtkShell::outer_rect(std::string_view label) {
  WebWindow* window = find(label);
  if (!window) return std::nullopt;
  ScreenRect rect;
  gtk_window_get_position(window->window, &rect.x, &rect.y);
  gtk_window_get_size(window->window, &rect.width, &rect.height);
  return rect;
}

// An unknown label is ignored, as there is no result to report it with.
void GtkShell::move(std::string_view label, int x, int y) {
  if (WebWindow* window = find(label)) gtk_window_move(window->window, x, y);
}

std::optional<ScreenRect> GtkShell::work_area() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // A display may name no primary monitor, and the first one then stands in. Only a display
  // without monitors gives nullopt.
  if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return std::nullopt;
  GdkRectangle area;
  // The work area leaves out space the desktop reserves, such as panels. Its x and y need not be
  // 0, so placement must add them.
  gdk_monitor_get_workarea(monitor, &area);
  return ScreenRect{area.x, area.y, area.width, area.height};
}

}  // namespace lumvik
