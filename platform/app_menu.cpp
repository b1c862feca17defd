/*
 * Builds a GTK menu bar from the application's menu table and lets labels and enabled flags be
 * changed afterwards. build_gtk_app_menu makes a submenu per table and a section per run of
 * entries, adds an action for each entry shown, and records a Slot in the facility. The slot's
 * index goes into the handle in BuiltMenu, and set_text and set_enabled find the entry again by
 * that index.
 */
#include "platform/app_menu.h"

#include <vector>

#include "app/native/menu/menu_table.h"
#include "platform/g_callbacks.h"

namespace lumvik {
namespace {

// One built entry: where it sits, and what it is made of, so that a new label can be
// put in by replacing the item at its place (GMenu items cannot change).
struct Slot {
  // The pointers in a slot are borrowed. The menu bar keeps submenus and their sections alive, and
  // the action map keeps the action.
  GMenu* parent;     // the section (items) or the menu bar (submenus)
  int position;
  std::string label;
  std::string action;      // "app.<name>"; empty for a submenu
  GMenu* submenu;          // for a submenu
  GSimpleAction* simple;   // for an item: its enabled flag
};

class GtkMenuFacility final : public MenuFacility {
 public:
  // Takes a reference of its own, so the menu models that the slots point into live at least as
  // long as the facility.
  explicit GtkMenuFacility(GMenu* menubar) : menubar_(G_MENU(g_object_ref(menubar))) {}
  ~GtkMenuFacility() override { g_object_unref(menubar_); }

  int add(Slot slot) {
    // Entries are only ever appended, so an index handed out stays valid.
    slots_.push_back(std::move(slot));
    return static_cast<int>(slots_.size()) - 1;
  }

  Result<void> set_text(int index, std::string_view text) override {
    if (index < 0 || index >= static_cast<int>(slots_.size())) return fail("no such menu entry");
    Slot& slot = slots_[index];
    if (slot.label == text) return {};
    slot.label = std::string(text);
    // Made before the old item is removed: the new item holds a reference to the submenu, which
    // the removal could otherwise free. Putting it back at the same position keeps the positions
    // in all other slots right.
    GMenuItem* item = slot.submenu ? g_menu_item_new_submenu(slot.label.c_str(), G_MENU_MODEL(slot.submenu))
                                   : g_menu_item_new(slot.label.c_str(), slot.action.c_str());
    g_menu_remove(slot.parent, slot.position);
    g_menu_insert_item(slot.parent, slot.position, item);
    g_object_unref(item);
    return {};
  }

  Result<void> set_enabled(int index, bool enabled) override {
    // Submenus and predefined entries have no action in their slot, so they fail here too.
    if (index < 0 || index >= static_cast<int>(slots_.size()) || !slots_[index].simple) return fail("no such menu item");
    g_simple_action_set_enabled(slots_[index].simple, enabled);
    return {};
  }

 private:
  GMenu* menubar_;
  std::vector<Slot> slots_;
};

}  // namespace

std::string menu_action_name(std::string_view id) {
  std::string name(id);
  for (char& c : name) {
    // A colon is not allowed in a GAction name: "file:open" becomes "file-open".
    if (c == ':') c = '-';
  }
  return name;
}

Result<BuiltMenu> build_gtk_app_menu(GActionMap* actions, std::function<void(std::string)> on_choice,
                                     GMenuModel** menubar_out) {
  // The reference made here passes to the caller through menubar_out; only the error path releases
  // it.
  GMenu* menubar = g_menu_new();
  auto facility = std::make_shared<GtkMenuFacility>(menubar);
  BuiltMenu built;
  built.facility = facility;
  auto choose = std::make_shared<std::function<void(std::string)>>(std::move(on_choice));

  for (const MenuTableSubmenu& table : app_menu_table()) {
    GMenu* submenu = g_menu_new();
    GMenu* section = g_menu_new();
    auto close_section = [&] {
      // An empty section is not added, so a separator at either end or two in a row leave no gap.
      // The submenu takes its own reference, so the local one is released in both cases.
      if (g_menu_model_get_n_items(G_MENU_MODEL(section)) > 0) g_menu_append_section(submenu, nullptr, G_MENU_MODEL(section));
      g_object_unref(section);
      section = g_menu_new();
    };
    for (const MenuTableEntry& entry : table.entries) {
      if (entry.kind == MenuEntryKind::separator) {
        close_section();
        continue;
      }
      if (entry.kind == MenuEntryKind::hidden || left_out_on_linux(entry.id)) continue;
      const std::string name = menu_action_name(entry.id);
      // Adding a second action of the same name would silently replace the first. The check
      // compares converted names, so "a:b" and "a-b" clash, as does an action that was in the map
      // before.
      if (g_action_map_lookup_action(actions, name.c_str())) {
        g_object_unref(section);
        g_object_unref(submenu);
        g_object_unref(menubar);
        return fail("the menu item " + std::string(entry.id) + " is there twice");
      }
      GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
      connect_signal<void(GSimpleAction*, GVariant*)>(
          action, "activate", [choose, id = std::string(entry.id)](GSimpleAction*, GVariant*) { (*choose)(id); });
      g_action_map_add_action(actions, G_ACTION(action));
      const std::string detailed = "app." + name;
      // Read before the append, so it is the index the new item is about to get.
      const int position = g_menu_model_get_n_items(G_MENU_MODEL(section));
      g_menu_append(section, std::string(entry.label).c_str(), detailed.c_str());
      const bool ordinary = entry.kind == MenuEntryKind::item;
      const int slot = facility->add({section, position, std::string(entry.label), detailed, nullptr,
                                      ordinary ? action : nullptr});
      built.entries.emplace(std::string(entry.id),
                            MenuEntryHandle{ordinary ? MenuEntryHandle::Kind::item : MenuEntryHandle::Kind::predefined, slot});
      g_object_unref(action);  // the action map keeps it
    }
    close_section();
    // close_section always leaves a fresh, empty section, and the last one is released here.
    g_object_unref(section);
    const int position = g_menu_model_get_n_items(G_MENU_MODEL(menubar));
    g_menu_append_submenu(menubar, std::string(table.label).c_str(), G_MENU_MODEL(submenu));
    const int slot = facility->add({menubar, position, std::string(table.label), "", submenu, nullptr});
    built.entries.emplace(std::string(table.id), MenuEntryHandle{MenuEntryHandle::Kind::submenu, slot});
    g_object_unref(submenu);  // the menu bar keeps it
  }
  *menubar_out = G_MENU_MODEL(menubar);
  return built;
}

}  // namespace lumvik
