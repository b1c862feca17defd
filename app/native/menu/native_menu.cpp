/*
 * Turns a requested menu state into a list of slot changes, then runs the list as one job on the
 * main thread while the caller waits for its result.
 */
#include "app/native/menu/native_menu.h"

#include <future>
#include <vector>

namespace lumvik {
namespace {

// A new label, or (when is_label is false) a new enabled flag.
struct Change {
  int slot;
  bool is_label;
  std::string label;
  bool enabled;
};

}  // namespace

NativeMenu::NativeMenu(BuiltMenu built, std::function<void(std::function<void()>)> run_on_main,
                       std::chrono::milliseconds wait)
    : entries_(std::move(built.entries)),
      facility_(std::move(built.facility)),
      run_on_main_(std::move(run_on_main)),
      wait_(wait) {}

std::optional<MenuEntryHandle> NativeMenu::find(std::string_view id) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  if (it == entries_.end()) return std::nullopt;
  // The handle is copied out, so it stays usable after the lock is released.
  return it->second;
}

Result<void> NativeMenu::apply(const MenuState& state) {
  std::vector<Change> batch;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [id, label] : state.labels) {
      if (auto it = entries_.find(id); it != entries_.end()) batch.push_back({it->second.slot, true, label, false});
    }
    for (const auto& [id, enabled] : state.enabled) {
      auto it = entries_.find(id);
      if (it != entries_.end() && it->second.kind == MenuEntryHandle::Kind::item) {
        batch.push_back({it->second.slot, false, {}, enabled});
      }
    }
  }
  if (batch.empty()) return {};

  // Shared with the job, which may outlive this call: after a timeout it still has a promise to
  // set.
  auto outcome = std::make_shared<std::promise<Result<void>>>();
  auto answered = outcome->get_future();
  // Captures the facility and the batch, not this, so a late job doesn't touch the NativeMenu.
  run_on_main_([facility = facility_, batch = std::move(batch), outcome] {
    for (const Change& change : batch) {
      auto done = change.is_label ? facility->set_text(change.slot, change.label)
                                  : facility->set_enabled(change.slot, change.enabled);
      if (!done) {
        outcome->set_value(std::unexpected(done.error()));
        return;
      }
    }
    outcome->set_value({});
  });
  // A timeout cancels nothing, and the changes may still be made later. Called on the main thread,
  // this wait would block the very job it waits for.
  if (answered.wait_for(wait_) != std::future_status::ready) return fail("the menu did not answer");
  return answered.get();
}

}  // namespace lumvik
