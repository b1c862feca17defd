/*
 * Checks the show operations directly, below the dispatcher, against real folders on disk. The
 * fixture writes two shows and loads the store from them; a fake live session logs what the
 * operations do to it, and a recording shell keeps the events they send. Most tests then compare
 * three things after a call: the result text, where "ok" means success, the index in memory, and
 * the files left on disk. Refusals matter as much as successes, since they must leave files and
 * live session as they were.
 */
#include "app/native/handlers/shows_ops.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/native/session/tests/fake_live.h"
#include "app/native/shell/shell_port.h"
#include "app/native/state/app_state.h"
#include "core/shows/tests/scratch_folder.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using stores_test::error_of;
using stores_test::FakeLive;
using stores_test::file_text;
using stores_test::put_file;
using stores_test::ScratchFolder;

// Writes each event down as one line of text, with "*" in place of the window for those sent to
// all windows. It offers no byte channel, so code under test that asks for one gets null.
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
struct ShowsOpsFixture {
  ScratchFolder root;
  // Built with empty paths: the tests reach the disk through the store loaded in the constructor,
  // which has its own folders under root.
  AppState state{AppPaths{}};
  FakeLive live;
  RecordingShell shell;

  // The files must be in place before the store is loaded at the end, because the index and its
  // active show come from index.json.
  ShowsOpsFixture() {
    put_file(root / "shows" / "index.json",
             R"({"active":"club","shows":[{"id":"club","name":"Club"},{"id":"gala","name":"Gala"}]})");
    put_file(root / "shows" / "club" / "show.json", R"({"version":3,"name":"club"})");
    put_file(root / "shows" / "gala" / "show.json", R"({"version":3,"name":"gala"})");
    put_file(root / "Recordings" / "club" / "a.lumvikrec", "");
    put_file(root / "Recordings" / "gala" / "b.lumvikrec", "");
    *state.shows_store.lock() = *load_shows_store(root / "shows", root / "Recordings");
  }
  // Returns a copy, and the lock is released with the statement, so a test can call an operation
  // right afterwards without blocking on the store.
  ShowsIndex index() { return state.shows_store.lock()->index; }
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const ShowInfo& show : index().shows) out.push_back(show.id);
    return out;
  }
};

TEST(ShowCommands, SaveThenLoadGivesTheDocumentAndTellsTheMiniWindow) {
  ShowsOpsFixture f;
  const Json show = Json::parse(R"({"version":4,"fixtures":[{"id":"a"}]})");
  ASSERT_EQ(error_of(save_show(f.state, f.shell, "gala", show)), "ok");
  // The first star opens the result, the second the optional document inside it; a show without a
  // document loads successfully as nullopt.
  EXPECT_EQ(**load_show(f.state, "gala"), show);
  EXPECT_EQ(f.shell.sent, std::vector<std::string>{"mini lumvik://show-saved \"gala\""});

  EXPECT_EQ(error_of(save_show(f.state, f.shell, "nope", show)), "There is no show \u201Cnope\u201D.");
  EXPECT_EQ(f.shell.sent.size(), 1u);  // nothing after a failed save
}

// What is not a show is refused before anything is written, and a refusal never carries a
// huge input back.
TEST(ShowCommands, RefusesDocumentsThatAreNotShowsAndNamesPastTheirBounds) {
  ShowsOpsFixture f;
  const std::string before = file_text(f.root / "shows" / "gala" / "show.json");
  const std::string index_before = file_text(f.root / "shows" / "index.json");
  // Ten million characters, used both as a document and as a name and id, to show that refusals
  // stay short.
  const std::string huge(10'000'000, 'x');
  const std::string not_a_show(kNotAShowText);
  // A number, an empty string, an array and a huge string: none is a JSON object, so save and
  // create must refuse them all with the same text.
  const Json refused[] = {Json(1), Json(""), Json::array(), Json(huge)};
  for (const Json& document : refused) {
    // The label is cut to 20 characters, or a failure would print the whole huge string.
    SCOPED_TRACE(document.dump().substr(0, 20));
    EXPECT_EQ(error_of(save_show(f.state, f.shell, "gala", document)), not_a_show);
    EXPECT_EQ(error_of(create_show(f.state, f.live, "Tent", &document)), not_a_show);
  }
  EXPECT_EQ(error_of(create_show(f.state, f.live, huge, nullptr)), "A show's name is 1\u201360 characters.");
  // The document is a valid object here, so the refusal is about the id. Its text names the show,
  // and the limit of 300 proves that the id is shortened.
  EXPECT_LT(error_of(save_show(f.state, f.shell, huge, Json::object())).size(), 300u);
  // Comparing both files with their earlier text proves that the refusals came before any write.
  EXPECT_EQ(file_text(f.root / "shows" / "gala" / "show.json"), before);
  EXPECT_EQ(file_text(f.root / "shows" / "index.json"), index_before);
  EXPECT_TRUE(f.shell.sent.empty());
}

