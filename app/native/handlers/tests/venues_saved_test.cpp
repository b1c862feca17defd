// soundswitch_venues_saved: the venue file's modification time, or a CommandError object.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "support/test_app.h"

namespace lumvik {
namespace {

using nlohmann::json;

// One project folder goes through three states: no venue file, a plain file, and a folder under
// the file's name.
TEST(VenuesSaved, answers_the_modification_time_or_a_command_error) {
  testing::TestApp app;
  const auto project = app.root() / "Club.ssproj-folder";
  std::filesystem::create_directories(project);

  const auto missing = app.call("soundswitch_venues_saved", {{"path", project.string()}});
  EXPECT_FALSE(missing.resolved);
  EXPECT_EQ(missing.json, R"({"kind":"not-a-project","message":")" + project.string() +
                              " isn't a SoundSwitch project (no SoundSwitchVenues.bin)\"}");
  EXPECT_TRUE(missing.json.starts_with(R"({"kind":)"));

  const auto venue = project / "SoundSwitchVenues.bin";
  std::ofstream(venue) << "venues";
  // The first entry is the access time, the second the modification time. Only the second has the
  // half second, so the expected 1700000000 * 1000 + 500 proves which one is read.
  const timespec times[2] = {{1700000000, 0}, {1700000000, 500'000'000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, venue.c_str(), times, 0), 0);
  const auto saved = app.call("soundswitch_venues_saved", {{"path", project.string()}});
  EXPECT_TRUE(saved.resolved);
  EXPECT_EQ(saved.json, "1700000000500");

  // stat succeeds on a folder too, so this reaches the check of the file type, not the one for a
  // missing file.
  std::filesystem::remove(venue);
  std::filesystem::create_directory(venue);
  const auto folder = app.call("soundswitch_venues_saved", {{"path", project.string()}});
  EXPECT_EQ(json::parse(folder.json)["kind"], "not-a-file");
  EXPECT_EQ(json::parse(folder.json)["message"], venue.string() + " isn't a plain file");

  // A missing argument is answered with a plain JSON string, not with an object that has a kind.
  const auto no_path = app.call("soundswitch_venues_saved", json::object());
  EXPECT_EQ(no_path.json, json("invalid args `path` for command `soundswitch_venues_saved`: command "
                               "soundswitch_venues_saved missing required key path")
                              .dump());
}

}  // namespace
}  // namespace lumvik
