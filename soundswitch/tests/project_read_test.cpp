// Reading project folders from real files in temporary folders: the stable read, the limits,
// links and pipes, the project description, and the venue file's saved stamp.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "soundswitch/project/project_files.h"
#include "soundswitch/project/project_read.h"
#include "core/files/tests/temp_folder.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::write_text;

// The first time is for access and the second for modification, and only the second carries the
// nanoseconds. A failed ASSERT here leaves this helper, not the test that called it.
void set_modified(const fs::path& path, std::int64_t seconds, long nanoseconds) {
  const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Creates or empties the file first, then sets its length, so large sizes need no buffer of that
// size in the test.
void make_file_of_size(const fs::path& path, std::uint64_t size) {
  write_text(path, "");
  fs::resize_file(path, size);
}

// The limit itself is allowed: kVenueFileLimit bytes are read whole and one more gives too-big. An
// empty file is also read without an error.
TEST(StableRead, reads_a_file_up_to_its_limit_and_refuses_one_byte_more) {
  TempFolder folder;
  const auto venue = folder / "SoundSwitchVenues.bin";
  make_file_of_size(venue, kVenueFileLimit);
  const auto read = read_stable_file(venue, kVenueFileLimit);
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_EQ(read->size, kVenueFileLimit);
  EXPECT_EQ(read->bytes.size(), kVenueFileLimit);
  make_file_of_size(venue, kVenueFileLimit + 1);
  const auto big = read_stable_file(venue, kVenueFileLimit);
  ASSERT_FALSE(big);
  EXPECT_EQ(big.error().kind_code(), "too-big");
  EXPECT_EQ(big.error().text(), venue.string() + " is too big to be a venue file");
  make_file_of_size(venue, 0);
  EXPECT_EQ(read_stable_file(venue, kVenueFileLimit)->size, 0u);
}

// A read counts only if the file didn't change meanwhile. If it changes after reads 1 and 2, the
// third is accepted; if it changes after all five, the reader gives up with kept-changing.
TEST(StableRead, reads_again_while_the_file_changes_and_gives_up_after_five_attempts) {
  TempFolder folder;
  const auto file = folder / "SoundSwitchVenues.bin";
  write_text(file, "venues");
  for (const int settles_after : {2, 5}) {
    int reads = 0;
    int sleeps = 0;
    StableReadSteps steps;
    steps.after_read = [&](int attempt) {
      ++reads;
      // Each attempt sets a different time, so every such read sees a new change. The content
      // stays the same, so the time stamp alone must be enough to reject a read.
      if (attempt <= settles_after) set_modified(file, 1'700'000'000 + attempt, 0);  // saved again meanwhile
    };
    // Takes the place of the real pause, so the test doesn't wait but can still check its length
    // and count.
    steps.sleep = [&](std::chrono::milliseconds pause) {
      EXPECT_EQ(pause, std::chrono::milliseconds(60));
      ++sleeps;
    };
    const auto read = read_stable_file(file, 100, steps);
    if (settles_after == 2) {
      ASSERT_TRUE(read) << read.error().text();
      EXPECT_EQ(reads, 3);
      EXPECT_EQ(read->bytes, "venues");
      // The accepted stamp is the one set after the second read, the last change made.
      EXPECT_EQ(read->modified.seconds, 1'700'000'002);
    } else {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.error().kind_code(), "kept-changing");
      EXPECT_EQ(read.error().text(), file.string() + " kept changing while it was read");
      EXPECT_EQ(reads, 5);
      // There are pauses only between attempts, so five reads have four.
      EXPECT_EQ(sleeps, 4);
    }
  }
}

// Checks the path both as it is at the start and after it has been replaced between the reader's
// first look and its read. A check at the first look alone would pass the second half's plain file
// and then read something else.
TEST(StableRead, refuses_links_pipes_and_folders_even_when_swapped_in_after_the_look) {
  TempFolder folder;
  const auto file = folder / "SoundSwitchVenues.bin";
  const auto elsewhere = folder / "elsewhere.bin";
  write_text(elsewhere, "venues");
  fs::create_symlink(elsewhere, file);
  // The link is refused even though it leads to a plain file.
  EXPECT_EQ(read_stable_file(file, 100).error().kind_code(), "not-a-file");
  // Removes the link and not its target, which the swaps below still need.
  fs::remove(file);
  fs::create_directory(file);
  EXPECT_EQ(read_stable_file(file, 100).error().text(), file.string() + " isn't a plain file");
  fs::remove(file);

  const std::function<void()> swaps[] = {
      [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },  // reading a pipe would block
      [&] { fs::create_symlink(elsewhere, file); },
  };
  for (const auto& swap_in : swaps) {
    // The first look must find a plain file, so each round starts with a new one.
    write_text(file, "venues");
    StableReadSteps steps;
    steps.after_first_look = [&](int) {
      fs::remove(file);
      swap_in();
    };
    const auto started = std::chrono::steady_clock::now();
    const auto read = read_stable_file(file, 100, steps);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind_code(), "not-a-file");
    // Nothing opens the pipe for writing, so a reader that waited for that would hang; the limit
    // also catches one that is merely slow to refuse.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    fs::remove(file);
  }
  const auto missing = read_stable_file(folder / "missing.bin", 100);
  // The system's own error text is passed on after the path.
  EXPECT_EQ(missing.error().text(), (folder / "missing.bin").string() + ": No such file or directory");
}

// The project folder may be reached through a link, and the path reported is the real folder. The
// venue file inside it gets no such freedom, as the next test shows.
TEST(ProjectRead, reads_the_venue_file_and_reports_the_canonical_path) {
  TempFolder folder;
  const auto project = folder / "Club.ssproj";
  write_text(project / "SoundSwitchVenues.bin", std::string("\x01\x02venue", 7));
  set_modified(project / "SoundSwitchVenues.bin", 1'700'000'000, 250'000'000);
  const auto link = folder / "link.ssproj";
  fs::create_directory_symlink(project, link);
  const auto read = read_project(link.string());
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_EQ(read->path, fs::canonical(project));
  EXPECT_EQ(read->venue_file.bytes, std::string("\x01\x02venue", 7));
  // 250,000,000 nanoseconds are 250 milliseconds, added to 1,700,000,000 seconds counted in
  // milliseconds.
  EXPECT_EQ(read->venue_file.modified.milliseconds(), 1'700'000'000'250u);
  // The folder has no .ssproj file, which is no error: the id and version are simply absent.
  EXPECT_FALSE(read->id);
  EXPECT_FALSE(read->version);
}

TEST(ProjectRead, refuses_what_is_not_a_project) {
  TempFolder folder;
  const auto project = folder / "Club.ssproj";
  fs::create_directories(project);
  write_text(folder / "plain", "x");
  // A path that doesn't exist has no canonical form, so its error repeats the path as given. The
  // other two errors name the canonical path.
  const std::pair<std::string, std::string> cases[] = {
      {(folder / "gone").string(), (folder / "gone").string() + " isn't a SoundSwitch project (no SoundSwitchVenues.bin)"},
      {(folder / "plain").string(), fs::canonical(folder / "plain").string() + " isn't a SoundSwitch project (no SoundSwitchVenues.bin)"},
      {project.string(), fs::canonical(project).string() + " isn't a SoundSwitch project (no SoundSwitchVenues.bin)"},
  };
  for (const auto& [path, text] : cases) {
    const auto read = read_project(path);
    ASSERT_FALSE(read) << path;
    EXPECT_EQ(read.error().kind_code(), "not-a-project");
    EXPECT_EQ(read.error().text(), text);
  }
  write_text(folder / "elsewhere.bin", "v");
  fs::create_symlink(folder / "elsewhere.bin", project / "SoundSwitchVenues.bin");
  const auto linked = read_project(project.string());
  ASSERT_FALSE(linked);
  // A link in the venue file's place is reported as not-a-file rather than as a missing project,
  // so the caller can tell the two apart.
  EXPECT_EQ(linked.error().kind_code(), "not-a-file");
  EXPECT_EQ(linked.error().path, fs::canonical(project) / "SoundSwitchVenues.bin");
}

// The id and the version are judged separately, so a bad one doesn't discard the other. Text that
// isn't a single JSON document loses both.
TEST(ProjectDescription, takes_the_id_and_a_well_formed_version) {
  struct Case {
    std::string text;
    std::optional<std::string> id;
    std::optional<SoundSwitchVersion> version;
  };
  const SoundSwitchVersion v2_11{2, 11, 0, 0};
  // Major and minor must be whole numbers written as integers: 11.0 and 1e1 are turned down.
  // Hotfix and build are optional, and a bad one becomes 0 without spoiling the rest: 4294967296
  // is one more than 32 bits can hold, so that hotfix reads as 0 while build 7 is kept.
  const Case cases[] = {
      {R"({"id":"abc","version":{"major":2,"minor":11}})", "abc", v2_11},
      {R"({"id":"abc","version":{"major":2,"minor":11.0}})", "abc", std::nullopt},
      {R"({"id":"abc","version":{"major":2,"minor":11,"hotfix":-1}})", "abc", v2_11},
      {R"({"version":{"major":2,"minor":11,"hotfix":4294967296,"build":7}})", std::nullopt, SoundSwitchVersion{2, 11, 0, 7}},
      {R"({"version":{"major":2,"minor":1e1}})", std::nullopt, std::nullopt},
      {R"({"version":{"major":-2,"minor":11}})", std::nullopt, std::nullopt},
      {R"({"version":{"major":4294967296,"minor":11}})", std::nullopt, std::nullopt},
      {R"({"version":{"major":2,"minor":11,"hotfix":3,"build":9}})", std::nullopt, SoundSwitchVersion{2, 11, 3, 9}},
      {"{\"id\":\"abc\",\"version\":{\"major\":2,\"minor\":11}} \t\r\n", "abc", v2_11},
      {R"({"id":"abc","version":{"major":2,"minor":11}} x)", std::nullopt, std::nullopt},
      {R"({"id":7,"version":{"major":2,"minor":11}})", std::nullopt, v2_11},
      {R"({"id":"abc","version":"2.11"})", "abc", std::nullopt},
      {R"(["abc"])", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      // Nested past any real document: refused before it becomes a value.
      {std::string(600, '[') + std::string(600, ']'), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto d = read_project_description(c.text);
    EXPECT_EQ(d.id, c.id) << c.text;
    EXPECT_EQ(d.version, c.version) << c.text;
  }
}

// The description is extra information, so the project must still open when its .ssproj file can't
// be used.
TEST(ProjectRead, passes_on_the_description_and_ignores_one_it_cannot_read) {
  TempFolder folder;
  const auto project = folder / "Club.ssproj";
  write_text(project / "SoundSwitchVenues.bin", "v");
  write_text(project / ".ssproj", R"({"id":"p-1","version":{"major":2,"minor":11}})");
  const auto read = read_project(project.string());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->id, "p-1");
  EXPECT_EQ(read->version, (SoundSwitchVersion{2, 11, 0, 0}));
  // Replaces the good description with one a byte over its limit; the id that was read before must
  // now be absent.
  make_file_of_size(project / ".ssproj", kProjectFileLimit + 1);
  const auto too_big = read_project(project.string());
  ASSERT_TRUE(too_big);
  EXPECT_FALSE(too_big->id);
}

// Each change to the file must show up in the next call, so the stamp has to come from the disk
// every time.
TEST(VenueSavedStamp, reads_the_metadata_without_following_a_link) {
  TempFolder folder;
  const auto project = folder / "Club.ssproj";
  const auto venue = project / "SoundSwitchVenues.bin";
  // Nothing has been created at this path yet, so even the folder is missing. The error names the
  // path as given.
  EXPECT_EQ(venue_file_saved_stamp(project).error().text(),
            project.string() + " isn't a SoundSwitch project (no SoundSwitchVenues.bin)");
  write_text(venue, "v");
  // Minus one second plus 500,000,000 nanoseconds is half a second before 1970.
  set_modified(venue, -1, 500'000'000);  // 1969
  ASSERT_TRUE(venue_file_saved_stamp(project));
  // Milliseconds are unsigned, so a time before 1970 becomes 0 and doesn't wrap to a huge number.
  EXPECT_EQ(venue_file_saved_stamp(project)->milliseconds(), 0u);
  set_modified(venue, 1'700'000'000, 999'999'999);
  // The part below a millisecond is cut off, not rounded: 999,999,999 nanoseconds give 999, not
  // the next second.
  EXPECT_EQ(venue_file_saved_stamp(project)->milliseconds(), 1'700'000'000'999u);
  fs::remove(venue);
  write_text(folder / "elsewhere.bin", "v");
  fs::create_symlink(folder / "elsewhere.bin", venue);
  // The link's target is a plain file, so this error shows that the link itself was looked at.
  EXPECT_EQ(venue_file_saved_stamp(project).error().text(), venue.string() + " isn't a plain file");
}

}  // namespace
}  // namespace lumvik