TEST(ShowCommands, CreateListsTheShowAndSwitchesToIt) {
  for (bool with_stage : {false, true}) {
    SCOPED_TRACE(with_stage);
    ShowsOpsFixture f;
    const Json stage = Json::parse(R"({"version":4,"space":"tent"})");
    // The name is trimmed to "Club", which would give the id "club". That one is taken, so the new
    // show gets "club-2" while its name stays "Club".
    ASSERT_EQ(error_of(create_show(f.state, f.live, "  Club  ", with_stage ? &stage : nullptr)), "ok");
    EXPECT_EQ(f.index().shows.back(), (ShowInfo{"club-2", "Club"}));
    EXPECT_EQ(f.index().active, "club-2");
    EXPECT_TRUE(fs::is_directory(f.root / "shows" / "club-2"));
    auto loaded = load_show(f.state, "club-2");
    if (with_stage) {
      EXPECT_EQ(**loaded, stage);
    } else {
      // Without a stage the show has a folder and an index entry but no document.
      EXPECT_EQ(*loaded, std::nullopt);
    }
    // The reset comes last and with the recording slot free, so the switch must have let go of the
    // slot by then.
    EXPECT_EQ(f.live.log.back(), "reset dmx (recording slot free)");
  }
  ShowsOpsFixture f;
  // A JSON null counts as no stage at all: creation succeeds and writes no show.json, where the
  // other values that aren't objects are refused.
  const Json null_stage;
  ASSERT_EQ(error_of(create_show(f.state, f.live, "Tent", &null_stage)), "ok");
  EXPECT_FALSE(fs::exists(f.root / "shows" / "tent" / "show.json"));
}

TEST(ShowCommands, CreateAndDuplicateAreRefusedWhileRecordingRenameIsNot) {
  ShowsOpsFixture f;
  f.live.recording = true;
  const std::string before = file_text(f.root / "shows" / "index.json");
  EXPECT_EQ(error_of(create_show(f.state, f.live, "New", nullptr)), "Stop recording before changing shows.");
  EXPECT_EQ(error_of(duplicate_show(f.state, f.live, "club", "Copy")), "Stop recording before changing shows.");
  // The refusal must come before the folder is made, or a leftover "new" or "copy" would keep that
  // id taken.
  EXPECT_FALSE(fs::exists(f.root / "shows" / "new"));
  EXPECT_FALSE(fs::exists(f.root / "shows" / "copy"));
  EXPECT_EQ(file_text(f.root / "shows" / "index.json"), before);

  // Renaming is allowed while recording because the id, and with it the folders, stay the same;
  // only the trimmed name changes.
  ASSERT_EQ(error_of(rename_show(f.state, "gala", " Gala night ")), "ok");
  EXPECT_EQ(f.index().shows[1], (ShowInfo{"gala", "Gala night"}));
  EXPECT_EQ(error_of(rename_show(f.state, "gala", "")), "A show's name is 1\u201360 characters.");
  EXPECT_EQ(error_of(rename_show(f.state, "x", "X")), "There is no show \u201Cx\u201D.");
}

TEST(ShowCommands, DuplicateCopiesTheDocumentAndSwitches) {
  ShowsOpsFixture f;
  // Giving the copy the same name is fine: names may repeat, and the id becomes "gala-2".
  ASSERT_EQ(error_of(duplicate_show(f.state, f.live, "gala", "Gala")), "ok");
  EXPECT_EQ(f.index().active, "gala-2");
  // The document is copied as it is, so its own name field still says "gala".
  EXPECT_EQ(**load_show(f.state, "gala-2"), Json::parse(R"({"version":3,"name":"gala"})"));
}

