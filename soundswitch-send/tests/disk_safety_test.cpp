// The project writer, the ordered write with restore, backup naming and numbering, the
// restore of a multi-file send and the pruning of backups, on real files.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "core/base/sha256.h"
#include "project_fixture.h"
#include "soundswitch-send/disk/backup_folder.h"
#include "soundswitch-send/disk/orphan_backups.h"
#include "soundswitch-send/disk/restore_send_files.h"
#include "soundswitch-send/disk/send_files.h"
#include "soundswitch/autoloops/sha256_stream.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::put_file;
using Bytes = std::vector<std::uint8_t>;

// The name, relative to the project folder, of the file that fixture.venue_file() gives as a full
// path.
constexpr const char* kVenues = "SoundSwitchVenues.bin";
// Not a readable venue file, and it needn't be: the writers tested here store bytes without
// parsing them.
const Bytes kNew = {1, 2, 3, 4};

// Looks only at the folder itself, not below it, for names ending in .tmp. After a write, failed
// or not, the list should be empty.
std::vector<std::string> stray_files(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folder)) {
    if (item.path().filename().string().ends_with(".tmp")) names.push_back(item.path().filename().string());
  }
  return names;
}

// Builds faults that make one step fail with the given errno; returning 0 lets a step go ahead. An
// empty only_name hits every target, while failing("write", ENOSPC, "SSAutoLoop5.ssfile") spares
// the venue file, so that putting it back can still work. The lambda copies its arguments because
// it outlives this call.
WriteFaults failing(std::string step, int error, std::string only_name = "") {
  WriteFaults faults;
  faults.fail_step = [=](std::string_view s, const fs::path& target) {
    return s == step && (only_name.empty() || target.filename() == only_name) ? error : 0;
  };
  return faults;
}

TEST(DiskSafety, accepts_only_the_files_a_send_writes) {
  // Autoloop numbers run from 1 to 128 without a leading zero, and a name may not hold a path
  // separator, neither before nor after an otherwise good name.
  const struct {
    const char* name;
    bool allowed;
  } cases[] = {{"SoundSwitchVenues.bin", true}, {"SoundSwitchAutoLoops.bin", true}, {"SoundSwitchAutoLoopsEx.bin", true},
               {"SSAutoLoop7.ssfile", true},    {"SSAutoLoop128.ssfile", true},    {"SSAutoLoop07.ssfile", false},
               {"SSAutoLoop129.ssfile", false}, {"SSAutoLoop0.ssfile", false},     {"../SoundSwitchVenues.bin", false},
               {".ssproj", false},              {"SSAutoLoop7.ssfile/x", false}};
  for (const auto& c : cases) {
    const auto path = check_send_path("/p", c.name);
    EXPECT_EQ(path.has_value(), c.allowed) << c.name;
    if (!path) { EXPECT_EQ(path.error().message(), "the new venue file failed a check (a file a send doesn't write); nothing was written"); }
  }
}

TEST(DiskSafety, writes_a_file_atomically_and_reads_it_back) {
  testing::ProjectFixture fixture;
  const Bytes before = file_bytes(fixture.venue_file());
  ASSERT_TRUE(write_file_atomically(fixture.project(), kVenues, kNew));
  EXPECT_EQ(file_bytes(fixture.venue_file()), kNew);
  EXPECT_TRUE(stray_files(fixture.project()).empty());
  // Removing a file that is already gone succeeds and reads back as absent.
  EXPECT_TRUE(write_file_atomically(fixture.project(), "SSAutoLoop9.ssfile", std::nullopt));
  // No content means the file is to be absent, so repeating the removal asks for a state that
  // already holds.
  EXPECT_TRUE(write_file_atomically(fixture.project(), "SSAutoLoop9.ssfile", std::nullopt));
  // A link where the file stands is never read through.
  fs::create_symlink(fixture.venue_file(), fixture.project() / "SSAutoLoop3.ssfile");
  // The link points to a real file in the same project, so the refusal is about the link itself
  // and not about where it leads.
  const auto linked = read_send_file(fixture.project(), "SSAutoLoop3.ssfile");
  ASSERT_FALSE(linked);
  EXPECT_EQ(linked.error().code(), "not-a-file");
}

