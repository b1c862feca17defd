/*
 * Runs wants_dmabuf_renderer_off over a table of made-up display facts, so the outcome depends on
 * neither the machine nor its environment. The rows cover which display GTK would open, whether
 * there is a GPU device, and a choice the user already made.
 */
#include "platform/web_compositing.h"

#include <gtest/gtest.h>

namespace lumvik {
namespace {

// Keeps null and "" apart: null becomes nullopt, "" an optional holding an empty string, which the
// empty DISPLAY row needs.
std::optional<std::string> set(const char* value) {
  if (!value) return std::nullopt;
  return std::string(value);
}

TEST(WebCompositing, turns_the_dmabuf_renderer_off_only_on_x11_without_a_gpu_and_without_a_choice_made) {
  // Null: the variable is not set.
  struct Case {
    const char* what;
    bool gpu;
    const char* display;
    const char* wayland;
    const char* backend;
    const char* choice;
    bool wanted;
  };
  const Case cases[] = {
      {"X11, no GPU device", false, ":0", nullptr, nullptr, nullptr, true},
      {"X11 named by GDK_BACKEND beside Wayland", false, ":0", "wayland-0", "x11", nullptr, true},
      {"X11 with a GPU device", true, ":0", nullptr, nullptr, nullptr, false},
      {"Wayland offered: GTK opens it first", false, ":0", "wayland-0", nullptr, nullptr, false},
      {"Wayland named by GDK_BACKEND", false, ":0", nullptr, "wayland", nullptr, false},
      {"X11 named, but no display to open", false, nullptr, nullptr, "x11", nullptr, false},
      {"no display at all", false, nullptr, nullptr, nullptr, nullptr, false},
      {"an empty DISPLAY", false, "", nullptr, nullptr, nullptr, false},
      {"the user turned DMA-BUF off already", false, ":0", nullptr, nullptr, "1", false},
      {"the user kept DMA-BUF on", false, ":0", nullptr, nullptr, "0", false},
  };
  for (const auto& c : cases) {
    const DisplayFacts facts{c.gpu, set(c.display), set(c.wayland), set(c.backend), set(c.choice)};
    // The row's text is printed on a mismatch to name the case; EXPECT_EQ then lets the remaining
    // rows run.
    EXPECT_EQ(wants_dmabuf_renderer_off(facts), c.wanted) << c.what;
  }
}

}  // namespace
}  // namespace lumvik
