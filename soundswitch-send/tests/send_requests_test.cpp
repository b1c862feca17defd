// Reading the SoundSwitch send requests from command arguments.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "soundswitch-send/requests/send_requests.h"

namespace lumvik {
namespace {

using nlohmann::json;

// The text opens a brace and never closes it. The refusal quotes the text as it was given, brace
// included.
TEST(SendRequests, refuses_a_venue_that_is_not_guid_text) {
  const auto looks = read_looks_to_send(json::array({json{{"venue", "{00112233-4455-6677-8899-aabbccddeeff"},
                                                          {"slot", 3}, {"name", "Red"}, {"lights", json::array()}}}));
  ASSERT_FALSE(looks);
  EXPECT_EQ(looks.error().message, "not a GUID: {00112233-4455-6677-8899-aabbccddeeff");
}

constexpr const char* kVenue = "00112233-4455-6677-8899-aabbccddeeff";

TEST(SendRequests, reads_a_look_with_defaults_and_the_array_form) {
  // Leaves out fadeOut, aim and fingerprint, and the light's intensity, so the checks below show
  // what each becomes: a fade of 0, and empty optionals for the rest.
  const json as_object = json::array({json{{"venue", kVenue}, {"slot", 3}, {"name", "Red"}, {"fadeIn", 0.5},
                                           {"lights", json::array({json{{"cell", 9}, {"color", {255, 0, 0}}}})}}});
  const auto looks = read_looks_to_send(as_object);
  ASSERT_TRUE(looks) << looks.error().message;
  ASSERT_EQ(looks->size(), 1u);
  const LookToSend& look = (*looks)[0];
  EXPECT_EQ(look.slot, 3u);
  EXPECT_EQ(look.fade_out, 0.0);
  EXPECT_FALSE(look.aim);
  EXPECT_FALSE(look.fingerprint);
  ASSERT_EQ(look.lights.size(), 1u);
  EXPECT_EQ(look.lights[0].color, (Colour{255, 0, 0}));
  EXPECT_FALSE(look.lights[0].intensity);

  // In the array form the position decides the field: 0.5 is the fade in and 1.0 the fade out. The
  // fields after the lights may be left off.
  const json as_array = json::array({json::array({kVenue, 3, "Red", 0.5, 1.0, json::array()})});
  const auto positional = read_looks_to_send(as_array);
  ASSERT_TRUE(positional) << positional.error().message;
  EXPECT_EQ((*positional)[0].fade_out, 1.0);
}

// Every case starts from the same small request and breaks it in one place. The last line of the
// test reads that request unbroken, which shows that the refusals come from the changes and not
// from the base.
TEST(SendRequests, refuses_with_the_first_failing_fields_reason) {
  const auto base = [] {
    return json{{"venue", kVenue}, {"slot", 1}, {"name", "Loop"}, {"bars", 8}, {"tracks", json::array()}};
  };
  struct Case {
    json autoloop;
    std::string reason;
  };
  json no_bars = base();
  no_bars.erase("bars");
  // Position and aim exclude each other, and one is required: this cue has both, and the next case
  // has neither. Both get the same reason.
  json cue_both = base();
  cue_both["tracks"] = json::array({json{{"node", 1},
                                         {"positions", json::array({json{{"start", 0}, {"end", 10},
                                                                         {"cues", json::array({json{{"time", 0}, {"position", kVenue}, {"aim", 0}}})}}})}}});
  // Copied from cue_both for its nesting; only the innermost cue is then replaced.
  json cue_neither = cue_both;
  cue_neither["tracks"][0]["positions"][0]["cues"][0] = json{{"time", 0}};
  json short_colour = base();
  short_colour["main"] = json{{"colors", json::array({json{{"start", 0}, {"end", 1}, {"from", {1, 2}}, {"to", {1, 2, 3}}}})}};
  // 300 doesn't fit the 0 to 255 of a colour channel, and is refused instead of being wrapped or
  // clamped.
  json big_u8 = base();
  big_u8["aims"] = json::array({json{{"name", "A"}, {"color", {1, 2, 300}}, {"heads", json::array()}}});
  json fraction = base();
  fraction["slot"] = 1.5;
  // The last row uses the array form with nine values where the struct has eight fields, so
  // surplus values are refused and not ignored.
  const std::vector<Case> cases = {
      {no_bars, "missing field `bars`"},
      {cue_both, "a position cue takes a position or an aim, one of the two"},
      {cue_neither, "a position cue takes a position or an aim, one of the two"},
      {short_colour, "invalid length 2, expected an array of length 3"},
      {big_u8, "invalid value: integer `300`, expected u8"},
      {fraction, "invalid type: floating point `1.5`, expected u32"},
      {json::array({kVenue, 1, "L", 8, json::array(), json::object(), json::array(), nullptr, 9}),
       "invalid length 9, expected struct AutoloopToSend with 8 elements"},
  };
  for (const auto& c : cases) {
    const auto read = read_autoloops_to_send(json::array({c.autoloop}));
    ASSERT_FALSE(read) << c.autoloop.dump();
    EXPECT_EQ(read.error().message, c.reason);
  }
  EXPECT_TRUE(read_autoloops_to_send(json::array({base()})));
}

// A million intensity points in one track, a request of millions of values, a long name:
// each refused from its counts before a point is built.
TEST(SendRequests, refuses_lists_and_requests_past_their_bounds) {
  // Wraps tracks in a request that is otherwise valid, leaving the size of the lists as the only
  // ground for refusal.
  const auto loop_with = [](json tracks) {
    return json::array({json{{"venue", kVenue}, {"slot", 1}, {"name", "Loop"}, {"bars", 8}, {"tracks", std::move(tracks)}}});
  };
  const auto points = [](std::size_t count) {
    json list = json::array();
    for (std::size_t i = 0; i < count; ++i) list.push_back(json{{"time", 0}, {"level", 1}});
    return list;
  };
  // Puts the list where intensity points belong, without checking that its entries are points. The
  // whole-request case needs this, as it passes plain zeros.
  const auto track_of = [](json list) {
    return json{{"node", 1}, {"intensity", json::array({json{{"start", 0}, {"end", 10}, {"points", std::move(list)}}})}};
  };
  const json million = loop_with(json::array({track_of(points(1'000'000))}));
  auto read = read_autoloops_to_send(million);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, "a list of 1000000 entries, more than 65536");

  // Each list within its bound, the whole not: counted before a value's kind is looked at.
  json tracks = json::array();
  // 70 lists of 60,000 come to 4,200,000 values, over the 4,000,000 allowed, while each list stays
  // under 65,536. The zeros aren't valid points, so a reader that looked at kinds first would give
  // another reason.
  for (int i = 0; i < 70; ++i) tracks.push_back(track_of(json(std::vector<int>(60'000, 0))));
  read = read_autoloops_to_send(loop_with(std::move(tracks)));
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, "a request of more than 4000000 values");

  // Exactly 65,536 points is still accepted, so the bound is inclusive.
  EXPECT_TRUE(read_autoloops_to_send(loop_with(json::array({track_of(points(65'536))}))));
  json long_name = loop_with(json::array());
  // One character past 4096.
  long_name[0]["name"] = std::string(4097, 'n');
  read = read_autoloops_to_send(long_name);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, "too long");
}

}  // namespace
}  // namespace lumvik