TEST(DiskSafety, leaves_the_file_as_it_was_when_any_write_step_fails) {
  // The four steps in the order a write takes them. Each gets a fresh fixture, so leftovers of one
  // failure can't hide or cause another.
  for (const char* step : {"create", "write", "flush", "rename"}) {
    testing::ProjectFixture fixture;
    const Bytes before = file_bytes(fixture.venue_file());
    const WriteFaults faults = failing(step, ENOSPC);
    const auto written = write_file_atomically(fixture.project(), kVenues, kNew, &faults);
    ASSERT_FALSE(written) << step;
    EXPECT_EQ(written.error().message(), fixture.venue_file().string() + ": No space left on device") << step;
    EXPECT_EQ(file_bytes(fixture.venue_file()), before) << step;
    // When the rename fails the temporary file is already complete, so it has to be removed on
    // that path too and not only after a failed write.
    EXPECT_TRUE(stray_files(fixture.project()).empty()) << step;
  }
}

TEST(DiskSafety, refuses_when_all_temporary_names_are_taken) {
  testing::ProjectFixture fixture;
  const Bytes before = file_bytes(fixture.venue_file());
  // Takes the names for k from 0 to 99, all that the writer tries. With one fewer the write would
  // find a free name and succeed.
  for (int k = 0; k < 100; ++k) put_file(fixture.project() / send_temporary_name(fixture.venue_file(), k), {});
  const auto written = write_file_atomically(fixture.project(), kVenues, kNew);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().message(),
            fixture.venue_file().string() + ": no free temporary name next to " + fixture.venue_file().string());
  EXPECT_EQ(file_bytes(fixture.venue_file()), before);
}

TEST(DiskSafety, notices_a_write_that_did_not_stick) {
  testing::ProjectFixture fixture;
  WriteFaults faults;
  // Changes the target between the rename and the read-back, as another program could. The writer
  // then reads {9, 9} where it put kNew and reports that under its own code, although no step
  // failed.
  faults.after_rename = [](const fs::path& target) { put_file(target, {9, 9}); };
  const auto written = write_file_atomically(fixture.project(), kVenues, kNew, &faults);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().code(), "write-did-not-stick");
}

TEST(DiskSafety, writes_a_send_in_order_and_puts_files_back_when_one_fails) {
  // Each change is a name, the content before and the content after, with nullopt for a file that
  // isn't there. The before bytes come from disk, so the list must be built for the fixture it is
  // used on. The order is venue, autoloop, index.
  const auto changes_of = [](const fs::path& project) {
    std::vector<FileChange> changes;
    changes.push_back({kVenues, file_bytes(project / kVenues), Bytes{1}});
    changes.push_back({"SSAutoLoop5.ssfile", std::nullopt, Bytes{2}});
    changes.push_back({"SoundSwitchAutoLoops.bin", file_bytes(project / "SoundSwitchAutoLoops.bin"), Bytes{3}});
    return changes;
  };
  {
    testing::ProjectFixture fixture;
    auto changes = changes_of(fixture.project());
    // Gives venue, index, autoloop, which follows the order in neither direction and is refused
    // before the first write.
    std::swap(changes[1], changes[2]);
    const auto refused = write_send_files(fixture.project(), changes);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "the new venue file failed a check (the order of a send's files); nothing was written");
    EXPECT_NE(file_bytes(fixture.venue_file()), Bytes{1});
    // Reversing venue, index, autoloop gives autoloop, index, venue; the swap after it moves the
    // index to the front. The exact opposite of the usual order is accepted, only a mixed one is
    // not.
    std::reverse(changes.begin(), changes.end());
    std::swap(changes[0], changes[1]);  // index, autoloop, venue: descending
    EXPECT_TRUE(write_send_files(fixture.project(), changes));
  }
  {
    // The second of three fails: the first is put back.
    testing::ProjectFixture fixture;
    const auto changes = changes_of(fixture.project());
    const WriteFaults faults = failing("write", ENOSPC, "SSAutoLoop5.ssfile");
    const auto written = write_send_files(fixture.project(), changes, &faults);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code(), "write-failed-restored");
    EXPECT_TRUE(written.error().message().ends_with(": No space left on device; every file written is back as it was"));
    EXPECT_EQ(file_bytes(fixture.venue_file()), *changes[0].before);
    // This file had no content before, so being back as it was means being absent.
    EXPECT_FALSE(fs::exists(fixture.project() / "SSAutoLoop5.ssfile"));
  }
  {
    // The first fails: its own error.
    testing::ProjectFixture fixture;
    // Nothing has been written when the first file fails, so there is nothing to put back and the
    // plain "io" code comes through instead of one of the restore codes.
    const WriteFaults faults = failing("rename", EIO, kVenues);
    const auto written = write_send_files(fixture.project(), changes_of(fixture.project()), &faults);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code(), "io");
  }
  {
    // The second fails and the first can't be put back: the restore's failure is said.
    testing::ProjectFixture fixture;
    int venue_writes = 0;
    WriteFaults faults;
    faults.fail_step = [&](std::string_view step, const fs::path& target) {
      if (step != "write") return 0;
      if (target.filename() == "SSAutoLoop5.ssfile") return ENOSPC;
      // The && counts only writes to the venue file. The first is the send's own and passes; the
      // second is the attempt to put the old bytes back, made after the autoloop file failed, and
      // gets EIO.
      return target.filename() == kVenues && ++venue_writes == 2 ? EIO : 0;
    };
    const auto written = write_send_files(fixture.project(), changes_of(fixture.project()), &faults);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code(), "write-failed-not-restored");
    // The new byte is still in place, which is what the not-restored code has to tell the caller.
    EXPECT_EQ(file_bytes(fixture.venue_file()), Bytes{1});
  }
  {
    testing::ProjectFixture fixture;
    const Bytes venue = file_bytes(fixture.venue_file());
    // A change whose before and after agree is accepted, also when the file is absent on both
    // sides.
    EXPECT_TRUE(write_send_files(fixture.project(), {{kVenues, venue, venue}, {"SSAutoLoop8.ssfile", std::nullopt, std::nullopt}}));
  }
}

