// The SoundSwitch reading commands under a test home: projects, read, venues saved, running.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "core/base/base64.h"
#include "soundswitch/generator/preferences_file.h"
#include "soundswitch/projects/project_list.h"
#include "soundswitch/projects/remembered_project.h"
#include "soundswitch/tests/named_process.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using generator::PlistForm;

// Creates the parent folders as needed and replaces what the file held. Binary mode keeps the
// bytes exactly as given.
void write_file(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// HOME points at a fresh folder while the test runs.
class TestHome {
 public:
  // The old value is copied before setenv runs, because the pointer from getenv may no longer be
  // valid afterwards.
  explicit TestHome(const fs::path& home) : home_(home) {
    if (const char* old = std::getenv("HOME")) old_ = old;
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
  }
  // A HOME that wasn't set is removed again, not left as an empty string, which programs may treat
  // differently.
  ~TestHome() {
    if (old_) ::setenv("HOME", old_->c_str(), 1);
    else ::unsetenv("HOME");
  }
  const fs::path& path() const { return home_; }

 private:
  fs::path home_;
  std::optional<std::string> old_;
};

TEST(SoundSwitchCommands, lists_the_projects_of_the_home_folder) {
  testing::TestApp app;
  // Declared after the app, so it is destroyed first and HOME is restored while the app's folder
  // still exists.
  TestHome home(app.root() / "home");
  EXPECT_EQ(app.call("soundswitch_projects").json, "[]");  // nothing installed

  const fs::path project = default_project_folder(home.path());
  write_file(project / "SoundSwitchVenues.bin", "v");
  fs::create_directory_symlink(project, home.path() / "linked.ssproj");
  const fs::path preferences = soundswitch_preferences_file(home.path());
  // Both spellings lead to the default project, one through a link and one with a trailing slash.
  // The answer must hold a single entry with the path as SoundSwitch wrote it, not the default
  // project a second time.
  for (const std::string& named : {(home.path() / "linked.ssproj").string(), project.string() + "/"}) {
    // The preferences may be stored as a binary or an XML plist, and both must give the same
    // answer.
    for (const PlistForm form : {PlistForm::binary, PlistForm::xml}) {
      const auto plist = generator::preferences_plist(named, form);
      write_file(preferences, std::string(plist.begin(), plist.end()));
      const auto answer = app.call("soundswitch_projects");
      EXPECT_TRUE(answer.resolved);
      EXPECT_EQ(answer.json, nlohmann::ordered_json::array({{{"path", named}, {"source", "openInSoundSwitch"}, {"exists", true}}}).dump());
    }
  }
  const auto only_default = nlohmann::ordered_json::array({{{"path", project.string()}, {"source", "default"}, {"exists", true}}});
  auto plist = generator::preferences_plist((home.path() / "Other.ssproj").string(), PlistForm::xml);
  // Spaces after the XML make the file one byte larger than the limit. It names Other.ssproj, so
  // an answer with just the default project shows that the file was ignored for its size.
  plist.resize(kPreferencesLimit + 1, ' ');
  write_file(preferences, std::string(plist.begin(), plist.end()));
  EXPECT_EQ(app.call("soundswitch_projects").json, only_default.dump());
  // The old file has to go first, since a link can't be created where a file exists.
  fs::remove(preferences);
  plist = generator::preferences_plist((home.path() / "Other.ssproj").string(), PlistForm::binary);
  write_file(home.path() / "elsewhere.plist", std::string(plist.begin(), plist.end()));
  // The linked plist is of normal size and names Other.ssproj, so its absence from the answer
  // shows that preferences behind a link aren't read.
  fs::create_symlink(home.path() / "elsewhere.plist", preferences);
  EXPECT_EQ(app.call("soundswitch_projects").json, only_default.dump());
}

TEST(SoundSwitchCommands, reads_a_project_with_its_keys_in_order) {
  testing::TestApp app;
  const fs::path project = app.root() / "Club.ssproj";
  std::string venues;
  // Multiplying by 7 and keeping the low byte runs through all 256 byte values, NUL included, so
  // the base64 round trip is tested with arbitrary binary data.
  for (int i = 0; i < 1000; ++i) venues += static_cast<char>(i * 7);
  write_file(project / "SoundSwitchVenues.bin", venues);
  write_file(project / ".ssproj", R"({"version":{"major":2,"minor":11,"hotfix":1,"build":77},"id":"abc"})");
  // The second entry is the modification time. 1700000000 s and 123456789 ns must come out as
  // 1700000000123 ms, with the rest of the nanoseconds cut off.
  const timespec times[2] = {{1700000000, 0}, {1700000000, 123'456'789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (project / "SoundSwitchVenues.bin").c_str(), times, 0), 0);

  const auto answer = app.call("soundswitch_read", {{"path", project.string()}});
  ASSERT_TRUE(answer.resolved) << answer.json;
  const auto read = nlohmann::ordered_json::parse(answer.json);
  std::vector<std::string> keys;
  for (const auto& [key, value] : read.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"path", "id", "version", "venues", "venuesSize", "venuesSavedMs"}));
  // The answer carries the resolved path, which can differ from the one asked for when the
  // temporary folder lies behind a link.
  EXPECT_EQ(read["path"], fs::canonical(project).string());
  EXPECT_EQ(read["id"], "abc");
  EXPECT_EQ(read["version"].dump(), R"({"major":2,"minor":11,"hotfix":1,"build":77})");
  const auto decoded = decode_base64(read["venues"].get<std::string>());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(std::string(decoded->begin(), decoded->end()), venues);
  EXPECT_EQ(read["venuesSize"], 1000);
  EXPECT_EQ(read["venuesSavedMs"], 1700000000123u);

  // The .ssproj file is optional: without it the project is still read, with a null version.
  fs::remove(project / ".ssproj");
  EXPECT_EQ(json::parse(app.call("soundswitch_read", {{"path", project.string()}}).json)["version"], nullptr);
  const auto missing = app.call("soundswitch_read", {{"path", (app.root() / "gone").string()}});
  EXPECT_FALSE(missing.resolved);
  EXPECT_EQ(missing.json, json({{"kind", "not-a-project"},
                                {"message", (app.root() / "gone").string() +
                                                " isn't a SoundSwitch project (no SoundSwitchVenues.bin)"}})
                              .dump());
}

