// The look send commands end to end through the dispatcher, on a generated project.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "soundswitch/generator/project_folder.h"
#include "support/test_app.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The generated projects carry this id, so a look that names it finds its venue.
constexpr const char* kClub = "c0ffee00-1234-4abc-9def-0123456789ab";

// Only the slot varies. Two sends to one slot therefore carry the same look, and "replaced" can
// differ only through what the project already holds.
json red_look(int slot) {
  return json{{"venue", kClub}, {"slot", slot}, {"name", "Red"}, {"fadeIn", 1},
              {"lights", json::array({json{{"cell", 1}, {"intensity", 1}}})}, {"fingerprint", "ab12"}};
}

// A copy of `sleep` named SoundSwitch, running until the object ends.
class FakeSoundSwitch {
 public:
  // Returns once the child shows the new name, or after about a second (100 waits of 10 ms)
  // without it. The argument "30" ends the sleep by itself should the destructor never run.
  explicit FakeSoundSwitch(const fs::path& folder) {
    const fs::path binary = folder / "SoundSwitch";
    fs::create_directories(folder);
    fs::copy_file("/bin/sleep", binary, fs::copy_options::overwrite_existing);
    // The child does nothing but exec, and leaves through _exit when that fails, so it never runs
    // on into the test's own code.
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execl(binary.c_str(), "SoundSwitch", "30", nullptr);
      ::_exit(127);
    }
    // The process table shows the new name once exec is done.
    for (int i = 0; i < 100 && !named(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Killing alone would leave a zombie in the process table; waitpid removes the entry before the
  // next step runs.
  ~FakeSoundSwitch() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  // Until exec, the child still has the test program's name here. The kernel keeps at most 15
  // characters in comm, and "SoundSwitch" has 11, so the whole name can be compared. An unreadable
  // file leaves the name empty, which counts as not yet named.
  bool named() const {
    std::ifstream comm("/proc/" + std::to_string(pid_) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name == "SoundSwitch";
  }
  pid_t pid_ = -1;
};

// The steps share one project and build on each other: the second send replaces what the first
// wrote, and the later slot list still shows that look.
TEST(SoundSwitchSendCommands, send_looks_and_list_the_slots) {
  testing::TestApp app;
  const fs::path project = app.root() / "Club";
  ASSERT_TRUE(generator::write_project_folder(
      json{{"ssproj", {{"id", kClub}, {"version", {{"major", 2}, {"minor", 11}, {"hotfix", 7}}}}}, {"venueFile", "sample"}}, project));
  const auto sent = app.call("soundswitch_send_looks", {{"path", project.string()}, {"looks", json::array({red_look(5)})}});
  ASSERT_TRUE(sent.resolved) << sent.json;
  EXPECT_EQ(sent.json, R"([{"slot":5,"replaced":false,"position":null}])");
  const auto again = app.call("soundswitch_send_looks", {{"path", project.string()}, {"looks", json::array({red_look(5)})}});
  EXPECT_EQ(again.json, R"([{"slot":5,"replaced":true,"position":null}])");

  // An empty list is an error, not a send that changes nothing.
  const auto empty = app.call("soundswitch_send_looks", {{"path", project.string()}, {"looks", json::array()}});
  EXPECT_FALSE(empty.resolved);
  EXPECT_EQ(empty.json, R"({"kind":"invalid","message":"the look can't be sent: no looks"})");
  const auto bad_venue = app.call("soundswitch_look_slots", {{"path", project.string()}, {"venue", "club"}});
  EXPECT_EQ(bad_venue.json, R"({"kind":"no-venue","message":"not a venue id: club"})");

  const fs::path backups = app.root() / "data" / "soundswitch-backups";
  {
    FakeSoundSwitch running(app.root() / "bin");
    // The sends above may have left this folder. With it gone, its absence after each later call
    // proves that the call didn't make it.
    fs::remove_all(backups);
    const auto refused = app.call("soundswitch_send_looks", {{"path", project.string()}, {"looks", json::array({red_look(6)})}});
    EXPECT_EQ(refused.json, R"({"kind":"soundswitch-running","message":"SoundSwitch is open"})");
    EXPECT_FALSE(fs::exists(backups));
    // A running SoundSwitch blocks sends only; the slots can still be read.
    const auto slots = app.call("soundswitch_look_slots", {{"path", project.string()}, {"venue", kClub}});
    ASSERT_TRUE(slots.resolved) << slots.json;
    const auto list = nlohmann::ordered_json::parse(slots.json);
    // Slots count from 1 and the list from 0, so slot 5 is list[4].
    ASSERT_EQ(list.size(), 128u);
    // The log went with the removed backups: slot 5 is no longer known as own.
    EXPECT_EQ(list[4].dump(), R"({"number":5,"name":"Red","empty":false,"own":false,"fingerprint":null,"bank":"Warm"})");
    // Slot 6 is still empty, as the send to it was refused; an empty slot has its number as its
    // name.
    EXPECT_EQ(list[5].dump(), R"({"number":6,"name":"6","empty":true,"own":false,"fingerprint":null,"bank":"Warm"})");
    // Reads make no backup folder; neither does a send refused before it writes.
    app.call("soundswitch_autoloop_slots", {{"path", project.string()}});
    app.call("soundswitch_sends", {{"path", project.string()}});
    // The answer isn't looked at: what counts is that no backup folder appears.
    app.call("soundswitch_look_slots", {{"path", "/"}, {"venue", kClub}});
    EXPECT_FALSE(fs::exists(backups));
  }
}

// Here the backups stay in place, so the log still knows the sent look.
TEST(SoundSwitchSendCommands, answer_own_slots_with_their_fingerprint_and_refuse_other_versions) {
  testing::TestApp app;
  const fs::path project = app.root() / "Club";
  ASSERT_TRUE(generator::write_project_folder(json{{"ssproj", {{"id", kClub}, {"version", {{"major", 2}, {"minor", 11}}}}}}, project));
  ASSERT_TRUE(app.call("soundswitch_send_looks", {{"path", project.string()}, {"looks", json::array({red_look(33)})}}).resolved);
  const auto list = nlohmann::ordered_json::parse(app.call("soundswitch_look_slots", {{"path", project.string()}, {"venue", kClub}}).json);
  // Own slots give back the fingerprint sent with the look, here the "ab12" of red_look.
  EXPECT_EQ(list[32].dump(), R"({"number":33,"name":"Red","empty":false,"own":true,"fingerprint":"ab12","bank":"Cold"})");

  const fs::path newer = app.root() / "Newer";
  // Only the minor version differs from the project above. The hotfix is left out and shows as 0
  // in the message, 2.12.0.
  ASSERT_TRUE(generator::write_project_folder(json{{"ssproj", {{"id", kClub}, {"version", {{"major", 2}, {"minor", 12}}}}}}, newer));
  const auto refused = app.call("soundswitch_send_looks", {{"path", newer.string()}, {"looks", json::array({red_look(5)})}});
  EXPECT_EQ(refused.json, R"({"kind":"unknown-version","message":"the project is from SoundSwitch 2.12.0; lumvik knows 2.11"})");
}

}  // namespace
}  // namespace lumvik
