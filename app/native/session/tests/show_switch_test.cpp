/*
 * Tests show switching against a real shows store on disk and a fake live side that logs each
 * call. Each case builds its own fixture, so revisions count from 0. The checks compare the index
 * file, the store in memory and the log, which also shows whether the recording slot was held at
 * each step.
 */
#include "app/native/session/show_switch.h"

#include <gtest/gtest.h>

#include "app/native/session/tests/fake_live.h"
#include "app/native/state/app_state.h"
#include "core/shows/tests/scratch_folder.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using stores_test::error_of;
using stores_test::FakeLive;
using stores_test::file_text;
using stores_test::put_file;
using stores_test::ScratchFolder;

// An AppState whose shows store holds "club" (active) and "gala".
struct ShowSwitchFixture {
  ScratchFolder root;
  AppState state{AppPaths{}};
  FakeLive live;

  ShowSwitchFixture() {
    put_file(root / "shows" / "index.json",
             R"({"active":"club","shows":[{"id":"club","name":"Club"},{"id":"gala","name":"Gala"}]})");
    *state.shows_store.lock() = *load_shows_store(root / "shows", root / "Recordings");
  }
  std::string index_text() { return file_text(root / "shows" / "index.json"); }
  std::uint64_t revision() { return state.shows_store.lock()->revision; }
  std::string active() { return state.shows_store.lock()->index.active; }
};

TEST(ShowSwitch, RefusalsChangeNothing) {
  struct Case {
    const char* label;
    bool recording;
    const char* id;
    // Makes the index write fail after the id was accepted.
    bool block_index_write;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"while recording", true, "gala", false, "Stop recording before changing shows."},
      {"unknown id", false, "nope", false, "There is no show \u201Cnope\u201D."},
      {"a folder that is not listed", false, "stray", false, "There is no show \u201Cstray\u201D."},
      {"index cannot be written", false, "gala", true, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ShowSwitchFixture f;
    // A folder on disk without an index entry: being listed decides, not the folder's existence.
    fs::create_directories(f.root / "shows" / "stray");
    // A directory sitting where the temporary index file goes makes the write fail with "Is a
    // directory", even for a listed show.
    if (c.block_index_write) fs::create_directories(f.root / "shows" / "index.json.tmp");
    f.live.recording = c.recording;
    const std::string before = f.index_text();
    EXPECT_EQ(error_of(switch_active_show(f.state, f.live, c.id)), c.expected);
    EXPECT_EQ(f.index_text(), before);
    EXPECT_EQ(f.revision(), 0u);
    EXPECT_EQ(f.active(), "club");
    // One entry means that the refusal came before the replay was stopped.
    EXPECT_EQ(f.live.log, std::vector<std::string>{"hold recording slot"});  // no replay stop, no reset
    // Every refusal path must release the slot, or the next recording or switch would block.
    EXPECT_FALSE(f.live.slot_held());
  }
}

TEST(ShowSwitch, SwitchesUnderTheLockOrderAndEmptiesTheStage) {
  for (const char* id : {"gala", "club"}) {  // switching to the active show is not short-cut
    SCOPED_TRACE(id);
    ShowSwitchFixture f;
    ASSERT_EQ(error_of(switch_active_show(f.state, f.live, id)), "ok");
    EXPECT_EQ(f.active(), id);
    EXPECT_EQ(parse_shows_index(f.index_text())->active, id);
    // Exactly one raise per switch, from 0 to 1, even when "club" was already active.
    EXPECT_EQ(f.revision(), 1u);
    // The order matters as much as the entries: the replay ends under the slot, the DMX reset
    // comes after its release.
    EXPECT_EQ(f.live.log, (std::vector<std::string>{"hold recording slot", "stop replay (recording slot held)",
                                                    "reset dmx (recording slot free)"}));
  }
}

TEST(ShowSwitch, EnsureNotRecordingOnlyChecks) {
  ShowSwitchFixture f;
  EXPECT_EQ(error_of(ensure_not_recording(f.live)), "ok");
  f.live.recording = true;
  EXPECT_EQ(error_of(ensure_not_recording(f.live)), "Stop recording before changing shows.");
  // The early check must not keep the lock after it returns.
  EXPECT_FALSE(f.live.slot_held());
}

}  // namespace
}  // namespace lumvik
