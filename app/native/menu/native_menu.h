#pragma once
// NativeMenu: the built application menu's entries by id, so that the editor page can
// change their labels and enabled flags later (set_menu_state). The map is filled once
// and never changes; the changes themselves run on the main thread through the shell's
// MenuFacility.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/native/commands/named_args.h"
#include "core/base/error.h"

namespace lumvik {

// What a built entry is, and the slot through which the facility changes it.
struct MenuEntryHandle {
  enum class Kind { item, submenu, predefined };
  Kind kind;
  int slot;
};

// The menu as the shell built it. Main thread only.
class MenuFacility {
 public:
  virtual ~MenuFacility() = default;
  virtual Result<void> set_text(int slot, std::string_view text) = 0;
  virtual Result<void> set_enabled(int slot, bool enabled) = 0;
};

struct BuiltMenu {
  std::shared_ptr<MenuFacility> facility;
  std::map<std::string, MenuEntryHandle, std::less<>> entries;
};

class NativeMenu {
 public:
  // run_on_main runs a job on the main loop, soon and in order, from any thread.
  NativeMenu(BuiltMenu built, std::function<void(std::function<void()>)> run_on_main,
             std::chrono::milliseconds wait = std::chrono::seconds(5));

  // set_menu_state: the ids are looked up under the lock, which is released before the
  // main loop applies the changes, so the wait never holds it. Unknown ids, and enabled
  // flags of submenus and predefined items, are skipped. The first failed change stops
  // the batch with its error; the changes before it stay.
  Result<void> apply(const MenuState& state);

  // The entry of one id, if it was built.
  std::optional<MenuEntryHandle> find(std::string_view id);

 private:
  std::mutex mutex_;  // guards entries_ (never held while waiting on the main loop)
  std::map<std::string, MenuEntryHandle, std::less<>> entries_;
  std::shared_ptr<MenuFacility> facility_;
  std::function<void(std::function<void()>)> run_on_main_;
  std::chrono::milliseconds wait_;
};

}  // namespace lumvik
