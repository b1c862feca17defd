/*
 * Runs the window rules against the recording fake and compares the log with the exact lines
 * expected, so the order of the steps is tested as well as their presence. A test builds a host
 * from a few labels, adjusts a window's state where it matters, sends one or more events and reads
 * the log. The preferences and the menu-bar item are replaced by fixed answers.
 */
#include "app/native/windows/window_rules.h"

#include <gtest/gtest.h>

#include "fake_window_host.h"

namespace lumvik {
namespace {
using testing::FakeWindowHost;
using Log = std::vector<std::string>;

// Both answers are captured by value, so the rules stay valid after this returns. The blur
// callback is left empty, which the handler takes as nothing to do.
WindowRules rules(bool keep, bool tray = true) {
  return WindowRules{[keep] { return keep; }, [tray] { return tray; }, nullptr};
}

// The windows start with the fake's defaults, shown and not minimised, and filling the map
// directly leaves the log empty.
FakeWindowHost host_with(std::initializer_list<const char*> labels) {
  FakeWindowHost host;
  for (const char* label : labels) host.windows[label] = {};
  return host;
}

TEST(CloseRules, follow_the_window_and_keep_in_menu_bar) {
  struct Case {
    const char* label;
    bool keep;
    CloseDecision decision;
    Log log;
  };
  // The mini rows expect the same log for both values of keep, since closing that window hides it
  // either way. For main the value decides between quitting and hiding; hiding also closes the
  // settings window and then switches to accessory.
  const Case cases[] = {
      {"settings", true, CloseDecision::allow, {}},
      {"settings", false, CloseDecision::allow, {}},
      {"mini", false, CloseDecision::prevent, {"send mini lumvik://stage-visible false", "hide mini"}},
      {"mini", true, CloseDecision::prevent, {"send mini lumvik://stage-visible false", "hide mini"}},
      {"main", false, CloseDecision::prevent, {"quit 0"}},
      {"main",
       true,
       CloseDecision::prevent,
       {"send main lumvik://stage-visible false", "hide main", "close settings", "accessory"}},
  };
  for (const auto& c : cases) {
    // A fresh host for each case, since a close changes the windows and adds to the log.
    auto host = host_with({"main", "mini", "settings"});
    auto decision = handle_window_event(host, rules(c.keep), {c.label, WindowEventKind::close_requested});
    EXPECT_EQ(decision, c.decision) << c.label << " keep=" << c.keep;
    EXPECT_EQ(host.log, c.log) << c.label << " keep=" << c.keep;
  }
}

TEST(CloseRules, closing_main_quits_while_no_menu_bar_item_can_bring_it_back) {
  auto host = host_with({"main"});
  // Keeping is asked for, but the missing menu-bar item outweighs it.
  handle_window_event(host, rules(true, false), {"main", WindowEventKind::close_requested});
  EXPECT_EQ(host.log, Log{"quit 0"});
}

TEST(StageVisibility, a_shown_main_window_hides_the_mini_window_on_resize_and_focus_changes) {
  // Both kinds take the same path for main, so they share one expected log: the mini is told and
  // hidden before main is told.
  for (auto kind : {WindowEventKind::resized, WindowEventKind::focus_lost}) {
    auto host = host_with({"main", "mini"});
    handle_window_event(host, rules(true), {"main", kind});
    EXPECT_EQ(host.log, (Log{"send mini lumvik://stage-visible false", "hide mini",
                             "send main lumvik://stage-visible true"}));
  }
  auto host = host_with({"main", "mini"});
  // Gaining focus sends the appearance first and then does the same as the two kinds above.
  handle_window_event(host, rules(true), {"main", WindowEventKind::focus_gained});
  EXPECT_EQ(host.log, (Log{"send main lumvik://appearance {\"reduceTransparency\":false,\"macos\":null}",
                           "send mini lumvik://stage-visible false", "hide mini",
                           "send main lumvik://stage-visible true"}));
}

TEST(StageVisibility, minimised_or_hidden_windows_report_false_and_leave_the_mini_alone) {
  auto host = host_with({"main", "mini"});
  // Main still counts as shown in the fake; being minimised is enough to make its stage not
  // visible, and so the mini stays.
  host.windows["main"].minimised = true;
  handle_window_event(host, rules(true), {"main", WindowEventKind::minimised_changed});
  EXPECT_EQ(host.log, Log{"send main lumvik://stage-visible false"});
  EXPECT_FALSE(stage_visible(host, "main"));
  EXPECT_FALSE(stage_visible(host, "settings"));  // no such window
  host.windows["mini"].visible = false;
  EXPECT_FALSE(stage_visible(host, "mini"));
}

TEST(FocusEvents, the_mini_window_gets_appearance_alone_and_its_blur_goes_to_the_menu_bar_rules) {
  auto host = host_with({"main", "mini"});
  int blurs = 0;
  // The counter is captured by reference so the test can read it after the events.
  WindowRules with_blur{[] { return true; }, [] { return true; }, [&] { ++blurs; }};
  handle_window_event(host, with_blur, {"mini", WindowEventKind::focus_gained});
  handle_window_event(host, with_blur, {"mini", WindowEventKind::focus_lost});
  EXPECT_EQ(host.log, (Log{"send mini lumvik://appearance {\"reduceTransparency\":false,\"macos\":null}",
                           "send mini lumvik://stage-visible true"}));
  // Only the loss of focus reaches the callback. It adds nothing to the log, whose two lines both
  // come from the focus gained before it.
  EXPECT_EQ(blurs, 1);
}

TEST(ShowMainWindow, hides_the_mini_then_unminimises_shows_tells_and_focuses_main) {
  auto host = host_with({"main", "mini"});
  // Hidden and minimised at once, so that both unminimise and show have something to undo.
  host.windows["main"] = {false, true};
  show_main_window(host);
  EXPECT_EQ(host.log, (Log{"send mini lumvik://stage-visible false", "hide mini", "regular", "unminimise main",
                           "show main", "send main lumvik://stage-visible true", "focus main"}));
  // Holds because the fake applied both operations to its state, not just logged them.
  EXPECT_TRUE(stage_visible(host, "main"));
}

}  // namespace
}  // namespace lumvik
