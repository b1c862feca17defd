#include "app/native/handlers/shows_ops.h"

#include <gtest/gtest.h>

#include "app/native/session/tests/fake_live.h"
#include "app/native/shell/shell_port.h"
#include "app/native/state/app_state.h"
#include "core/shows/tests/scratch_folder.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using stores_test::FakeLive;
using stores_test::file_text;
using stores_test::put_file;
using stores_test::ScratchFolder;

class RecordingShell final : public ShellPort {
 public:
  std::vector<std::string> sent;  // "window event payload"
  void emit_all(std::string_view event, std::string payload) override {
    sent.push_back("* " + std::string(event) + " " + payload);
  }
  void emit_to(std::string_view window, std::string_view event, std::string payload) override {
    sent.push_back(std::string(window) + " " + std::string(event) + " " + payload);
  }
  std::shared_ptr<ByteChannel> channel(std::string_view, std::uint64_t) override { return nullptr; }
};

// Shows "club" (active) and "gala", each with a document and a recordings folder.
struct Fixture {
  ScratchFolder root;
  AppState state{AppPaths{}};
  FakeLive live;
  RecordingShell shell;

  Fixture() {
    put_file(root / "shows" / "index.json",
             R"({"active":"club","shows":[{"id":"club","name":"Club"},{"id":"gala","name":"Gala"}]})");
    put_file(root / "shows" / "club" / "show.json", R"({"version":3,"name":"club"})");
    put_file(root / "shows" / "gala" / "show.json", R"({"version":3,"name":"gala"})");
    put_file(root / "Recordings" / "club" / "a.lumvikrec", "");
    put_file(root / "Recordings" / "gala" / "b.lumvikrec", "");
    *state.shows_store.lock() = *load_shows_store(root / "shows", root / "Recordings");
  }
  ShowsIndex index() { return state.shows_store.lock()->index; }
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const ShowInfo& show : index().shows) out.push_back(show.id);
    return out;
  }
};

std::string error_of(const Result<void>& result) { return result ? "ok" : result.error().message; }

TEST(ShowCommands, SaveThenLoadGivesTheDocumentAndTellsTheMiniWindow) {
  Fixture f;
  const Json show = Json::parse(R"({"version":4,"fixtures":[{"id":"a"}]})");
  ASSERT_EQ(error_of(save_show(f.state, f.shell, "gala", show)), "ok");
  EXPECT_EQ(**load_show(f.state, "gala"), show);
  EXPECT_EQ(f.shell.sent, std::vector<std::string>{"mini lumvik://show-saved \"gala\""});

  EXPECT_EQ(error_of(save_show(f.state, f.shell, "nope", show)), "There is no show \u201Cnope\u201D.");
  EXPECT_EQ(f.shell.sent.size(), 1u);  // nothing after a failed save
}

TEST(ShowCommands, CreateListsTheShowAndSwitchesToIt) {
  for (bool with_stage : {false, true}) {
    SCOPED_TRACE(with_stage);
    Fixture f;
    const Json stage = Json::parse(R"({"version":4,"space":"tent"})");
    ASSERT_EQ(error_of(create_show(f.state, f.live, "  Club  ", with_stage ? &stage : nullptr)), "ok");
    EXPECT_EQ(f.index().shows.back(), (ShowInfo{"club-2", "Club"}));
    EXPECT_EQ(f.index().active, "club-2");
    EXPECT_TRUE(fs::is_directory(f.root / "shows" / "club-2"));
    auto loaded = load_show(f.state, "club-2");
    if (with_stage) {
      EXPECT_EQ(**loaded, stage);
    } else {
      EXPECT_EQ(*loaded, std::nullopt);
    }
    EXPECT_EQ(f.live.log.back(), "reset dmx (recording slot free)");
  }
  Fixture f;
  const Json null_stage;
  ASSERT_EQ(error_of(create_show(f.state, f.live, "Tent", &null_stage)), "ok");
  EXPECT_FALSE(fs::exists(f.root / "shows" / "tent" / "show.json"));
}

TEST(ShowCommands, CreateAndDuplicateAreRefusedWhileRecordingRenameIsNot) {
  Fixture f;
  f.live.recording = true;
  const std::string before = file_text(f.root / "shows" / "index.json");
  EXPECT_EQ(error_of(create_show(f.state, f.live, "New", nullptr)), "Stop recording before changing shows.");
  EXPECT_EQ(error_of(duplicate_show(f.state, f.live, "club", "Copy")), "Stop recording before changing shows.");
  EXPECT_FALSE(fs::exists(f.root / "shows" / "new"));
  EXPECT_FALSE(fs::exists(f.root / "shows" / "copy"));
  EXPECT_EQ(file_text(f.root / "shows" / "index.json"), before);

  ASSERT_EQ(error_of(rename_show(f.state, "gala", " Gala night ")), "ok");
  EXPECT_EQ(f.index().shows[1], (ShowInfo{"gala", "Gala night"}));
  EXPECT_EQ(error_of(rename_show(f.state, "gala", "")), "A show's name is 1\u201360 characters.");
  EXPECT_EQ(error_of(rename_show(f.state, "x", "X")), "There is no show \u201Cx\u201D.");
}

