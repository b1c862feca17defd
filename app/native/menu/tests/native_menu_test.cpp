// The menu's entries by id: which changes set_menu_state makes, the commands that talk to
// the editor page, and a change made while the main thread is busy in the menu handler.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <thread>

#include "app/native/windows/tests/fake_window_host.h"
#include "app/native/menu/menu_events.h"
#include "app/native/menu/native_menu.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

using MenuKind = MenuEntryHandle::Kind;

// Records each change as "text <slot> <text>" or "enabled <slot> <flag>"; fails at a slot
// when told to.
class FakeFacility final : public MenuFacility {
 public:
  std::vector<std::string> changes;
  int failing_slot = -1;
  Result<void> set_text(int slot, std::string_view text) override {
    if (slot == failing_slot) return fail("the menu refused");
    changes.push_back("text " + std::to_string(slot) + " " + std::string(text));
    return {};
  }
  Result<void> set_enabled(int slot, bool enabled) override {
    if (slot == failing_slot) return fail("the menu refused");
    changes.push_back("enabled " + std::to_string(slot) + (enabled ? " on" : " off"));
    return {};
  }
};

BuiltMenu small_menu(std::shared_ptr<FakeFacility> facility) {
  return {facility,
          {{"menu:file", {MenuKind::submenu, 0}},
           {"app:add-lights", {MenuKind::item, 1}},
           {"sys:quit", {MenuKind::predefined, 2}},
           {"app:settings", {MenuKind::item, 3}}}};
}

// A main loop of our own: jobs run in order on one thread.
class MainLoop {
 public:
  MainLoop() : thread_([this] { run(); }) {}
  ~MainLoop() {
    post({});
    thread_.join();
  }
  void post(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    ready_.notify_all();
  }
  std::size_t waiting() {
    std::lock_guard lock(mutex_);
    return jobs_.size();
  }

 private:
  void run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      if (!job) return;
      job();
    }
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::thread thread_;
};

TEST(MenuState, changes_labels_of_any_entry_and_flags_of_ordinary_items_only) {
  auto facility = std::make_shared<FakeFacility>();
  MainLoop loop;
  NativeMenu menu(small_menu(facility), [&loop](std::function<void()> job) { loop.post(std::move(job)); });
  MenuState state;
  state.labels = {{"sys:quit", "Beenden"}, {"menu:file", "Ablage"}, {"app:import-capture", "x"}, {"nope", "y"}};
  state.enabled = {{"sys:quit", false}, {"menu:file", false}, {"app:import-capture", false}, {"app:settings", false}};
  ASSERT_TRUE(menu.apply(state));
  // Labels first (in the map's order), then flags; unknown ids and flags of a submenu or a
  // predefined item change nothing.
  EXPECT_EQ(facility->changes, (std::vector<std::string>{"text 0 Ablage", "text 2 Beenden", "enabled 3 off"}));
}

TEST(MenuState, stops_at_a_failed_change_and_keeps_the_ones_before) {
  auto facility = std::make_shared<FakeFacility>();
  facility->failing_slot = 2;
  MainLoop loop;
  NativeMenu menu(small_menu(facility), [&loop](std::function<void()> job) { loop.post(std::move(job)); });
  MenuState state;
  state.labels = {{"app:add-lights", "Add"}, {"sys:quit", "Quit"}, {"app:settings", "Settings"}};
  auto applied = menu.apply(state);
  ASSERT_FALSE(applied);
  EXPECT_EQ(applied.error().message, "the menu refused");
  // In the map's order: add-lights and settings come before quit, which fails.
  EXPECT_EQ(facility->changes, (std::vector<std::string>{"text 1 Add", "text 3 Settings"}));
}

TEST(MenuState, a_change_made_while_the_main_thread_sits_in_the_menu_handler_finishes) {
  auto facility = std::make_shared<FakeFacility>();
  MainLoop loop;
  NativeMenu menu(small_menu(facility), [&loop](std::function<void()> job) { loop.post(std::move(job)); });

  // The main thread's menu handler sends its event; this host's send waits until the
  // change is queued behind it, then reads the menu under its lock, as main-thread code may.
  class BusyHost final : public testing::FakeWindowHost {
   public:
    BusyHost(MainLoop& loop, NativeMenu& menu) : loop_(loop), menu_(menu) { windows["main"] = {}; }
    void send(std::string_view label, std::string_view event, const std::string& payload) override {
      while (loop_.waiting() == 0) std::this_thread::yield();
      found = menu_.find("sys:quit").has_value();
      FakeWindowHost::send(label, event, payload);
    }
    bool found = false;

   private:
    MainLoop& loop_;
    NativeMenu& menu_;
  } host(loop, menu);

  loop.post([&host] { handle_menu_event(host, "app:settings"); });
  auto change = std::async(std::launch::async, [&menu] {
    MenuState state;
    state.enabled = {{"app:settings", false}};
    return menu.apply(state).has_value();
  });
  ASSERT_EQ(change.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "set_menu_state hung";
  EXPECT_TRUE(change.get());
  EXPECT_TRUE(host.found);
  EXPECT_EQ(facility->changes, (std::vector<std::string>{"enabled 3 off"}));
}

TEST(MenuEvents, only_app_items_reach_a_shown_main_window) {
  testing::FakeWindowHost host;
  handle_menu_event(host, "app:settings");  // no main window
  host.windows["main"] = {.visible = false};
  handle_menu_event(host, "app:settings");  // hidden: kept in the menu bar
  host.windows["main"].visible = true;
  for (const char* id : {"sys:quit", "menu:file", "app", "app:report"}) handle_menu_event(host, id);
  EXPECT_EQ(host.log, (std::vector<std::string>{R"(send main lumvik://menu "app:report")"}));
}

TEST(MenuCommands, editor_command_brings_the_main_window_forward_only_for_app_commands) {
  testing::TestApp app;
  auto refused = app.call("editor_command", {{"command", "App:x"}}, "settings");
  EXPECT_FALSE(refused.resolved);
  EXPECT_EQ(refused.json, R"("not an editor command: App:x")");
  EXPECT_TRUE(app.shell.events().empty());

  ASSERT_TRUE(app.call("editor_command", {{"command", "app:"}}, "settings").resolved);
  const auto events = app.shell.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "show_main_window");
  EXPECT_EQ(events[1].window, "main");
  EXPECT_EQ(events[1].name, "lumvik://editor-command");
  EXPECT_EQ(events[1].payload, R"("app:")");
}

TEST(MenuCommands, set_menu_state_rejects_wrong_types_before_anything_changes) {
  testing::TestApp app;
  for (const auto& state : {nlohmann::json{{"labels", {{"sys:quit", 1}}}}, nlohmann::json{{"enabled", {{"app:settings", "no"}}}}}) {
    auto answer = app.call("set_menu_state", {{"state", state}});
    EXPECT_FALSE(answer.resolved);
    EXPECT_NE(answer.json.find("invalid args `state` for command `set_menu_state`"), std::string::npos) << answer.json;
  }
}

TEST(SettingsCommand, opens_or_raises_the_one_settings_window) {
  testing::TestApp app;
  ASSERT_TRUE(app.call("open_settings").resolved);
  app.shell.refusal = "no display";
  auto refused = app.call("open_settings");
  EXPECT_FALSE(refused.resolved);
  EXPECT_EQ(refused.json, R"("no display")");
  const auto events = app.shell.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].payload, "settings");
}

}  // namespace
}  // namespace lumvik
