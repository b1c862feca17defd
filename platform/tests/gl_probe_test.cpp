#include "platform/gl_probe.h"
#include "platform/page_shell_script.h"

#include <gtest/gtest.h>

namespace lumvik {
namespace {

TEST(PageShellScript, bakes_the_label_and_the_renderer_in_as_script_values) {
  const std::string known = page_shell_script("main", "Mesa \"X\" renderer");
  EXPECT_NE(known.find(R"(window: "main",)"), std::string::npos);
  EXPECT_NE(known.find(R"(renderer: "Mesa \"X\" renderer",)"), std::string::npos);
  EXPECT_NE(page_shell_script("mini").find("renderer: null,"), std::string::npos);
}

// Whatever the machine, the probe ends and names something when it has no GPU device
// (then llvmpipe or the fallback answers).
TEST(GlProbe, names_what_draws_on_a_machine_without_a_gpu_device) {
  const GlRenderer found = probe_gl_renderer();
  if (has_gpu_device()) GTEST_SKIP() << "this machine has a GPU device; the probe named: " << found.name;
  EXPECT_FALSE(found.name.empty());
}

}  // namespace
}  // namespace lumvik