TEST(ShowCommands, DeletingTheActiveShowHoldsTheRecordingSlotThroughout) {
  ShowsOpsFixture f;
  bool folder_gone_while_held = false;
  // Runs in the middle of the delete, when replay is stopped. At that moment the show's folder
  // must already be gone and the slot still held, so no recording can begin for a show that is
  // disappearing.
  f.live.on_stop_replay = [&] { folder_gone_while_held = !fs::exists(f.root / "shows" / "club") && f.live.slot_held(); };
  ASSERT_EQ(error_of(delete_show(f.state, f.live, "club", false)), "ok");
  EXPECT_TRUE(folder_gone_while_held);
  EXPECT_EQ(f.ids(), std::vector<std::string>{"gala"});
  EXPECT_EQ(f.index().active, "gala");
  // The order is the point: the slot is held first and stays held until replay has stopped, and
  // only then do the DMX reset and the node restart run with it free.
  EXPECT_EQ(f.live.log, (std::vector<std::string>{"hold recording slot", "stop replay (recording slot held)",
                                                  "reset dmx (recording slot free)",
                                                  "restart node (recording slot free)"}));
  EXPECT_TRUE(fs::exists(f.root / "Recordings" / "club" / "a.lumvikrec"));  // recordings kept
  // The kept recordings folder keeps its id taken.
  ASSERT_EQ(error_of(create_show(f.state, f.live, "Club", nullptr)), "ok");
  EXPECT_EQ(f.index().active, "club-2");

  // By now "club-2" is active, so "gala" is an inactive show, and true takes its recordings along.
  EXPECT_EQ(error_of(delete_show(f.state, f.live, "gala", true)), "ok");
  EXPECT_FALSE(fs::exists(f.root / "Recordings" / "gala"));
  // The last show can't be deleted, so there is one left to be active.
  EXPECT_EQ(error_of(delete_show(f.state, f.live, "club-2", false)),
            "This is the only show; make another before deleting it.");
}

TEST(ShowCommands, DeleteRefusalsAndTheInactiveShow) {
  ShowsOpsFixture f;
  f.live.recording = true;
  EXPECT_EQ(error_of(delete_show(f.state, f.live, "club", true)), "Stop recording before changing shows.");
  EXPECT_TRUE(fs::exists(f.root / "shows" / "club" / "show.json"));
  // Recording is still on, yet the answer is about the id: an unknown show is reported before the
  // recording check.
  EXPECT_EQ(error_of(delete_show(f.state, f.live, "../gala", true)), "There is no show \u201C../gala\u201D.");
  // An inactive show is deleted while recording, touching nothing live.
  f.live.log.clear();
  ASSERT_EQ(error_of(delete_show(f.state, f.live, "gala", true)), "ok");
  // An empty log means the delete didn't even take the recording slot, which the running recording
  // needs.
  EXPECT_TRUE(f.live.log.empty());
  EXPECT_FALSE(fs::exists(f.root / "shows" / "gala"));
  EXPECT_TRUE(fs::exists(f.root / "Recordings" / "club" / "a.lumvikrec"));
}

TEST(ShowCommands, DeleteNeverReachesOutsideTheShowsOwnFolder) {
  ShowsOpsFixture f;
  ScratchFolder outside;
  put_file(outside / "precious.txt", "keep");
  // A listed show whose folders are links to a folder elsewhere.
  fs::remove_all(f.root / "shows" / "gala");
  // Both folders of the show now lead to the same outside folder, so a delete that followed either
  // link would remove precious.txt.
  fs::create_directory_symlink(outside.path(), f.root / "shows" / "gala");
  fs::remove_all(f.root / "Recordings" / "gala");
  fs::create_directory_symlink(outside.path(), f.root / "Recordings" / "gala");
  ASSERT_EQ(error_of(delete_show(f.state, f.live, "gala", true)), "ok");
  EXPECT_EQ(file_text(outside / "precious.txt"), "keep");
  // exists follows links and the target is still there, so false here means that the link itself
  // was removed.
  EXPECT_FALSE(fs::exists(f.root / "shows" / "gala"));
}

