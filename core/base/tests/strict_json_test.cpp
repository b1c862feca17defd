/*
 * Checks that the strict parser refuses damaged text and leaves sound text in its order.
 */
#include "core/base/strict_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lumvik {
namespace {

TEST(StrictJson, refuses_a_key_repeated_in_one_object_at_any_depth_and_keeps_key_order) {
  // "b" stands in three objects but once in each, so nothing is repeated. The space at the end
  // must be accepted.
  const auto read = parse_json_without_repeated_keys(R"({"b": 1, "a": {"b": 2}, "c": [{"b": 3}]} )");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->dump(), R"({"b":1,"a":{"b":2},"c":[{"b":3}]})");
  for (const char* damaged : {R"({"a": 1, "a": 1})", R"({"x": {"a": 1, "a": 2}})", R"([{"k": 0, "k": 0}])",
                              R"({"a": 1} x)", "{"}) {
    EXPECT_FALSE(parse_json_without_repeated_keys(damaged)) << damaged;
  }
}

}  // namespace
}  // namespace lumvik
