/*
 * Exercises saving, reading and duplicating show documents against real files in a scratch folder
 * per test or case. Each test opens a store over an index listing "club" and "gala", calls the
 * show functions through that store, and then inspects the show's folder directly to see which
 * files are left there. A failure comes back as a value, so its message can be compared word for
 * word. The last test differs in that a forked child does the saving and is killed partway.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <nlohmann/json.hpp>

#include "core/shows/show_files.h"
#include "core/shows/shows_store.h"
#include "core/shows/tests/scratch_folder.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using stores_test::file_text;
using stores_test::put_file;
using stores_test::ScratchFolder;

// A store with the shows "club" (active) and "gala".
ShowsStore two_shows(const ScratchFolder& root) {
  // Only the index is planted, with no show folders. It is readable as it stands, so opening does
  // not rebuild it and the revision starts at 0.
  put_file(root / "shows" / "index.json",
           R"({"active":"club","shows":[{"id":"club","name":"Club"},{"id":"gala","name":"Gala"}]})");
  return *load_shows_store(root / "shows", root / "Recordings");
}

// Parsing throws on malformed text, so a damaged file ends the test. Comparing parsed values
// ignores indentation but still sees the order of keys, which ordered_json keeps.
Json parsed(const fs::path& path) { return Json::parse(file_text(path)); }

TEST(ShowFiles, SavedShowReadsBackAsWritten) {
  ScratchFolder root;
  ShowsStore store = two_shows(root);
  // The outer result fails on an error and the inner optional is empty when there is no document,
  // so one star reaches the optional and two reach the JSON.
  EXPECT_EQ(*read_show(store, "club"), std::nullopt);  // no document yet
  const Json show = Json::parse(R"({"version":15,"name":"Zürich","fixtures":[{"id":"f1"}],"a":null})");
  ASSERT_TRUE(write_show(store, "club", show).has_value());
  EXPECT_EQ(**read_show(store, "club"), show);
  // Pins the exact bytes: two-space indentation, with keys in the order they were given.
  EXPECT_EQ(file_text(root / "shows" / "club" / "show.json"), show.dump(2));
  EXPECT_FALSE(fs::exists(root / "shows" / "club" / "show.json.tmp"));
  EXPECT_FALSE(fs::exists(root / "shows" / "club" / "show.prev.json"));  // first save: no backup
}

// The steps run in order on one show, each saving over the file of the step before, so the
// expected copies add up. A copy appears when the stored and the new version are both integers and
// the new one is higher: 17 to 18 makes one, 18 to -1 does not.
TEST(ShowFiles, KeepsThePreviousFileAndACopyWhenTheVersionRises) {
  struct Step {
    const char* saved;                   // the document saved in this step
    std::vector<std::string> version_copies;  // show.v{N}.json present afterwards
  };
  const std::vector<Step> steps = {
      {R"({"version":14,"n":1})", {}},
      {R"({"version":14,"n":2})", {}},           // same version: only show.prev.json
      {R"({"version":15,"n":3})", {"14"}},       // 14 -> 15: copy of the version 14 file
      {R"({"version":15,"n":4})", {"14"}},
      {R"({"version":16.0,"n":5})", {"14"}},     // a fraction makes no copy
      {R"({"version":17,"n":6})", {"14"}},       // the stored one is a fraction: no copy
      {R"({"version":18,"n":7})", {"14", "17"}},
      {R"({"version":-1,"n":8})", {"14", "17"}},
      {R"({"version":"20","n":9})", {"14", "17"}},
      {R"([20])", {"14", "17"}},
  };
  ScratchFolder root;
  ShowsStore store = two_shows(root);
  const fs::path folder = root / "shows" / "club";
  std::string previous;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.saved);
    ASSERT_TRUE(write_show(store, "club", Json::parse(step.saved)).has_value());
    // The first step has no earlier file and so nothing to compare. Later ones compare parsed
    // values, because the file is indented and the step's text is not.
    if (!previous.empty()) {
      EXPECT_EQ(parsed(folder / "show.prev.json"), Json::parse(previous));
    }
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      // The prefix "show.v" takes 6 characters and ".json" takes 5, so "show.v14.json" with its 13
      // characters leaves 2, the "14".
      if (name.starts_with("show.v")) copies.push_back(name.substr(6, name.size() - 11));
    }
    // A directory is listed in no particular order, so the copies are sorted before they are
    // compared.
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, step.version_copies);
    previous = step.saved;
  }
  // The version copy holds the file as it was before the first save that raised it.
  EXPECT_EQ(parsed(folder / "show.v14.json"), Json::parse(R"({"version":14,"n":2})"));
  // The save of version 18 found this document in show.json, so the copy holds n 6.
  EXPECT_EQ(parsed(folder / "show.v17.json"), Json::parse(R"({"version":17,"n":6})"));
}

// Two saves come first so that show.prev.json holds version 1 when show.json is damaged. Reading
// must move the damaged file away without touching that backup, and it reports no document rather
// than an error.
TEST(ShowFiles, SetsADamagedDocumentAsideAndKeepsTheBackups) {
  ScratchFolder root;
  ShowsStore store = two_shows(root);
  const fs::path folder = root / "shows" / "club";
  ASSERT_TRUE(write_show(store, "club", Json{{"version", 1}}).has_value());
  ASSERT_TRUE(write_show(store, "club", Json{{"version", 2}}).has_value());
  put_file(folder / "show.json", "{\"version\": 3, \"fixtu");  // torn by another program

  // The name of the set-aside file carries the time in whole seconds. Reading the clock before and
  // after the call gives the bounds that time must fall between, even when a second ticks over.
  const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  auto first = read_show(store, "club");
  const auto after = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, std::nullopt);
  EXPECT_FALSE(fs::exists(folder / "show.json"));
  int broken = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("show.broken-")) continue;
    ++broken;
    // "show.broken-" is 12 characters long; stoll reads the digits after it and stops at the first
    // character that is not one.
    const long long seconds = std::stoll(name.substr(12));
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    EXPECT_EQ(file_text(entry.path()), "{\"version\": 3, \"fixtu");
  }
  EXPECT_EQ(broken, 1);
  EXPECT_EQ(parsed(folder / "show.prev.json"), (Json{{"version", 1}}));
  // With the damaged file gone, a second read again finds no document: the backup is not put in
  // its place.
  auto second = read_show(store, "club");
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(*second, std::nullopt);
}

std::string nested_text(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Wraps from the inside out. The innermost empty array is already one level, so the loop starts at
// 1 and depth 3 gives [[[]]].
Json nested_value(std::size_t depth) {
  Json value = Json::array();
  for (std::size_t i = 1; i < depth; ++i) value = Json::array({std::move(value)});
  return value;
}

// A show.json planted by someone else: what can't be read is refused at once with its
// reason and left in place; what reads but nests too deeply is set aside like any damage.
TEST(ShowFiles, ReadsAHostileDocumentWithoutHangingOrCrashing) {
  struct Case {
    const char* label;
    // Puts the entry at the path of show.json, whose parent folder exists by then.
    std::function<void(const fs::path&)> plant;
    std::string error;      // empty: read as no document
    bool set_aside;
  };
  // The 70,000 arrays take 140,000 bytes, far below the size limit, so it is depth that damages
  // that document. The last file is stretched to its size by resize_file, which spares the test
  // writing 200 MB. Errors are listed without the path, which is put in front when they are
  // compared.
  const std::vector<Case> cases = {
      {"70,000 nested arrays", [](const fs::path& p) { put_file(p, nested_text(70'000)); }, "", true},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file", false},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file", false},
      {"200 MB", [](const fs::path& p) { put_file(p, "{}"); fs::resize_file(p, 200'000'000); }, "larger than 67108864 bytes", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchFolder root;
    ShowsStore store = two_shows(root);
    const fs::path folder = root / "shows" / "club";
    // Neither mkfifo nor create_symlink makes parent folders, so the show's folder must exist
    // first.
    fs::create_directories(folder);
    c.plant(folder / "show.json");
    auto read = read_show(store, "club");
    if (c.error.empty()) {
      ASSERT_TRUE(read) << read.error().message;
      EXPECT_EQ(*read, std::nullopt);
    } else {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.error().message, (folder / "show.json").string() + ": " + c.error);
    }
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(folder)) aside += entry.path().filename().string().starts_with("show.broken-");
    EXPECT_EQ(aside, c.set_aside ? 1 : 0);
    // The status is that of the entry itself, so a link counts as present without its target being
    // looked at.
    EXPECT_EQ(fs::exists(fs::symlink_status(folder / "show.json")), !c.set_aside);
    // The other show is untouched and still reads.
    ASSERT_TRUE(write_show(store, "gala", Json{{"version", 1}}));
    EXPECT_EQ(**read_show(store, "gala"), (Json{{"version", 1}}));
  }
}

// Indentation that grows with depth squared, or a document past the size limit, never
// reaches the disk.
TEST(ShowFiles, WritesDocumentsWithinTheirLimits) {
  // Version 1 is saved first, so that a refused save can be seen to leave the stored document as
  // it was.
  ScratchFolder root;
  ShowsStore store = two_shows(root);
  const fs::path path = root / "shows" / "club" / "show.json";
  ASSERT_TRUE(write_show(store, "club", Json{{"version", 1}}));
  struct Case {
    const char* label;
    Json show;
    std::string error;
  };
  // At two spaces a level, 10,000 nested arrays would indent to about 200 million bytes, though
  // their compact form is 20,000. The blob is 65 MiB of text, just past the limit of 64 MiB.
  const std::vector<Case> refused = {
      {"10,000 deep", nested_value(10'000), "the show is nested deeper than 512 levels"},
      {"past 64 MiB", Json{{"blob", std::string(65 << 20, 'x')}}, "the show is larger than 67108864 bytes"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.label);
    auto written = write_show(store, "club", c.show);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message, c.error);
    EXPECT_EQ(parsed(path), (Json{{"version", 1}}));
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
  }
  // Exactly 512 levels is still accepted. The compact text is 1,024 bytes, so the file may take
  // 8,192 at most; indenting by two spaces a level would take over 500,000, so a document this
  // deep has to be stored with less white space.
  const Json deepest = nested_value(512);
  ASSERT_TRUE(write_show(store, "club", deepest));
  EXPECT_LE(fs::file_size(path), 8 * deepest.dump().size());
  EXPECT_EQ(**read_show(store, "club"), deepest);
}

// "stray" has a folder and a document but no entry in the index, and the index decides. The other
// ids are empty, step through parent folders or differ in case; some would reach a real folder if
// they were joined to the path unchecked.
TEST(ShowFiles, RefusesIdsThatAreNotListed) {
  ScratchFolder root;
  ShowsStore store = two_shows(root);
  fs::create_directories(root / "shows" / "stray");
  put_file(root / "shows" / "stray" / "show.json", "{}");
  for (const std::string id : {"stray", "", "..", "../club", "club/..", "CLUB"}) {
    SCOPED_TRACE(id);
    const std::string text = "There is no show \u201C" + id + "\u201D.";
    auto read = read_show(store, id);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().message, text);
    auto written = write_show(store, id, Json::object());
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().message, text);
    auto copied = duplicate_show_folder(store, id, "Copy");
    ASSERT_FALSE(copied.has_value());
    EXPECT_EQ(copied.error().message, text);
  }
  // The stray document was not overwritten, and revision 0 shows that no refused duplicate reached
  // the index.
  EXPECT_EQ(file_text(root / "shows" / "stray" / "show.json"), "{}");
  EXPECT_EQ(store.revision, 0u);
}

// The second save leaves a show.prev.json beside the source document, so a duplicate that took the
// whole folder would show it.
TEST(ShowFiles, DuplicatesOnlyTheDocumentIntoANewListedShow) {
  ScratchFolder root;
  ShowsStore store = two_shows(root);
  ASSERT_TRUE(write_show(store, "club", Json{{"version", 1}}).has_value());
  ASSERT_TRUE(write_show(store, "club", Json{{"version", 2}}).has_value());

  // The name is trimmed to "Club", which another show may already have. Its id "club" is taken, so
  // the next free one is "club-2". The active show stays the same, and the single index write
  // raises the revision to 1.
  auto id = duplicate_show_folder(store, "club", "  Club  ");
  ASSERT_TRUE(id.has_value()) << id.error().message;
  EXPECT_EQ(*id, "club-2");
  EXPECT_EQ(store.index.active, "club");
  EXPECT_EQ(store.index.shows.back(), (ShowInfo{"club-2", "Club"}));
  EXPECT_EQ(store.revision, 1u);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(root / "shows" / "club-2")) files.push_back(entry.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"show.json"});
  EXPECT_EQ(**read_show(store, "club-2"), (Json{{"version", 2}}));

  auto bare = duplicate_show_folder(store, "gala", "Gala copy");  // a show without a document
  ASSERT_TRUE(bare.has_value());
  // The new show gets its folder even though there is no document to copy.
  EXPECT_TRUE(fs::is_empty(root / "shows" / *bare));

  auto unnamed = duplicate_show_folder(store, "club", "   ");
  ASSERT_FALSE(unnamed.has_value());
  EXPECT_EQ(unnamed.error().message, "A show's name is 1\u201360 characters.");
}

// A child process saves two large documents over and over and is killed at a random
// moment; show.json must then hold one of them, whole.
TEST(ShowFiles, AKilledSaveLeavesTheOldOrTheNewShowWhole) {
  ScratchFolder root;
  ShowsStore store = two_shows(root);
  // The 4,000 fixtures make each save long enough for a kill to land inside it. The two documents
  // differ in n alone, so a mix of both would match neither.
  auto big_show = [](int n) {
    Json show = {{"version", 7}, {"n", n}, {"fixtures", Json::array()}};
    for (int i = 0; i < 4000; ++i) show["fixtures"].push_back({{"id", "f" + std::to_string(i)}, {"address", i}});
    return show;
  };
  const Json a = big_show(1);
  const Json b = big_show(2);
  // Saved before the first fork, so a whole show.json exists even if the child dies before
  // finishing a save.
  ASSERT_TRUE(write_show(store, "club", a).has_value());

  for (int round = 0; round < 20; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no end, so the child leaves it by the kill and does not run on into the
      // parent's checks. It starts with b, the document that differs from the one saved first.
      for (int i = 0;; ++i) (void)write_show(store, "club", i % 2 ? a : b);
    }
    // The delay grows from 2 ms in round 0 to 26.7 ms in round 19, so the kill lands at different
    // points of a save.
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + round * 1300));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Waiting first makes sure the child is gone before the file is read. An exit of its own
    // instead of the signal would mean the round tested nothing.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto on_disk = read_show(store, "club");
    ASSERT_TRUE(on_disk.has_value());
    ASSERT_TRUE(on_disk->has_value()) << "show.json missing or damaged after round " << round;
    EXPECT_TRUE(**on_disk == a || **on_disk == b) << "round " << round;
  }
}

}  // namespace
}  // namespace lumvik
