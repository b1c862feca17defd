/*
 * Checks parse_ui_stack first one line at a time, then over whole stacks. The table pairs a line
 * with the exact JSON of its frame, or with null when the line must be skipped. The second test
 * covers what a single line cannot show: the frame limit, the reversed order and the line endings.
 */
#include "core/reports/ui_stack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lumvik {
namespace {

TEST(ParseUiStack, reads_both_engines_lines_and_skips_the_rest) {
  struct Case {
    const char* line;
    const char* frame;  // JSON, or null for no frame
  };
  // The expected keys are in alphabetical order because nlohmann::json sorts object keys when
  // dumping. The refused lines include 18446744073709551616, which is 2 to the power 64 and so one
  // more than 64 bits hold.
  const Case cases[] = {
      {"    at render (app://index.js:10:5)", R"({"abs_path":"app://index.js","colno":5,"function":"render","in_app":true,"lineno":10})"},
      {"handler@app://index.js:3:9", R"({"abs_path":"app://index.js","colno":9,"function":"handler","in_app":true,"lineno":3})"},
      {"at app://index.js:7:1", R"({"abs_path":"app://index.js","colno":1,"in_app":true,"lineno":7})"},
      {"@app://x.js:1:2", R"({"abs_path":"app://x.js","colno":2,"in_app":true,"lineno":1})"},
      {"app://x.js:+4:+5", R"({"abs_path":"app://x.js","colno":5,"in_app":true,"lineno":4})"},
      {"at new Foo (a:b:c.js:1:2)", R"({"abs_path":"a:b:c.js","colno":2,"function":"new Foo","in_app":true,"lineno":1})"},
      {"at weird(x.js:1:2)", nullptr},  // no " (": the ')' stays in the column
      {"Error: boom", nullptr},
      {"at x.js:1", nullptr},
      {":1:2", nullptr},
      {"x.js:1:-2", nullptr},
      {"x.js:1:18446744073709551616", nullptr},
      {"x.js:1.5:2", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto frames = parse_ui_stack(c.line);
    if (c.frame == nullptr) {
      EXPECT_TRUE(frames.empty()) << c.line;
    } else {
      ASSERT_EQ(frames.size(), 1u) << c.line;
      EXPECT_EQ(frames[0].dump(), c.frame) << c.line;
    }
  }
}

TEST(ParseUiStack, keeps_the_first_hundred_frames_outermost_first) {
  std::string stack = "Error: boom\r\n";
  for (int i = 1; i <= 150; ++i) stack += "  at f" + std::to_string(i) + " (app://a.js:" + std::to_string(i) + ":1)\r\n";
  const auto frames = parse_ui_stack(stack);
  ASSERT_EQ(frames.size(), 100u);
  EXPECT_EQ(frames.front()["lineno"], 100);
  EXPECT_EQ(frames.back()["lineno"], 1);
  EXPECT_EQ(frames.back()["function"], "f1");
  EXPECT_EQ(parse_ui_stack("a@b.js:1:2\nc@d.js:3:4")[0]["function"], "c");  // a last line without a line feed
}

}  // namespace
}  // namespace lumvik
