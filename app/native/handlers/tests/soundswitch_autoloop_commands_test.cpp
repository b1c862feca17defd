// The autoloop send, slot listing, undo and sends list through the dispatcher, on a
// generated project: the answers' keys, their order and what each leaves out.
#include <gtest/gtest.h>

#include "soundswitch/generator/project_folder.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

// Serves as the project's id and as the venue of the autoloop and the look, so both are addressed
// to the project the test generates.
constexpr const char* kAutoloopClub = "c0ffee00-1234-4abc-9def-0123456789ab";

// The smallest autoloop the test needs: one track with a single intensity block from 0 to 2400,
// and one main intensity point. Only the slot varies.
json pulse(int slot) {
  return json{{"venue", kAutoloopClub}, {"slot", slot}, {"name", "Pulse"}, {"bars", 16}, {"fingerprint", "cd34"},
              {"tracks", json::array({json{{"node", 21}, {"intensity", json::array({json{{"start", 0}, {"end", 2400},
                                                                                  {"points", json::array({json{{"time", 0}, {"level", 1}}})}}})}}})},
              {"main", json{{"intensity", json::array({json{{"time", 0}, {"level", 0.5}}})}}}};
}

// A look that lights one cell. It goes out through its own command but appears in the same list of
// sends as the autoloops.
json look(int slot) {
  return json{{"venue", kAutoloopClub}, {"slot", slot}, {"name", "Red"}, {"fadeIn", 1}, {"lights", json::array({json{{"cell", 1}, {"intensity", 1}}})}};
}

TEST(SoundSwitchAutoloopCommands, send_list_undo_and_list_the_sends) {
  testing::TestApp app;
  const fs::path project = app.root() / "Club";
  // A real project folder has to exist first, since the commands below read it and write into it.
  ASSERT_TRUE(generator::write_project_folder(json{{"ssproj", {{"id", kAutoloopClub}, {"version", {{"major", 2}, {"minor", 11}}}}}}, project));
  const json path = project.string();

  const auto sent = app.call("soundswitch_send_autoloops", {{"path", path}, {"autoloops", json::array({pulse(40)})}});
  ASSERT_TRUE(sent.resolved) << sent.json;
  // Slot 40 held nothing before, so the answer says it replaced an empty one.
  EXPECT_EQ(sent.json, R"([{"slot":40,"replaced":{"kind":"empty"},"positions":[]}])");

  const auto slots = app.call("soundswitch_autoloop_slots", {{"path", path}});
  ASSERT_TRUE(slots.resolved) << slots.json;
  const auto list = ordered_json::parse(slots.json);
  // Every slot is listed, filled or not, so the entry for a slot is found at its number minus one:
  // slot 40 is list[39].
  ASSERT_EQ(list.size(), 128u);
  // Name and bars stay in the entry as null when a slot is empty, while reason and fingerprint
  // appear only in the states they belong to.
  EXPECT_EQ(list[0].dump(),
            R"({"number":1,"bank":0,"bankName":"Dynamic","place":1,"name":null,"bars":null,"state":"emptyNotFilled","reason":"firstFile"})");
  // The place is not the slot number: slots 40 and 41 of this bank are at places 16 and 17.
  EXPECT_EQ(list[39].dump(),
            R"({"number":40,"bank":0,"bankName":"Dynamic","place":16,"name":"Pulse","bars":16,"state":"own","fingerprint":"cd34"})");
  EXPECT_EQ(list[40].dump(),
            R"({"number":41,"bank":0,"bankName":"Dynamic","place":17,"name":null,"bars":null,"state":"empty"})");

  const auto looked = app.call("soundswitch_send_looks", {{"path", path}, {"looks", json::array({look(5)})}});
  ASSERT_TRUE(looked.resolved) << looked.json;
  const auto sends = ordered_json::parse(app.call("soundswitch_sends", {{"path", path}}).json);
  // Sends are listed oldest first: the autoloop at 0, the look at 1.
  ASSERT_EQ(sends["sends"].size(), 2u);
  const ordered_json& loop_send = sends["sends"][0];
  EXPECT_EQ(loop_send["autoloops"].dump(), std::string(R"([{"venue":")") + kAutoloopClub + R"(","slot":40,"name":"Pulse"}])");
  // An autoloop send leaves the files key out of the page's answer altogether.
  EXPECT_FALSE(loop_send.contains("files"));
  EXPECT_EQ(loop_send["backup"], "");
  const ordered_json& look_send = sends["sends"][1];
  EXPECT_EQ(look_send["autoloops"].dump(), "[]");
  EXPECT_EQ(look_send["looks"][0]["slot"], 5);
  EXPECT_TRUE(look_send["looks"][0].contains("slotSha256"));
  // Parsed as ordered_json, so the keys come out in the order they were written and the comparison
  // covers that order too.
  std::vector<std::string> keys;
  for (const auto& [key, value] : look_send.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"atMs", "looks", "autoloops", "backup", "beforeSha256", "afterSha256", "undoneAtMs"}));

  // A send is identified by its time, and an undo has to name the latest one.
  const std::uint64_t last = look_send["atMs"];
  const auto undone = app.call("soundswitch_undo_send", {{"path", path}, {"atMs", last}, {"force", false}});
  ASSERT_TRUE(undone.resolved) << undone.json;
  // The answer lists what was taken back, here the look alone; the autoloop list is present but
  // empty.
  EXPECT_EQ(undone.json, R"({"atMs":)" + std::to_string(last) + R"(,"looks":[{"venue":")" + kAutoloopClub +
                             R"(","slot":5,"name":"Red"}],"autoloops":[]})");
  // The look send is already undone, so asking for it again is refused instead of moving on to the
  // autoloop send before it.
  const auto again = app.call("soundswitch_undo_send", {{"path", path}, {"atMs", last}, {"force", false}});
  EXPECT_EQ(again.json, R"({"kind":"not-last-send","message":"the last send isn't the one asked to undo"})");
  const auto after = ordered_json::parse(app.call("soundswitch_sends", {{"path", path}}).json);
  // An undone send stays in the list and gets the time of its undo; the earlier send is untouched
  // and keeps null.
  EXPECT_TRUE(after["sends"][1]["undoneAtMs"].is_number());
  EXPECT_TRUE(after["sends"][0]["undoneAtMs"].is_null());
}

}  // namespace
}  // namespace lumvik