TEST(ShowCommands, CountsAShowsRecordings) {
  ShowsOpsFixture f;
  EXPECT_EQ(*count_show_recordings(f.state, "club"), 0u);  // an empty file is no readable recording
  // A missing recordings folder counts as zero recordings and is no error.
  fs::remove_all(f.root / "Recordings" / "gala");
  EXPECT_EQ(*count_show_recordings(f.state, "gala"), 0u);
  EXPECT_EQ(count_show_recordings(f.state, "..").error().message, "There is no show \u201C..\u201D.");
}

// An export writes only a whole PDF, only where the save dialog answered, and only once.
TEST(ShowCommands, ExportsOnlyAWholePdfToTheFileTheSaveDialogAnswered) {
  ShowsOpsFixture f;
  const fs::path out = f.root / "out";
  fs::create_directories(out);
  const std::string pdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n";
  auto grant = [&](const fs::path& path) { grant_save_path(*f.state.save_grants.lock(), path); };

  // One grant covers the next three calls: the two refused for their content don't use it up, and
  // the successful export does.
  grant(out / "a.pdf");
  EXPECT_EQ(error_of(export_plan_pdf(f.state, (out / "a.pdf").string(), "%PDF")), "not a PDF");
  EXPECT_EQ(error_of(export_plan_pdf(f.state, (out / "a.pdf").string(), "<html>")), "not a PDF");
  // A file of the user's own with an obvious temporary name. The export must not borrow that name
  // for its unfinished file.
  put_file(out / "a.tmp", "mine");
  ASSERT_EQ(error_of(export_plan_pdf(f.state, (out / "a.pdf").string(), pdf)), "ok");
  EXPECT_EQ(file_text(out / "a.pdf"), pdf);
  EXPECT_EQ(file_text(out / "a.tmp"), "mine");
  // Two entries, a.pdf and a.tmp: the export left no temporary file of its own.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);

  const std::string not_chosen(kNotChosenText);
  const fs::path index = f.root / "shows" / "index.json";
  const std::string index_text = file_text(index);
  put_file(out / "profile", "kept");
  // A pipe tests the file type check: simply opening it for writing would wait for a reader and
  // hang the test.
  ASSERT_EQ(::mkfifo((out / "pipe.pdf").c_str(), 0600), 0);
  fs::create_symlink(out / "profile", out / "link.pdf");
  // The granted flag tells whether the dialog's answer is imitated for this path, so a case can
  // fail for want of a grant or in spite of having one.
  struct Case {
    const char* label;
    std::string path;
    bool granted;
    std::string error;
  };
  const Case refused[] = {
      {"the same path again", (out / "a.pdf").string(), false, not_chosen},
      {"a file the dialog never answered", (out / "profile").string(), false, not_chosen},
      {"the program's own index", index.string(), false, not_chosen},
      {"a relative path", "plan.pdf", true, not_chosen},
      {"a pipe", (out / "pipe.pdf").string(), true, (out / "pipe.pdf").string() + " is not a regular file; nothing was written."},
      {"a link", (out / "link.pdf").string(), true, (out / "link.pdf").string() + " is not a regular file; nothing was written."},
      {"a NUL", std::string("a\0b.pdf", 7), false, "path contains a NUL character"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.label);
    // The relative path, the pipe and the link are granted and must still be refused, so a grant
    // alone is not enough.
    if (c.granted) grant(c.path);
    EXPECT_EQ(error_of(export_plan_pdf(f.state, c.path, pdf)), c.error);
  }
  EXPECT_EQ(file_text(out / "a.pdf"), pdf);
  EXPECT_EQ(file_text(out / "profile"), "kept");
  EXPECT_EQ(file_text(index), index_text);
  // The link must still be a link and its target unchanged: the export neither wrote through it
  // nor replaced it.
  EXPECT_TRUE(fs::is_symlink(out / "link.pdf"));
  // A relative path would have landed in the working directory, so that is where to look.
  EXPECT_FALSE(fs::exists(fs::current_path() / "plan.pdf"));

  // A folder that does not exist still fails as the system says.
  grant(out / "none" / "a.pdf");
  EXPECT_EQ(error_of(export_plan_pdf(f.state, (out / "none" / "a.pdf").string(), pdf)),
            (out / "none" / "a.pdf").string() + ": No such file or directory");
}

}  // namespace
}  // namespace lumvik
