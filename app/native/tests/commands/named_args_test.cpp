// The menu state and the usage figures are bounded like every other argument: a text past
// 4096 bytes or a collection past 1024 entries is refused before it is copied.
#include "app/native/commands/named_args.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace lumvik {
namespace {

using nlohmann::json;

// The index in each key keeps the ids distinct. With a repeated key the object would hold fewer
// entries than asked for, and the 1025 case would no longer go past the bound.
json many_labels(std::size_t count) {
  json labels = json::object();
  for (std::size_t i = 0; i < count; ++i) labels["app:item-" + std::to_string(i)] = "Item";
  return labels;
}

TEST(NamedArgs, menu_state_and_usage_refuse_texts_and_collections_past_their_bounds) {
  // The two lengths sit on either side of the limit: 4096 bytes must still be read, and one byte
  // more must be refused.
  const std::string longest(4096, 'A');
  const std::string too_long(4097, 'A');
  struct Case {
    const char* name;
    bool menu;  // else usage
    json value;
    const char* refusal;  // empty: read
  } cases[] = {
      {"a label at the bound", true, {{"labels", {{"app:save", longest}}}}, ""},
      {"a label past it", true, {{"labels", {{"app:save", too_long}}}}, "too long"},
      {"an id past it", true, {{"enabled", {{too_long, true}}}}, "too long"},
      {"1024 labels", true, {{"labels", many_labels(1024)}}, ""},
      {"1025 labels", true, {{"labels", many_labels(1025)}}, "more than 1024 entries"},
      {"a gpu name past the bound", false, {{"gpu", too_long}}, "too long"},
      {"a language past the bound", false, {{"language", too_long}}, "too long"},
      {"a profile past the bound", false, {{"fixtureProfiles", {"a", too_long}}}, "too long"},
      {"1025 profiles", false, {{"fixtureProfiles", json(std::vector<std::string>(1025, "p"))}}, "more than 1024 entries"},
      {"1024 profiles", false, {{"fixtureProfiles", json(std::vector<std::string>(1024, "p"))}}, ""},
  };
  for (const Case& c : cases) {
    // A reader that succeeds is turned into an empty text, so one comparison covers both outcomes.
    // A refused value is read a second time to fetch its message.
    const auto error = c.menu ? (read_menu_state(c.value) ? std::string() : read_menu_state(c.value).error().message)
                              : (read_usage(c.value) ? std::string() : read_usage(c.value).error().message);
    // The whole message is compared, so a value refused for the wrong reason fails too.
    EXPECT_EQ(error, c.refusal) << c.name;
  }
}

}  // namespace
}  // namespace lumvik