TEST(DiskSafety, names_backup_folders_and_numbers_sends) {
  ProjectRead project;
  project.path = "/music/My Project";
  project.id = "{C0FFEE00-1234-4ABC-9DEF-0123456789AB}";
  const std::string named = backup_folder_name(project);
  // The id loses its braces and is put in lower case: 36 characters and a hyphen make the 37, and
  // 12 more follow.
  EXPECT_EQ(named.substr(0, 37), "c0ffee00-1234-4abc-9def-0123456789ab-");
  EXPECT_EQ(named.size(), 37u + 12u);
  project.id = "not-a-guid";
  // An id that isn't a GUID is not used in the name; "path-" stands in its place, and 5 + 12 makes
  // the 17 checked next.
  EXPECT_EQ(backup_folder_name(project).substr(0, 5), "path-");
  EXPECT_EQ(backup_folder_name(project).size(), 17u);

  testing::ProjectFixture fixture;
  const SendLog log{{100, {}, "before-100.bin", "", "", std::nullopt, {}, {}}};
  // The wanted number is 100, but the log already has a send with it, so the next free one is
  // taken.
  EXPECT_EQ(next_backup_number(fixture.root(), log, 100), 101u);
  put_file(fixture.root() / "before-101.bin", {});
  fs::create_directory(fixture.root() / "autoloops-before-102");
  // Files and folders share one numbering: before-101.bin blocks 101 and the folder
  // autoloops-before-102 blocks 102. Names on disk count even when the log doesn't know them.
  EXPECT_EQ(next_backup_number(fixture.root(), log, 100), 103u);
  // A free number is used as it is, even below one already logged.
  EXPECT_EQ(next_backup_number(fixture.root(), log, 50), 50u);
}

// Sets the disk up as a send numbered 5 would leave it: the index file replaced by kNew in the
// project and its original bytes in autoloops-before-5. Outside both folders lie x and sentinel/y,
// which the tests check to see that a restore never reaches out of them.
class RestoreSendFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fixture_.root() / "backups";
    fs::create_directories(folder_ / "autoloops-before-5");
    sentinel_ = fixture_.root() / "sentinel";
    fs::create_directories(sentinel_);
    put_file(sentinel_ / "y", {7, 7, 7});
    put_file(fixture_.root() / "x", {7});
    // Must come before kNew is put over the same file below, or the backup and the logged hash
    // would be of the wrong bytes.
    original_ = file_bytes(fixture_.project() / "SoundSwitchAutoLoops.bin");
    put_file(folder_ / "autoloops-before-5" / "SoundSwitchAutoLoops.bin", original_);
    put_file(fixture_.project() / "SoundSwitchAutoLoops.bin", kNew);
    context_.running = [] { return Running::no; };
    context_.time_ms = 900;
  }

  // Logs one file for send 5, with the hash of the original as its before and that of kNew as its
  // after. Both match the disk, so a refusal comes from the name or backup path a test passes in.
  StoredEntry entry(std::string name, std::optional<std::string> backup) const {
    return {5, {}, "", "", "", std::nullopt, {}, {FileEntry{std::move(name), std::move(backup), sha256_hex(original_), sha256_hex(kNew)}}};
  }

  testing::ProjectFixture fixture_;
  fs::path folder_;
  fs::path sentinel_;
  Bytes original_;
  SendContext context_;
};

