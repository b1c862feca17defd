// The menu-bar item on Linux: a tray icon through libayatana-appindicator3, shown by a
// status-notifier host when the desktop has one. Its menu carries "Open lumvik", "Show
// Mini Stage" (what a left click does elsewhere: this indicator has no left click; a
// middle click does the same) and "Quit lumvik". Built without the library, the program
// simply has no menu-bar item.
#include "platform/gtk_shell.h"

#ifdef LUMVIK_HAS_TRAY
#include <libayatana-appindicator/app-indicator.h>

#include "platform/g_callbacks.h"
#include "platform/program_identity.h"
#endif

namespace lumvik {

#ifdef LUMVIK_HAS_TRAY
namespace {

// The icon: the program's own drawing, the window's icon, where the indicator can name it.
// (A black template drawing would vanish on the dark panels most Linux desktops have, which
// draw an item's icon as it is.)
std::string write_tray_icon(const std::string& application_id) {
  std::string folder = std::string(g_get_user_cache_dir()) + "/" + application_id + "/tray";
  write_program_icon(folder, "lumvik-tray");
  return folder;
}

GtkWidget* menu_entry(GtkWidget* menu, const char* label, std::function<void()> on_choice) {
  GtkWidget* item = gtk_menu_item_new_with_label(label);
  connect_signal<void(GtkMenuItem*)>(item, "activate", [on_choice = std::move(on_choice)](GtkMenuItem*) { on_choice(); });
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  return item;
}

}  // namespace

Result<void> GtkShell::create_menu_bar_item(std::function<void(std::string)> on_menu,
                                            std::function<void(bool)> host_changed) {
  const std::string icons = write_tray_icon(hooks_.application_id);
  AppIndicator* indicator =
      app_indicator_new_with_path("lumvik", "lumvik-tray", APP_INDICATOR_CATEGORY_APPLICATION_STATUS, icons.c_str());
  if (!indicator) return fail("cannot create the menu-bar item");
  app_indicator_set_title(indicator, "lumvik");

  GtkWidget* menu = gtk_menu_new();
  auto choose = std::make_shared<std::function<void(std::string)>>(std::move(on_menu));
  menu_entry(menu, "Open lumvik", [choose] { (*choose)("open"); });
  GtkWidget* mini = menu_entry(menu, "Show Mini Stage", [choose] { (*choose)("mini"); });
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
  menu_entry(menu, "Quit lumvik", [choose] { (*choose)("quit"); });
  gtk_widget_show_all(menu);
  app_indicator_set_menu(indicator, GTK_MENU(menu));
  app_indicator_set_secondary_activate_target(indicator, mini);

  connect_signal<void(AppIndicator*, gboolean)>(
      indicator, APP_INDICATOR_SIGNAL_CONNECTION_CHANGED,
      [host_changed = std::move(host_changed)](AppIndicator*, gboolean connected) { host_changed(connected != FALSE); });
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
  // The item lives as long as the program: its reference is never dropped.
  return {};
}
#else
Result<void> GtkShell::create_menu_bar_item(std::function<void(std::string)>, std::function<void(bool)>) {
  return fail("built without the menu-bar item");
}
#endif

}  // namespace lumvik