TEST(SoundSwitchCommands, answers_when_the_venue_file_was_saved) {
  testing::TestApp app;
  const auto project = app.root() / "Club.ssproj";
  // The folder exists but has no venue file, and that file is what makes it a project.
  fs::create_directories(project);
  const auto missing = app.call("soundswitch_venues_saved", {{"path", project.string()}});
  EXPECT_FALSE(missing.resolved);
  EXPECT_EQ(missing.json, R"({"kind":"not-a-project","message":")" + project.string() +
                              " isn't a SoundSwitch project (no SoundSwitchVenues.bin)\"}");

  const auto venue = project / "SoundSwitchVenues.bin";
  write_file(venue, "venues");
  // Half a second past the full second, so an answer that dropped the fraction would end in 000
  // instead of 500.
  const timespec times[2] = {{1700000000, 0}, {1700000000, 500'000'000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, venue.c_str(), times, 0), 0);
  EXPECT_EQ(app.call("soundswitch_venues_saved", {{"path", project.string()}}).json, "1700000000500");

  fs::rename(venue, project / "real.bin");
  fs::create_symlink(project / "real.bin", venue);  // a link is no plain file, whatever it names
  const auto linked = app.call("soundswitch_venues_saved", {{"path", project.string()}});
  EXPECT_EQ(json::parse(linked.json)["kind"], "not-a-file");
  EXPECT_EQ(json::parse(linked.json)["message"], venue.string() + " isn't a plain file");

  // A missing argument is rejected with a plain string, unlike the objects with kind and message
  // that the command's own errors use.
  const auto no_path = app.call("soundswitch_venues_saved", json::object());
  EXPECT_EQ(no_path.json, json("invalid args `path` for command `soundswitch_venues_saved`: command "
                               "soundswitch_venues_saved missing required key path")
                              .dump());
}

TEST(SoundSwitchCommands, says_yes_while_a_process_named_soundswitch_runs) {
  testing::TestApp app;
  // The test has to start with no SoundSwitch running, or this first answer would already be yes.
  EXPECT_EQ(app.call("soundswitch_running").json, "\"no\"");
  for (const char* name : {"SoundSwitch", "SoundSwitch.exe"}) {
    // Lives for one pass of the loop, so the first process is gone before the second starts and
    // both are gone before the final check. Each name is therefore tested on its own.
    const testing::NamedProcess soundswitch(name);
    ASSERT_TRUE(soundswitch.started());
    EXPECT_EQ(app.call("soundswitch_running").json, "\"yes\"") << name;
  }
  EXPECT_EQ(app.call("soundswitch_running").json, "\"no\"");
}

}  // namespace
}  // namespace lumvik
