// The menu-bar item's clicks and the mini window's focus loss, on a fake clock and fake
// windows: when a click shows, hides or only focuses the mini stage, and when focus loss hides it.
#include "app/native/menubar/menu_bar_item.h"

#include <gtest/gtest.h>

#include "app/native/windows/tests/fake_window_host.h"

namespace lumvik {
namespace {

using namespace std::chrono_literals;

// Windows with focus, placement and a work area; timers that run when the clock passes them.
class TrayWindows final : public testing::FakeWindowHost {
 public:
  std::map<std::string, bool, std::less<>> focused;
  std::map<std::string, ScreenRect, std::less<>> rects;
  std::optional<ScreenRect> area = ScreenRect{0, 27, 1920, 1053};

  // A label without an entry reads as unfocused, not as unknown.
  std::optional<bool> has_focus(std::string_view label) override {
    auto it = focused.find(label);
    return it == focused.end() ? false : it->second;
  }
  // Focusing one window does not clear the others; a test takes focus away by setting the map
  // entry itself.
  void focus(std::string_view label) override {
    FakeWindowHost::focus(label);
    focused[std::string(label)] = true;
  }
  std::optional<ScreenRect> outer_rect(std::string_view label) override {
    auto it = rects.find(label);
    if (it == rects.end()) return std::nullopt;
    return it->second;
  }
  void move(std::string_view label, int x, int y) override {
    // Moves go into the same log as the base class's calls, so tests can check the order of
    // placing, showing and focusing.
    log.push_back("move " + std::string(label) + " " + std::to_string(x) + "," + std::to_string(y));
    rects[std::string(label)].x = x;
    rects[std::string(label)].y = y;
  }
  std::optional<ScreenRect> work_area() override { return area; }
};

struct Tray {
  TrayWindows windows;
  MenuBarState state;
  std::atomic<bool> pinned{false};
  TrayClock::time_point clock{};  // the fake clock
  std::vector<std::pair<TrayClock::time_point, std::function<void()>>> timers;
  // Counts calls to create_mini, which lets a test tell a reused window from a new one.
  int created = 0;
  int quits = 0;
  MenuBarContext context{windows,
                         state,
                         pinned,
                         [this] { return clock; },
                         [this](std::chrono::milliseconds delay, std::function<void()> job) {
                           // The due time is fixed against the fake clock at scheduling; the job
                           // runs once pass() reaches it.
                           timers.emplace_back(clock + delay, std::move(job));
                         },
                         [this] {
                           ++created;
                           windows.windows["mini"] = {.visible = false};
                           // The 480 by 360 size set here is what the expected positions in the
                           // tests are worked out from.
                           windows.rects["mini"] = {0, 0, 480, 360};
                           return true;
                         },
                         [this] { ++quits; }};

  // The main window exists but is hidden, and the mini window is missing, so a first click has to
  // create it.
  Tray() { windows.windows["main"] = {.visible = false}; }