TEST(ShowCommands, DuplicateCopiesTheDocumentAndSwitches) {
  Fixture f;
  ASSERT_EQ(error_of(duplicate_show(f.state, f.live, "gala", "Gala")), "ok");
  EXPECT_EQ(f.index().active, "gala-2");
  EXPECT_EQ(**load_show(f.state, "gala-2"), Json::parse(R"({"version":3,"name":"gala"})"));
}

TEST(ShowCommands, DeletingTheActiveShowHoldsTheRecordingSlotThroughout) {
  Fixture f;
  bool folder_gone_while_held = false;
  f.live.on_stop_replay = [&] { folder_gone_while_held = !fs::exists(f.root / "shows" / "club") && f.live.slot_held(); };
  ASSERT_EQ(error_of(delete_show(f.state, f.live, "club", false)), "ok");
  EXPECT_TRUE(folder_gone_while_held);
  EXPECT_EQ(f.ids(), std::vector<std::string>{"gala"});
  EXPECT_EQ(f.index().active, "gala");
  EXPECT_EQ(f.live.log, (std::vector<std::string>{"hold recording slot", "stop replay (recording slot held)",
                                                  "reset dmx (recording slot free)",
                                                  "restart node (recording slot free)"}));
  EXPECT_TRUE(fs::exists(f.root / "Recordings" / "club" / "a.lumvikrec"));  // recordings kept
  // The kept recordings folder keeps its id taken.
  ASSERT_EQ(error_of(create_show(f.state, f.live, "Club", nullptr)), "ok");
  EXPECT_EQ(f.index().active, "club-2");

  EXPECT_EQ(error_of(delete_show(f.state, f.live, "gala", true)), "ok");
  EXPECT_FALSE(fs::exists(f.root / "Recordings" / "gala"));
  EXPECT_EQ(error_of(delete_show(f.state, f.live, "club-2", false)),
            "This is the only show; make another before deleting it.");
}

TEST(ShowCommands, DeleteRefusalsAndTheInactiveShow) {
  Fixture f;
  f.live.recording = true;
  EXPECT_EQ(error_of(delete_show(f.state, f.live, "club", true)), "Stop recording before changing shows.");
  EXPECT_TRUE(fs::exists(f.root / "shows" / "club" / "show.json"));
  EXPECT_EQ(error_of(delete_show(f.state, f.live, "../gala", true)), "There is no show \u201C../gala\u201D.");
  // An inactive show is deleted while recording, touching nothing live.
  f.live.log.clear();
  ASSERT_EQ(error_of(delete_show(f.state, f.live, "gala", true)), "ok");
  EXPECT_TRUE(f.live.log.empty());
  EXPECT_FALSE(fs::exists(f.root / "shows" / "gala"));
  EXPECT_TRUE(fs::exists(f.root / "Recordings" / "club" / "a.lumvikrec"));
}

TEST(ShowCommands, DeleteNeverReachesOutsideTheShowsOwnFolder) {
  Fixture f;
  ScratchFolder outside;
  put_file(outside / "precious.txt", "keep");
  // A listed show whose folders are links to a folder elsewhere.
  fs::remove_all(f.root / "shows" / "gala");
  fs::create_directory_symlink(outside.path(), f.root / "shows" / "gala");
  fs::remove_all(f.root / "Recordings" / "gala");
  fs::create_directory_symlink(outside.path(), f.root / "Recordings" / "gala");
  ASSERT_EQ(error_of(delete_show(f.state, f.live, "gala", true)), "ok");
  EXPECT_EQ(file_text(outside / "precious.txt"), "keep");
  EXPECT_FALSE(fs::exists(f.root / "shows" / "gala"));
}

TEST(ShowCommands, CountsAShowsRecordings) {
  Fixture f;
  EXPECT_EQ(*count_show_recordings(f.state, "club"), 0u);  // an empty file is no readable recording
  fs::remove_all(f.root / "Recordings" / "gala");
  EXPECT_EQ(*count_show_recordings(f.state, "gala"), 0u);
  EXPECT_EQ(count_show_recordings(f.state, "..").error().message, "There is no show \u201C..\u201D.");
}

TEST(ShowCommands, ExportsOnlyAWholePdfToTheChosenFile) {
  ScratchFolder root;
  EXPECT_EQ(error_of(export_plan_pdf((root / "a.pdf").string(), "%PDF")), "not a PDF");
  EXPECT_EQ(error_of(export_plan_pdf((root / "a.pdf").string(), "<html>")), "not a PDF");
  const std::string pdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n";
  put_file(root / "a.tmp", "mine");
  ASSERT_EQ(error_of(export_plan_pdf((root / "a.pdf").string(), pdf)), "ok");
  EXPECT_EQ(file_text(root / "a.pdf"), pdf);
  EXPECT_EQ(file_text(root / "a.tmp"), "mine");
  EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 2);
  EXPECT_EQ(error_of(export_plan_pdf((root / "none" / "a.pdf").string(), pdf)),
            (root / "none" / "a.pdf").string() + ": No such file or directory");
  EXPECT_EQ(error_of(export_plan_pdf(std::string("a\0b.pdf", 7), pdf)), "path contains a NUL character");
}

}  // namespace
}  // namespace lumvik
