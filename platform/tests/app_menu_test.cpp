// The GTK menu bar built from the menu table: its submenus, sections and labels as the
// table has them (less what Linux leaves out), one action per item, and label and flag
// changes through the entries kept for set_menu_state.
#include "platform/app_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumvik {
namespace {

// The "s" format hands out a copy, hence the g_free; an item without a label leaves the pointer
// null and reads as an empty string.
std::string label_of(GMenuModel* model, int index) {
  gchar* label = nullptr;
  g_menu_model_get_item_attribute(model, index, G_MENU_ATTRIBUTE_LABEL, "s", &label);
  std::string text = label ? label : "";
  g_free(label);
  return text;
}

// A submenu as text: its sections' labels, sections joined by " | ".
std::string describe(GMenuModel* submenu) {
  std::string text;
  for (int s = 0; s < g_menu_model_get_n_items(submenu); ++s) {
    // Each top-level item is taken to be a section; the link comes back as a new reference,
    // released once its items are read.
    GMenuModel* section = g_menu_model_get_item_link(submenu, s, G_MENU_LINK_SECTION);
    if (s > 0) text += " | ";
    for (int i = 0; i < g_menu_model_get_n_items(section); ++i) text += (i ? ", " : "") + label_of(section, i);
    g_object_unref(section);
  }
  return text;
}

// Builds the real menu for one test and records in chosen the ids its items call back with. The
// callback captures this, so the object has to stay where it was constructed.
struct BuiltForTest {
  GSimpleActionGroup* actions = g_simple_action_group_new();
  GMenuModel* menubar = nullptr;
  std::vector<std::string> chosen;
  BuiltMenu built;
  BuiltForTest() {
    auto outcome = build_gtk_app_menu(G_ACTION_MAP(actions), [this](std::string id) { chosen.push_back(id); }, &menubar);
    EXPECT_TRUE(outcome);
    // A failed build is reported but leaves built empty, since a fatal assertion cannot return
    // from a constructor.
    if (outcome) built = std::move(*outcome);
  }
  ~BuiltForTest() {
    // Members are destroyed only after this body, so without the reset the facility would outlive
    // the references to the menu bar and the actions.
    built.facility.reset();
    g_object_unref(menubar);
    g_object_unref(actions);
  }
  // The caller owns the returned reference and must unref it.
  GMenuModel* submenu(int index) { return g_menu_model_get_item_link(menubar, index, G_MENU_LINK_SUBMENU); }
};

TEST(AppMenu, matches_the_table_without_services_hide_or_the_hidden_import) {
  BuiltForTest menu;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"lumvik", "About lumvik | Settings\u2026, Check for Updates\u2026 | Quit lumvik"},
      {"File", "Add Fixtures\u2026, Add Object\u2026 | Export Floor Plan as PDF\u2026 | Close Window"},
      {"Edit", "Undo, Redo | Cut, Copy, Paste, Select All"},
      {"View",
       "Front, Wide, Top, Side, Floor Plan | Hide Sidebar, Hide Inspector | Zoom In, Zoom Out, Actual Size | "
       "Recordings, DMX Monitor | Show Mode, Enter Full Screen"},
      {"Window", "Minimize, Zoom"},
      {"Help", "Get Started, Report a Problem\u2026"},
  };
  // Fatal, because the loop below would otherwise index past the end of a shorter menu bar.
  ASSERT_EQ(g_menu_model_get_n_items(menu.menubar), static_cast<int>(expected.size()));
  for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
    EXPECT_EQ(label_of(menu.menubar, i), expected[i].first);
    GMenuModel* submenu = menu.submenu(i);
    EXPECT_EQ(describe(submenu), expected[i].second);
    g_object_unref(submenu);
  }
  // Entries left out of the menu have no handle at all, not a disabled one.
  EXPECT_FALSE(menu.built.entries.contains("app:import-capture"));
  EXPECT_FALSE(menu.built.entries.contains("sys:services"));
  EXPECT_EQ(menu.built.entries.at("menu:help").kind, MenuEntryHandle::Kind::submenu);
  EXPECT_EQ(menu.built.entries.at("sys:quit").kind, MenuEntryHandle::Kind::predefined);
  EXPECT_EQ(menu.built.entries.at("app:report").kind, MenuEntryHandle::Kind::item);
}

TEST(AppMenu, items_call_back_with_their_id_and_change_label_and_flag_in_place) {
  BuiltForTest menu;
  // An action's name is the entry's id with a hyphen for the colon: app:toggle-sidebar is
  // activated as app-toggle-sidebar.
  g_action_group_activate_action(G_ACTION_GROUP(menu.actions), "app-toggle-sidebar", nullptr);
  g_action_group_activate_action(G_ACTION_GROUP(menu.actions), "sys-quit", nullptr);
  EXPECT_EQ(menu.chosen, (std::vector<std::string>{"app:toggle-sidebar", "sys:quit"}));

  const auto& entries = menu.built.entries;
  ASSERT_TRUE(menu.built.facility->set_text(entries.at("app:toggle-sidebar").slot, "Show Sidebar"));
  ASSERT_TRUE(menu.built.facility->set_text(entries.at("menu:view").slot, "Ansicht"));
  ASSERT_TRUE(menu.built.facility->set_enabled(entries.at("app:settings").slot, false));
  // A predefined entry such as Quit refuses a flag change and reports false.
  EXPECT_FALSE(menu.built.facility->set_enabled(entries.at("sys:quit").slot, false));

  // View is at index 3, after lumvik, File and Edit; the menu bar is the one built at the start,
  // so the change happened in place.
  EXPECT_EQ(label_of(menu.menubar, 3), "Ansicht");
  GMenuModel* view = menu.submenu(3);
  // The first 80 characters reach into "Zoom Out", far enough to cover the renamed item and its
  // neighbours.
  EXPECT_EQ(describe(view).substr(0, 80), "Front, Wide, Top, Side, Floor Plan | Show Sidebar, Hide Inspector | Zoom In, Zoo");
  g_object_unref(view);
  EXPECT_FALSE(g_action_group_get_action_enabled(G_ACTION_GROUP(menu.actions), "app-settings"));
  // An item that was not touched stays enabled.
  EXPECT_TRUE(g_action_group_get_action_enabled(G_ACTION_GROUP(menu.actions), "app-report"));
}

}  // namespace
}  // namespace lumvik
