/*
 * Holds the JSON readers and the document writer to one nesting limit. Texts at, just past and far
 * past the limit go through the plain, ordered and strict readers, which must agree on the error.
 * Values built in memory then test the depth measure and the choice between indented and compact
 * output.
 */
#include "core/base/json_limits.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/base/strict_json.h"

namespace lumvik {
namespace {

using Json = nlohmann::ordered_json;

// The innermost 0 adds no level, so the nesting is exactly `depth`.
std::string nested(std::size_t depth, std::string_view open = "[", std::string_view close = "]") {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += "0";
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

// A value nested `depth` arrays deep, built without the reader.
Json nested_value(std::size_t depth) {
  Json value = 0;
  // Each turn moves the value so far into a new one-element array, so nothing deep is copied.
  for (std::size_t i = 0; i < depth; ++i) value = Json::array({std::move(value)});
  return value;
}

TEST(JsonLimits, EveryReaderRefusesNestingPastTheLimitWithoutCrashing) {
  struct Case {
    std::string text;
    const char* error;  // nullptr: read
  };
  // Nesting made of objects, with a key between the braces, so that braces have to count as well
  // as brackets.
  const std::string deep_object = nested(70'000, R"({"a":)", "}");
  const Case cases[] = {
      {nested(kMaxJsonDepth), nullptr},
      {nested(kMaxJsonDepth + 1), "nested deeper than 512 levels"},
      {nested(70'000), "nested deeper than 512 levels"},
      {deep_object, "nested deeper than 512 levels"},
      // Brackets inside strings, escaped quotes included, are no nesting.
      {"[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", nullptr},
      {nested(10) + " x", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // Only the start of the text labels a failure, as some cases are over 100,000 characters long.
    SCOPED_TRACE(c.text.substr(0, 40));
    auto plain = parse_json_text(c.text);
    auto ordered = parse_ordered_json_text(c.text);
    auto strict = read_json_without_repeated_keys(c.text);
    if (c.error == nullptr) {
      EXPECT_TRUE(plain && ordered && strict);
    } else {
      ASSERT_FALSE(plain);
      EXPECT_EQ(plain.error().message, c.error);
      EXPECT_EQ(ordered.error().message, c.error);
      EXPECT_EQ(strict.error().message, c.error);
      EXPECT_FALSE(parse_json_without_repeated_keys(c.text));
    }
  }
  // Kept apart from the table because only the strict reader is expected to refuse this text.
  EXPECT_EQ(read_json_without_repeated_keys(R"({"a":1,"a":2})").error().message, "a key is repeated in one object");
}

TEST(JsonLimits, ValuesInMemoryAreMeasuredWithoutRecursion) {
  EXPECT_FALSE(json_value_nests_deeper_than(nested_value(kMaxJsonDepth)));
  EXPECT_TRUE(json_value_nests_deeper_than(nested_value(kMaxJsonDepth + 1)));
  EXPECT_TRUE(json_value_nests_deeper_than(nested_value(200'000)));
  // A scalar has no levels, so it does not pass even a limit of 0.
  EXPECT_FALSE(json_value_nests_deeper_than(Json("scalar"), 0));
}

TEST(JsonLimits, DocumentsArePrettyUnlessIndentationWouldOutgrowThem) {
  const Json show = Json::parse(R"({"version":15,"fixtures":[{"id":"a","at":[1,2,3]}],"name":"Club"})");
  EXPECT_EQ(json_document_text(show, 1 << 20).value(), show.dump(2));

  // 512 levels: compact, and never more than a small factor of the compact text.
  const Json deep = nested_value(kMaxJsonDepth);
  // Indenting 512 levels would add 524,288 spaces to a compact text of 1,025 bytes.
  const std::string deep_text = json_document_text(deep, 1 << 20).value();
  EXPECT_EQ(deep_text, deep.dump());

  // The compact text would be about 20,000 bytes, far below the bound, so depth alone causes the
  // refusal.
  EXPECT_EQ(json_document_text(nested_value(10'000), 1 << 30).error().message, "nested deeper than 512 levels");
  // With its quotes the text takes 102 bytes against a bound of 50.
  EXPECT_EQ(json_document_text(Json(std::string(100, 'x')), 50).error().message, "larger than 50 bytes");
}

}  // namespace
}  // namespace lumvik
