/*
 * Checks how the mini window is created, when warming ahead is granted, and how a warm request is
 * handed over. Creation runs against a host that combines the recording window fake with an
 * open_window that either registers the window or fails with a chosen text. The remaining tests
 * need no host, as they call functions of plain values or the request object directly.
 */
#include "app/native/windows/mini_window.h"

#include <gtest/gtest.h>

#include "fake_window_host.h"

namespace lumvik {
namespace {

// The window fake plus window creation; a refusal text makes open_window fail.
class FakeShellHost final : public testing::FakeWindowHost, public ShellHost {
 public:
  // The specs of successful openings, in order; a refused one isn't added.
  std::vector<WindowSpec> opened;
  std::string refusal;

  // The qualified call runs the fake's own body; an unqualified one would call this override again
  // without end. The forwarding methods below rely on the same.
  bool exists(std::string_view label) override { return FakeWindowHost::exists(label); }
  std::optional<bool> is_visible(std::string_view label) override { return FakeWindowHost::is_visible(label); }
  std::optional<bool> is_minimised(std::string_view label) override { return FakeWindowHost::is_minimised(label); }
  void show(std::string_view label) override { FakeWindowHost::show(label); }
  void hide(std::string_view label) override { FakeWindowHost::hide(label); }
  void unminimise(std::string_view label) override { FakeWindowHost::unminimise(label); }
  void focus(std::string_view label) override { FakeWindowHost::focus(label); }
  void close(std::string_view label) override { FakeWindowHost::close(label); }
  void send(std::string_view label, std::string_view event, const std::string& payload) override {
    FakeWindowHost::send(label, event, payload);
  }
  void quit(int status) override { FakeWindowHost::quit(status); }
  std::string appearance_json() override { return FakeWindowHost::appearance_json(); }

  // Runs the work at once on the calling thread, so a test needs no main loop and sees the effects
  // when the call returns.
  void post_to_main(std::function<void()> fn) override { fn(); }
  // The delay is dropped as well: delayed work runs before this returns.
  void post_to_main_after(std::chrono::milliseconds, std::function<void()> fn) override { fn(); }
  void emit_all(std::string_view, std::string) override {}
  void emit_to(std::string_view, std::string_view, std::string) override {}
  std::shared_ptr<ByteChannel> channel(std::string_view, std::uint64_t) override { return nullptr; }
  Result<void> open_window(const WindowSpec& spec) override {
    // Checked before anything is recorded, so after a refusal both the opened list and the window
    // map are as they were.
    if (!refusal.empty()) return fail(refusal);
    opened.push_back(spec);
    // The new window takes its visibility from the spec, so one opened hidden answers is_visible
    // with false. Nothing goes to the log, which leaves the log free to show later operations.
    windows[spec.label] = Window{spec.visible, false};
    return {};
  }
};

TEST(MiniWindow, IsMadeOnceHiddenWithTheMiniStagePage) {
  FakeShellHost host;
  create_mini_window(host);
  create_mini_window(host);  // already there: not made again
  ASSERT_EQ(host.opened.size(), 1u);
  const WindowSpec& mini = host.opened[0];
  EXPECT_EQ(mini.label, "mini");
  EXPECT_EQ(mini.page, "/mini.html");
  EXPECT_FALSE(mini.visible);
  EXPECT_FALSE(mini.resizable);
  EXPECT_FALSE(mini.decorated);
  EXPECT_TRUE(mini.always_on_top);
  // Comparing the optional with false also proves that the window exists: an empty optional, the
  // answer for an unknown label, isn't equal to false.
  EXPECT_EQ(host.FakeWindowHost::is_visible("mini"), false);
  EXPECT_TRUE(host.log.empty());  // nothing shown, focused or told
}

TEST(MiniWindow, AFailureIsWrittenToStandardErrorAndIgnored) {
  FakeShellHost host;
  host.refusal = "no display";
  ::testing::internal::CaptureStderr();
  create_mini_window(host);
  // Matches the whole line, including the refusal text passed through from the host and the
  // closing newline.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lumvik: couldn't open the mini stage: no display\n");
  EXPECT_FALSE(host.FakeWindowHost::exists("mini"));
}

TEST(MiniWindow, WarmsTheStageAheadForTheEditorOnlyAndNotUnderTestsUnlessAsked) {
  struct Case {
    const char* window;
    bool automated;
    const char* setting;
    bool wanted;
  };
  // The pairs worth noting: under automation "yes" doesn't lift the refusal because the text must
  // be exactly "1", and "settings" is refused even with "1" because the window is checked first.
  const Case cases[] = {
      {"main", false, nullptr, true},  {"main", false, "0", false}, {"main", true, nullptr, false},
      {"main", true, "1", true},       {"main", true, "yes", false}, {"mini", false, nullptr, false},
      {"settings", false, "1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(warm_ahead_wanted(c.window, c.automated, c.setting), c.wanted)
        << c.window << " automated=" << c.automated << " setting=" << (c.setting ? c.setting : "(unset)");
  }
}

// Asked before the mini window's page listens: the page takes it when it starts, once.
TEST(MiniWindow, AWarmRequestIsTakenOnce) {
  // A new request starts out not pending, so the first take finds nothing.
  StageWarmRequest request;
  EXPECT_FALSE(request.take());
  request.ask();
  // Asking again before a take merges with the first request, because the flag holds no count: two
  // asks give one true.
  request.ask();
  EXPECT_TRUE(request.take());
  EXPECT_FALSE(request.take());
}

TEST(MiniWindow, OnlyTheTwoWarmPartsAreTold) {
  EXPECT_TRUE(is_stage_warm_part("first"));
  EXPECT_TRUE(is_stage_warm_part("all"));
  // The comparison is exact, so a different case, a trailing space or a longer word is refused, as
  // is the empty text.
  for (const char* other : {"", "First", "all ", "everything"}) EXPECT_FALSE(is_stage_warm_part(other)) << other;
}

}  // namespace
}  // namespace lumvik
