#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/base/bounded_json.h"
#include "core/base/json_limits.h"

namespace lumvik {
namespace {

// `count` copies of `value` in an array, as a hostile request fills one.
std::string array_of(std::string_view value, std::size_t count) {
  std::string text = "[";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += value;
  }
  return text + "]";
}

TEST(BoundedJson, reads_what_stays_within_the_bound_and_refuses_the_rest_by_reason) {
  struct Case {
    const char* name;
    std::string text;
    std::uint64_t bound;
    const char* refusal;  // empty: read, equal to the library's own reading
  } cases[] = {
      {"a request", R"({"cmd":"save_show","args":{"id":"a","show":{"x":[1,2.5,"long text past sixteen bytes"]}}})",
       1024, ""},
      {"empty objects within", array_of("{}", 100), 100 * 96 + 96, ""},
      {"empty objects one past", array_of("{}", 101), 100 * 96 + 96, "holds too many values"},
      {"zeros past", array_of("0", 1000), 10'000, "holds too many values"},
      {"empty texts past", array_of("\"\"", 1000), 10'000, "holds too many values"},
      {"empty arrays past", array_of("[]", 1000), 10'000, "holds too many values"},
      {"a long text is bounded by its length, not counted", R"({")" + std::string(1000, 'k') + R"(":")" +
       std::string(1 << 20, 't') + R"("})", 224, ""},
      {"512 levels", std::string(512, '[') + std::string(512, ']'), 1 << 20, ""},
      {"513 levels", std::string(513, '[') + std::string(513, ']'), 1 << 20, "nested deeper than 512 levels"},
      {"not JSON", "{\"a\":", 1024, "not valid JSON"},
      {"something after the value", "{} {}", 1024, "not valid JSON"},
  };
  for (const Case& c : cases) {
    const auto read = parse_bounded_json_text(c.text, c.bound);
    if (*c.refusal == '\0') {
      ASSERT_TRUE(read) << c.name << ": " << read.error().message;
      EXPECT_EQ(*read, nlohmann::json::parse(c.text)) << c.name;
      EXPECT_LE(json_value_cost(c.text), c.bound) << c.name;
    } else {
      ASSERT_FALSE(read) << c.name;
      EXPECT_EQ(read.error().message, c.refusal) << c.name;
    }
  }
}

// The hostile shape that once cost gigabytes: millions of "{}" in a text under the length
// bound are refused after reading no more than the bound allows.
TEST(BoundedJson, refuses_millions_of_tiny_values_once_the_bound_is_reached) {
  const std::string text = array_of("{}", 3'000'000);
  const auto read = parse_bounded_json_text(text);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, too_many_values_text());
  EXPECT_GT(json_value_cost(text), kMaxReadValueBytes);
  EXPECT_LE(json_value_cost(text, kMaxReadValueBytes), kMaxReadValueBytes + 256);
}

}  // namespace
}  // namespace lumvik