TEST_F(RestoreSendFiles, brings_a_file_back_from_its_own_backup) {
  const auto restored = restore_send_files(fixture_.project(), folder_, entry("SoundSwitchAutoLoops.bin", "autoloops-before-5/SoundSwitchAutoLoops.bin"), context_, false);
  ASSERT_TRUE(restored) << restored.error().message();
  EXPECT_EQ(file_bytes(fixture_.project() / "SoundSwitchAutoLoops.bin"), original_);
  // The version being replaced is kept as well, in a folder numbered by the context's time, 900.
  EXPECT_EQ(file_bytes(folder_ / "autoloops-undone-900" / "SoundSwitchAutoLoops.bin"), kNew);
}

TEST_F(RestoreSendFiles, never_leaves_the_project_and_the_backup_folder) {
  fs::create_symlink(sentinel_, folder_ / "autoloops-before-1");
  // Puts a copy with the right hash behind the link, so the hash check can't be what refuses that
  // case.
  put_file(sentinel_ / "SoundSwitchAutoLoops.bin", original_);
  const struct {
    const char* title;
    StoredEntry entry;
    const char* code;
  } cases[] = {
      {"../x", entry("SoundSwitchAutoLoops.bin", "../x"), "backup-missing"},
      {"an absolute path", entry("SoundSwitchAutoLoops.bin", (fixture_.root() / "x").string()), "backup-missing"},
      {"up and out", entry("SoundSwitchAutoLoops.bin", "autoloops-before-5/../../sentinel/y"), "backup-missing"},
      {"a file named ../z", entry("../z", "autoloops-before-5/../z"), "check"},
      // The link's target holds a copy that would hash right: still refused.
      {"through a planted link", [&] { auto e = entry("SoundSwitchAutoLoops.bin", "autoloops-before-1/SoundSwitchAutoLoops.bin"); e.at_ms = 1; return e; }(), "backup-missing"},
  };
  for (const auto& c : cases) {
    const auto restored = restore_send_files(fixture_.project(), folder_, c.entry, context_, true);
    ASSERT_FALSE(restored) << c.title;
    EXPECT_EQ(restored.error().code(), c.code) << c.title;
    // Checked after each case, since all cases share one fixture and a restore that went through
    // would spoil those after it.
    EXPECT_EQ(file_bytes(fixture_.project() / "SoundSwitchAutoLoops.bin"), kNew) << c.title;
  }
  EXPECT_EQ(file_bytes(sentinel_ / "y"), (Bytes{7, 7, 7}));
  EXPECT_EQ(file_bytes(fixture_.root() / "x"), Bytes{7});
  EXPECT_FALSE(fs::exists(fixture_.root() / "z"));
  // Pruning takes the planted link away and leaves what it points to.
  remove_orphan_backups(folder_, {});
  // symlink_status looks at the link itself, where a plain exists would follow it and miss a link
  // whose target is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder_ / "autoloops-before-1")));
  EXPECT_EQ(file_bytes(sentinel_ / "y"), (Bytes{7, 7, 7}));
}

TEST(DiskSafety, prunes_backups_the_log_no_longer_needs) {
  testing::ProjectFixture fixture;
  const fs::path folder = fixture.root() / "backups";
  fs::create_directories(folder);
  SendLog log;
  for (std::uint64_t n = 1; n <= 22; ++n) {
    put_file(folder / ("before-" + std::to_string(n) + ".bin"), {});
    // Sends 1 to 22 are logged, and only the last is marked undone, at 30.
    log.push_back({n, {}, "before-" + std::to_string(n) + ".bin", "", "", n == 22 ? std::optional<std::uint64_t>(30) : std::nullopt, {}, {}});
  }
  for (int n = 1; n <= 25; ++n) put_file(folder / ("undone-" + std::to_string(n) + ".bin"), {});
  put_file(folder / "first.bin", {});
  put_file(folder / "notes.txt", {});
  remove_orphan_backups(folder, log);
  // The window is the 20 newest not undone: sends 2 to 21.
  EXPECT_FALSE(fs::exists(folder / "before-1.bin"));
  EXPECT_TRUE(fs::exists(folder / "before-2.bin"));
  EXPECT_TRUE(fs::exists(folder / "before-21.bin"));
  // The newest send of all, yet its backup goes: an undone send no longer needs it and takes no
  // place among the 20.
  EXPECT_FALSE(fs::exists(folder / "before-22.bin"));
  EXPECT_FALSE(fs::exists(folder / "undone-5.bin"));
  // Of the 25 undone files the 20 with the highest numbers stay, 6 to 25. The order is by number:
  // sorted as text, undone-5 would rank above undone-25 and be kept.
  EXPECT_TRUE(fs::exists(folder / "undone-6.bin"));
  EXPECT_TRUE(fs::exists(folder / "first.bin"));
  // Names that don't follow the backup pattern are left alone, whatever the log says.
  EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

}  // namespace
}  // namespace lumvik