  // Moves the clock on, running the timers that fall due on the way.
  void pass(std::chrono::milliseconds span) {
    const auto until = clock + span;
    for (;;) {
      // Picks the first due timer in insertion order, not the earliest one. The search restarts
      // after each job, so a timer added by a job also runs if it falls within the span.
      auto due = std::find_if(timers.begin(), timers.end(), [&](auto& timer) { return timer.first <= until; });
      if (due == timers.end()) break;
      // The max keeps the clock from going back when a timer with an earlier due time is found
      // later.
      clock = std::max(clock, due->first);
      // The job is moved out and its entry erased before the call, because a job may add timers
      // and so invalidate the iterator.
      auto job = std::move(due->second);
      timers.erase(due);
      job();
    }
    clock = until;
  }
  // The default icon sits at the top edge, so there is no room above it and the window opens at y
  // 0.
  void click(std::optional<ScreenRect> icon = ScreenRect{1500, 0, 24, 24}) {
    handle_tray_event(context, {TrayEvent::Kind::click, TrayEvent::Button::left, true, icon});
  }
  void blur() {
    // The flag has to be cleared first: the handler returns early while the mini window still has
    // focus.
    windows.focused["mini"] = false;
    hide_mini_on_blur(context);
  }
  // The contains check comes first because operator[] would insert a missing window.
  bool mini_shown() { return windows.windows.contains("mini") && windows.windows["mini"].visible; }
};

TEST(TrayClicks, the_first_click_creates_places_shows_tells_and_focuses_the_mini_stage) {
  Tray tray;
  tray.clock += 10s;
  tray.click(ScreenRect{1500, 400, 24, 24});
  EXPECT_EQ(tray.created, 1);
  // x is 1500 + 12 - 240 = 1272 and y is 400 - 360 = 40, so the window fits above the icon.
  EXPECT_EQ(tray.windows.log, (std::vector<std::string>{"move mini 1272,40", "show mini",
                                                        "send mini lumvik://stage-visible true", "focus mini"}));
}

TEST(TrayClicks, without_an_icon_rectangle_the_work_areas_top_right_corner_stands_in) {
  EXPECT_EQ(tray_centre_position(std::nullopt, ScreenRect{0, 27, 1920, 1053}, 480, 360), (std::pair{1440, 27}));
  // 100 + 10 - 240 = -130: a window wider than the space beside the icon keeps its negative x.
  EXPECT_EQ(tray_centre_position(ScreenRect{100, 0, 20, 20}, std::nullopt, 480, 360), (std::pair{-130, 0}));
  EXPECT_EQ(tray_centre_position(std::nullopt, std::nullopt, 480, 360), std::nullopt);
}

TEST(TrayClicks, a_second_click_within_500_ms_only_focuses) {
  Tray tray;
  tray.clock += 10s;
  tray.click();
  // With the focus dropped by hand and no handler run, the window stays shown and the second click
  // has something to restore.
  tray.windows.focused["mini"] = false;
  tray.windows.log.clear();
  tray.pass(200ms);
  tray.click();
  EXPECT_TRUE(tray.mini_shown());
  EXPECT_EQ(tray.windows.log, (std::vector<std::string>{"focus mini"}));
}

TEST(TrayClicks, a_click_that_took_the_focus_from_the_mini_stage_does_not_reopen_it) {
  Tray tray;
  tray.clock += 10s;
  tray.click();
  // Two seconds put the blur well past the 500 ms after the click, so it hides at once instead of
  // setting a timer.
  tray.pass(2s);
  tray.blur();  // the press on the icon takes the focus first: the window hides
  EXPECT_FALSE(tray.mini_shown());
  tray.pass(100ms);
  tray.click();
  EXPECT_FALSE(tray.mini_shown());
  // The refused click at 100 ms still counted as accepted for the spacing, so the next one must
  // come 500 ms after it; 600 ms meets that and the 300 ms since the hide.
  tray.pass(600ms);
  tray.click();  // later, a click shows it again
  EXPECT_TRUE(tray.mini_shown());
}

TEST(TrayClicks, a_pinned_mini_stage_toggles_in_place_and_stays_on_focus_loss) {
  Tray tray;
  tray.clock += 10s;
  tray.click();
  tray.pinned = true;
  tray.pass(1s);
  // Hides although pinned: the pin affects placement and focus loss, not the toggle.
  tray.click();
  EXPECT_FALSE(tray.mini_shown());
  tray.pass(1s);
  tray.windows.log.clear();
  tray.click();
  EXPECT_TRUE(tray.mini_shown());
  EXPECT_EQ(std::count_if(tray.windows.log.begin(), tray.windows.log.end(), [](auto& l) { return l.starts_with("move"); }), 0);
  tray.blur();
  tray.pass(1s);
  EXPECT_TRUE(tray.mini_shown());
}

TEST(TrayClicks, a_click_while_the_main_window_shows_brings_it_forward) {
  Tray tray;
  tray.windows.windows["main"].visible = true;
  tray.clock += 10s;
  tray.click();
  EXPECT_EQ(tray.created, 0);
  EXPECT_FALSE(tray.mini_shown());
  EXPECT_EQ(tray.windows.log.back(), "focus main");
}

TEST(TrayClicks, focus_lost_100_ms_after_opening_hides_400_ms_later_unless_regained) {
  for (bool regained : {false, true}) {
    Tray tray;
    tray.clock += 10s;
    tray.click();
    tray.pass(100ms);
    tray.blur();
    // The click is at 10 s and the blur at 10.1 s, so the timer is due at 10.5 s; this stops at
    // 10.499 s and the next step reaches 10.501 s.
    tray.pass(399ms);
    EXPECT_TRUE(tray.mini_shown());
    if (regained) tray.windows.focused["mini"] = true;
    tray.pass(2ms);
    EXPECT_EQ(tray.mini_shown(), regained);
  }
}

TEST(TrayClicks, double_clicks_and_other_buttons_change_nothing_but_the_kept_icon) {
  Tray tray;
  tray.clock += 10s;
  handle_tray_event(tray.context, {TrayEvent::Kind::double_click, TrayEvent::Button::left, true, ScreenRect{1, 2, 3, 4}});
  // A double click returns before the icon is stored, while the right click below stores it and
  // then stops.
  EXPECT_FALSE(tray.state.icon.lock()->has_value());
  handle_tray_event(tray.context, {TrayEvent::Kind::click, TrayEvent::Button::right, true, ScreenRect{1, 2, 3, 4}});
  EXPECT_TRUE(tray.state.icon.lock()->has_value());
  EXPECT_EQ(tray.created, 0);
  EXPECT_TRUE(tray.windows.log.empty());
}

TEST(TrayMenu, opens_the_main_window_shows_the_mini_stage_and_quits) {
  Tray tray;
  tray.clock += 10s;
  handle_tray_menu_event(tray.context, "mini");
  EXPECT_TRUE(tray.mini_shown());
  handle_tray_menu_event(tray.context, "open");
  EXPECT_TRUE(tray.windows.windows["main"].visible);
  // Opening the main window is expected to put the mini stage away as well.
  EXPECT_FALSE(tray.mini_shown());
  handle_tray_menu_event(tray.context, "other");
  handle_tray_menu_event(tray.context, "quit");
  EXPECT_EQ(tray.quits, 1);
}

}  // namespace
}  // namespace lumvik
