// The checks of the send requests, in the order they run.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "sample_venue.h"
#include "soundswitch-send/requests/request_checks.h"

namespace lumvik {
namespace {

using testing::red_look;

// Counts pieces, not bytes: a four-byte UTF-8 character repeated 150 times gives 600 bytes.
std::string repeated(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// One row of the look table: an edit to a look that is valid before it, and the exact reason the
// check must then give.
struct LookCase {
  const char* title;
  std::function<void(LookToSend&)> change;
  const char* failure;  // nullptr: passes
};

// Each case changes a valid look just enough to meet one rule, so the reason returned shows which
// check stopped it. "slot before name" breaks two rules at once and expects "slot", which pins the
// order of those two checks.
TEST(RequestChecks, checks_a_look_in_order) {
  // Limits are tried on both sides: slot 128 passes and 129 fails, a fade of 30 passes and 30.0001
  // fails. Name length is counted in UTF-16 units, where a character outside the BMP takes two:
  // 150 of them make 300 and pass, 151 make 302 and fail. The repeated-light and repeated-head
  // cases rely on red_look and aim_at both using cell 1. That same cell may be lit and aimed
  // together, but may not be both in the aim and in the positions.
  const LookCase cases[] = {
      {"a plain look", [](LookToSend&) {}, nullptr},
      {"slot 0", [](LookToSend& l) { l.slot = 0; }, "slot"},
      {"slot 129", [](LookToSend& l) { l.slot = 129; }, "slot"},
      {"slot 128", [](LookToSend& l) { l.slot = 128; }, nullptr},
      {"slot before name", [](LookToSend& l) { l.slot = 0; l.name = ""; }, "slot"},
      {"empty name", [](LookToSend& l) { l.name = ""; }, "name"},
      {"300 units", [](LookToSend& l) { l.name = repeated("a", 300); }, nullptr},
      {"301 units", [](LookToSend& l) { l.name = repeated("a", 301); }, "name"},
      {"150 characters outside the BMP", [](LookToSend& l) { l.name = repeated("\xF0\x9F\x8E\xB5", 150); }, nullptr},
      {"151 characters outside the BMP", [](LookToSend& l) { l.name = repeated("\xF0\x9F\x8E\xB5", 151); }, "name"},
      {"a tab", [](LookToSend& l) { l.name = "a\tb"; }, "name"},
      {"U+0085", [](LookToSend& l) { l.name = "a\xC2\x85"; }, "name"},
      {"fade in 30", [](LookToSend& l) { l.fade_in = 30; }, nullptr},
      {"fade in 30.0001", [](LookToSend& l) { l.fade_in = 30.0001; }, "fade in"},
      {"fade in NaN", [](LookToSend& l) { l.fade_in = std::nan(""); }, "fade in"},
      {"fade out -1", [](LookToSend& l) { l.fade_out = -1; }, "fade out"},
      {"nothing at all", [](LookToSend& l) { l.lights.clear(); }, "no lights"},
      {"only an aim", [](LookToSend& l) { l.lights.clear(); l.aim = testing::aim_at(0.5); }, nullptr},
      {"only a position", [](LookToSend& l) { l.lights.clear(); l.positions = {{1, testing::kHome}}; }, nullptr},
      {"only a movement", [](LookToSend& l) { l.lights.clear(); l.movements = {{1, 2, 0.5, 0.5}}; }, nullptr},
      {"only an attribute", [](LookToSend& l) { l.lights.clear(); l.attributes = {{21, 7, 9}}; }, nullptr},
      {"a light of only its cell", [](LookToSend& l) { l.lights = {{4, {}, {}, {}}}; }, "a light with nothing set"},
      {"black is a setting", [](LookToSend& l) { l.lights = {{4, {}, Colour{0, 0, 0}, {}}}; }, nullptr},
      {"a light twice", [](LookToSend& l) { l.lights.push_back({1, 0.5, {}, {}}); }, "a light twice"},
      {"intensity 1.1", [](LookToSend& l) { l.lights[0].intensity = 1.1; }, "intensity"},
      {"strobe -0.1", [](LookToSend& l) { l.lights[0].strobe = -0.1; }, "strobe"},
      {"a movement twice", [](LookToSend& l) { l.movements = {{1, 2, 0.5, 0.5}, {1, 3, 0.5, 0.5}}; }, "a movement twice"},
      {"movement shape 10", [](LookToSend& l) { l.movements = {{1, 10, 0.5, 0.5}}; }, "movement shape"},
      {"movement size 2", [](LookToSend& l) { l.movements = {{1, 9, 0.5, 2}}; }, "movement speed or size"},
      {"64 hex digits", [](LookToSend& l) { l.fingerprint = repeated("aF", 32); }, nullptr},
      {"65 hex digits", [](LookToSend& l) { l.fingerprint = repeated("a", 65); }, "fingerprint"},
      {"empty fingerprint", [](LookToSend& l) { l.fingerprint = ""; }, "fingerprint"},
      {"a g", [](LookToSend& l) { l.fingerprint = "abcg"; }, "fingerprint"},
      {"an attribute twice", [](LookToSend& l) { l.attributes = {{21, 7, 9}, {21, 7, 10}}; }, "an attribute twice"},
      {"an attribute on two nodes", [](LookToSend& l) { l.attributes = {{21, 7, 9}, {22, 7, 9}}; }, nullptr},
      {"aim name", [](LookToSend& l) { l.aim = testing::aim_at(0.5, false, ""); }, "aim"},
      {"an aimed head twice", [](LookToSend& l) { l.aim = testing::aim_at(0.5); l.aim->heads.push_back(l.aim->heads[0]); }, "a head twice"},
      {"pan above 1", [](LookToSend& l) { l.aim = testing::aim_at(1.5); }, "pan or tilt"},
      {"a head in the aim and in positions", [](LookToSend& l) { l.aim = testing::aim_at(0.5); l.positions = {{1, testing::kHome}}; }, "a head twice"},
      {"a lit cell also aimed", [](LookToSend& l) { l.aim = testing::aim_at(0.5); }, nullptr},
  };
  for (const LookCase& c : cases) {
    // Built anew for each case, so that one case's edit can't reach the next. Slot 5 is within
    // range, and cases that need a bad slot set their own.
    LookToSend look = red_look(5);
    c.change(look);
    const auto failure = validate_look(look);
    if (c.failure) {
      // value_or turns an unexpected pass into the text "(passed)", so the mismatch is reported
      // with the case's title instead of reading an empty optional.
      EXPECT_EQ(failure.value_or("(passed)"), c.failure) << c.title;
    } else {
      // The message after the macro is evaluated only when the expectation fails, which is when
      // failure holds a value, so the dereference never meets an empty optional.
      EXPECT_FALSE(failure) << c.title << ": " << *failure;
    }
  }
}

// The valid loop that the autoloop cases start from: one track on node 21 with a single colour
// block from red to blue. Clearing that block leaves the loop without cues, which is how the "no
// cues" case works.
AutoloopToSend colour_loop() {
  AutoloopToSend loop;
  loop.slot = 40;
  loop.name = "Loop";
  loop.bars = 8;
  loop.tracks = {AutoloopTrack{21, {}, {{0, 2400, {255, 0, 0}, {0, 0, 255}}}, {}, {}, {}}};
  return loop;
}

// Same contract as LookCase, with nullptr for a loop that must pass. Some of the changes capture
// the helper lambdas of the test by reference, so the rows must not outlive that test's body.
struct LoopCase {
  const char* title;
  std::function<void(AutoloopToSend&)> change;
  const char* failure;
};

TEST(RequestChecks, checks_an_autoloop_in_order) {
  // A block with default colours, for cases where only the start and end matter.
  const auto span = [](std::uint32_t start, std::uint32_t end) { return ColorSpan{start, end, {}, {}}; };
  // Makes a track whose cues take aims by their index in the loop's aims. It sits on node 30, so
  // adding it beside the base track on node 21 doesn't trip the "a track twice" check.
  const auto aimed_cue_track = [](std::vector<std::uint32_t> aims) {
    PositionSpan s{0, 2400, {}};
    std::uint32_t t = 0;
    // Time moves on by 10 before each cue is stored, so aims {1, 0} give cues at 10 and 20. Rising
    // times inside the block keep the position cue check from failing ahead of the aim checks.
    for (const auto a : aims) s.cues.push_back({t += 10, std::nullopt, a});
    return AutoloopTrack{30, {}, {}, {}, {s}, {}};
  };
  // With two aims, cues taking {0, 1, 2} point past the list, {0} leaves aim 1 unused, and {1, 0}
  // passes because order doesn't matter. Blocks may touch, as 0 to 2400 and 2400 to 4800 do, but a
  // start of 2399 overlaps; a block must also have length, so 100 to 100 is refused. Tick 19201
  // lies past the end of the 8-bar loop. Two intensity points may share a time, which allows a
  // jump in level, while two position cues may not.
  const LoopCase cases[] = {
      {"a plain loop", [](AutoloopToSend&) {}, nullptr},
      {"slot 129", [](AutoloopToSend& l) { l.slot = 129; }, "slot"},
      {"12 bars", [](AutoloopToSend& l) { l.bars = 12; }, "bars"},
      {"128 bars", [](AutoloopToSend& l) { l.bars = 128; }, nullptr},
      {"256 bars", [](AutoloopToSend& l) { l.bars = 256; }, "bars"},
      {"fingerprint", [](AutoloopToSend& l) { l.fingerprint = "x"; }, "fingerprint"},
      {"no cues", [](AutoloopToSend& l) { l.tracks[0].colors.clear(); }, "no cues"},
      {"only Main cues", [](AutoloopToSend& l) { l.tracks.clear(); l.main.intensity = {{0, 1}}; }, nullptr},
      {"a track twice", [](AutoloopToSend& l) { l.tracks.push_back(l.tracks[0]); }, "a track twice"},
      {"a cue's aim", [&](AutoloopToSend& l) { l.aims = {testing::aim_at(0.1), testing::aim_at(0.2)}; l.tracks.push_back(aimed_cue_track({0, 1, 2})); }, "a cue's aim"},
      {"an aim no cue takes", [&](AutoloopToSend& l) { l.aims = {testing::aim_at(0.1), testing::aim_at(0.2)}; l.tracks.push_back(aimed_cue_track({0})); }, "an aim no cue takes"},
      {"every aim taken", [&](AutoloopToSend& l) { l.aims = {testing::aim_at(0.1), testing::aim_at(0.2)}; l.tracks.push_back(aimed_cue_track({1, 0})); }, nullptr},
      {"Main points out of order", [](AutoloopToSend& l) { l.main.intensity = {{10, 1}, {5, 1}}; }, "the Main track's intensity points"},
      {"Main points past the end", [](AutoloopToSend& l) { l.main.intensity = {{19201, 1}}; }, "the Main track's intensity points"},
      {"Main level 2", [](AutoloopToSend& l) { l.main.intensity = {{0, 2}}; }, "the Main track's intensity"},
      {"touching spans", [&](AutoloopToSend& l) { l.tracks[0].colors = {span(0, 2400), span(2400, 4800)}; }, nullptr},
      {"overlapping spans", [&](AutoloopToSend& l) { l.tracks[0].colors = {span(0, 2400), span(2399, 4800)}; }, "colour blocks"},
      {"a span past the end", [&](AutoloopToSend& l) { l.tracks[0].colors = {span(0, 19201)}; }, "colour blocks"},
      {"an empty span", [&](AutoloopToSend& l) { l.tracks[0].colors = {span(100, 100)}; }, "colour blocks"},
      {"spans out of order", [&](AutoloopToSend& l) { l.tracks[0].colors = {span(2400, 4800), span(0, 2400)}; }, "colour blocks"},
      {"Main strobe 101", [](AutoloopToSend& l) { l.main.strobes = {{0, 10, 0, 101}}; }, "strobe"},
      {"Main movement shape", [](AutoloopToSend& l) { l.main.movements = {{0, 10, 10, 0, 0, {0, 0}, false}}; }, "movement shape"},
      {"Main movement speed", [](AutoloopToSend& l) { l.main.movements = {{0, 10, 1, 0, 0, {0, 2}, false}}; }, "movement speed or size"},
      {"intensity points at 0 and 0", [](AutoloopToSend& l) { l.tracks[0].intensity = {{0, 100, {{0, 1}, {0, 0.5}}}}; }, nullptr},
      {"an intensity point outside its block", [](AutoloopToSend& l) { l.tracks[0].intensity = {{10, 100, {{5, 1}}}}; }, "intensity points"},
      {"position cues at 0 and 0", [](AutoloopToSend& l) { l.tracks[0].positions = {{0, 100, {{0, testing::kHome, {}}, {0, testing::kHome, {}}}}}; }, "position cues"},
      {"a position span without cues", [](AutoloopToSend& l) { l.tracks[0].positions = {{0, 100, {}}}; }, "position cues"},
  };
  for (const LoopCase& c : cases) {
    // A new loop for each row, since several changes clear or append to its tracks.
    AutoloopToSend loop = colour_loop();
    c.change(loop);
    const auto failure = validate_autoloop(loop);
    if (c.failure) {
      // As in the look test, a wrong pass shows up as "(passed)" beside the expected reason.
      EXPECT_EQ(failure.value_or("(passed)"), c.failure) << c.title;
    } else {
      EXPECT_FALSE(failure) << c.title << ": " << *failure;
    }
  }
}

}  // namespace
}  // namespace lumvik
