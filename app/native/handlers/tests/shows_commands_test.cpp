/*
 * Sends show and fixture commands through the dispatcher and checks both the answers and what they
 * leave behind. Each test opens the app's stores first, then works on them in sequence, so later
 * expectations depend on the earlier calls: revisions add up, and a saved show must survive a
 * switch away and back. The two helpers turn an answer into its value or its rejection text and
 * fail the test if it went the other way.
 */
#include "app/native/handlers/register_commands.h"

#include <gtest/gtest.h>

#include "app/native/handlers/shows_setup.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

using nlohmann::json;
using testing::TestApp;

json value_of(const testing::Answer& answer) {
  EXPECT_TRUE(answer.resolved) << answer.json;
  return json::parse(answer.json);
}

// The rejections read here are plain JSON strings. One that carries an object, such as a code with
// a message, would make get throw.
std::string rejection_of(const testing::Answer& answer) {
  EXPECT_FALSE(answer.resolved) << answer.json;
  return json::parse(answer.json).get<std::string>();
}

TEST(ShowCommandsThroughTheDispatcher, CreateSaveAndSwitchBackAndForth) {
  TestApp app;
  ASSERT_TRUE(open_app_stores(app.state).has_value());

  json status = value_of(app.call("create_show", {{"name", "Gala night"}, {"stage", nullptr}}));
  EXPECT_EQ(status["activeShow"], "gala-night");
  EXPECT_EQ(status["shows"], json::parse(R"([{"id":"my-venue","name":"My venue"},{"id":"gala-night","name":"Gala night"}])"));
  EXPECT_EQ(status["showsRev"], 3);  // default show, the new listing, the switch
  EXPECT_EQ(status["recordingsDir"], (app.state.paths.recordings_root / "gala-night").string());
  // The show was made without a stage, so there is no document yet and loading answers null.
  EXPECT_EQ(value_of(app.call("load_show", {{"id", "gala-night"}})), nullptr);

  const json show = {{"version", 9}, {"fixtures", json::array({{{"id", "f1"}}})}};
  EXPECT_EQ(value_of(app.call("save_show", {{"id", "gala-night"}, {"show", show}})), nullptr);
  status = value_of(app.call("switch_show", {{"id", "my-venue"}}));
  EXPECT_EQ(status["activeShow"], "my-venue");
  status = value_of(app.call("switch_show", {{"id", "gala-night"}}));
  EXPECT_EQ(status["activeShow"], "gala-night");
  // Only the two switches count, 3 to 4 to 5; saving the document in between leaves the revision
  // alone.
  EXPECT_EQ(status["showsRev"], 5);
  EXPECT_EQ(value_of(app.call("load_show", {{"id", "gala-night"}})), show);

  // Other events may be sent as well, so just the save notice is picked out. It must go once, to
  // the mini window, with the show's id as its JSON payload.
  std::vector<std::string> saved;
  for (const auto& event : app.shell.events()) {
    if (event.name == "lumvik://show-saved") saved.push_back(event.window + " " + event.payload);
  }
  EXPECT_EQ(saved, std::vector<std::string>{"mini \"gala-night\""});

  EXPECT_EQ(rejection_of(app.call("switch_show", {{"id", "nope"}})), "There is no show \u201Cnope\u201D.");
  // An id that climbs out of the folder is refused like any unknown id, even with deleteRecordings
  // set.
  EXPECT_EQ(rejection_of(app.call("delete_show", {{"id", "../my-venue"}, {"deleteRecordings", true}})),
            "There is no show \u201C../my-venue\u201D.");
  EXPECT_EQ(value_of(app.call("count_show_recordings", {{"id", "my-venue"}})), 0);
  // The active show is deleted here, so the app has to fall back to the remaining one.
  status = value_of(app.call("delete_show", {{"id", "gala-night"}, {"deleteRecordings", true}}));
  EXPECT_EQ(status["activeShow"], "my-venue");
  // The path was never granted, yet the answer is about the content: the PDF check comes before
  // the grant check.
  EXPECT_EQ(rejection_of(app.call("export_plan_pdf", {{"path", (app.root() / "plan.pdf").string()}, {"pdf", "%PDF"}})),
            "not a PDF");
}

TEST(FixtureCommandsThroughTheDispatcher, SaveListReadAndDelete) {
  TestApp app;
  ASSERT_TRUE(open_app_stores(app.state).has_value());
  EXPECT_EQ(value_of(app.call("list_user_fixtures")), json::parse(R"({"fixtures":[],"broken":[]})"));
  const json lamp = {{"id", "user/lamp"}, {"name", "Lamp"}};
  EXPECT_EQ(value_of(app.call("save_user_fixture", {{"fixture", lamp}})), nullptr);
  EXPECT_EQ(value_of(app.call("list_user_fixtures"))["fixtures"], json::array({lamp}));

  const std::string file = (app.root() / "lamp-export.json").string();
  // No save dialog has answered this path, so the export is refused and must not create the file.
  EXPECT_EQ(rejection_of(app.call("export_fixture_file", {{"path", file}, {"file", {{"fixtures", json::array({lamp})}}}})),
            kNotChosenText);
  EXPECT_FALSE(std::filesystem::exists(file));
  // Stands in for the save dialog's answer; the same call then succeeds.
  grant_save_path(*app.state.save_grants.lock(), file);
  EXPECT_EQ(value_of(app.call("export_fixture_file", {{"path", file}, {"file", {{"fixtures", json::array({lamp})}}}})),
            nullptr);
  EXPECT_EQ(value_of(app.call("read_fixture_file", {{"path", file}})), json({{"fixtures", json::array({lamp})}}));
  // The explicit length 3 keeps the NUL inside the string; without it the path would end after
  // "a".
  EXPECT_EQ(rejection_of(app.call("read_fixture_file", {{"path", std::string("a\0b", 3)}})),
            "path contains a NUL character");

  EXPECT_EQ(value_of(app.call("delete_user_fixture", {{"id", "user/lamp"}})), nullptr);
  // A second delete is an error and not a silent success.
  EXPECT_EQ(rejection_of(app.call("delete_user_fixture", {{"id", "user/lamp"}})), "no fixture user/lamp");
}

}  // namespace
}  // namespace lumvik
