// The native side's calls into a page, as the injected shell script defines them.
#include <gtest/gtest.h>

#include "platform/page_shell_script.h"

namespace lumvik {
namespace {

TEST(PageCalls, call_the_page_shell_only_where_it_exists_and_evaluate_to_nothing) {
  EXPECT_EQ(page_emit_call("lumvik://status", R"({"a":1})"),
            R"(window.__lumvik && window.__lumvik.emit("lumvik://status", {"a":1}); void 0)");
  EXPECT_EQ(page_emit_call("say \"hi\"", "null"),
            R"(window.__lumvik && window.__lumvik.emit("say \"hi\"", null); void 0)");
}

TEST(PageCalls, the_shell_script_bakes_in_its_window_and_the_channel_reference_form) {
  const std::string script = page_shell_script("mini");
  EXPECT_NE(script.find(R"(window: "mini",)"), std::string::npos);
  EXPECT_NE(script.find(R"(return "__CHANNEL__:" + id;)"), std::string::npos);
  EXPECT_EQ(script.find("__LABEL__"), std::string::npos);
}

}  // namespace
}  // namespace lumvik
