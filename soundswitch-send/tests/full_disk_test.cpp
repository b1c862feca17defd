// A look send onto a really full disk: a small tmpfs, mounted in a child's own mount
// namespace, under the project or under the backup folder, filled so the write runs out of
// room part way. Every send ends with the system's "No space left on device", the venue file
// byte-identical, no temporary file left and no log entry. Where the system refuses the
// namespace or the mount (not root), the test is skipped and the injected ENOSPC cases of
// the disk and send tests stand for it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "project_fixture.h"
#include "sample_venue.h"
#include "soundswitch-send/disk/backup_folder.h"
#include "soundswitch-send/log/send_log.h"
#include "soundswitch-send/send/look_send.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kCannotMount = 77;
constexpr std::size_t kPage = 4096;

std::size_t pages(std::size_t bytes) { return (bytes + kPage - 1) / kPage; }

// Fills the file system of `folder` to the last page, then frees `free_pages` pages.
bool fill(const fs::path& folder, std::size_t free_pages) {
  const fs::path filler = folder / "filler";
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::vector<char> chunk(1 << 16, 'x');
  std::size_t size = 0;
  while (true) {
    const ssize_t n = ::write(fd, chunk.data(), chunk.size());
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
  }
  const bool full = errno == ENOSPC && size >= free_pages * kPage;
  const bool freed = full && ::ftruncate(fd, static_cast<off_t>(size / kPage * kPage - free_pages * kPage)) == 0;
  ::close(fd);
  return freed;
}

// The child's findings: each failed check is printed, and the exit status says whether any failed.
struct Findings {
  bool failed = false;
  void check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what.c_str());
    failed = true;
  }
};

std::vector<std::string> entries_of(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Layout {
  const char* title;
  bool project_on_small_disk;  // else the backups root is
  // Pages left free after filling, from the venue file's size.
  std::size_t (*free_pages)(std::size_t venue_size);
};

void send_onto_full_disk(const Layout& layout, const fs::path& small_disk, const testing::ProjectFixture& fixture,
                         Findings& findings) {
  const std::string title = layout.title;
  const fs::path project = layout.project_on_small_disk ? small_disk / "Project" : fixture.project();
  const fs::path backups = layout.project_on_small_disk ? fixture.backups() : small_disk / "soundswitch-backups";
  if (layout.project_on_small_disk) fs::copy(fixture.project(), project, fs::copy_options::recursive);
  const Bytes before = testing::file_bytes(project / "SoundSwitchVenues.bin");
  const std::vector<std::string> project_files = entries_of(project);
  findings.check(fill(small_disk, layout.free_pages(before.size())), title + ": the small disk could not be filled");

  SendContext context;
  context.running = [] { return Running::no; };
  context.time_ms = 1000;
  const auto sent = send_looks(backups, project.string(), {testing::red_look(5)}, context);
  findings.check(!sent, title + ": the send succeeded");
  if (sent) return;
  findings.check(sent.error().code() == "io", title + ": " + std::string(sent.error().code()));
  findings.check(sent.error().message().ends_with(std::strerror(ENOSPC)), title + ": " + sent.error().message());
  findings.check(testing::file_bytes(project / "SoundSwitchVenues.bin") == before, title + ": the venue file changed");
  findings.check(entries_of(project) == project_files, title + ": the project folder holds other files");
  const fs::path folder = backups / backup_folder_name(*read_project(project.string()));
  const auto log = read_send_log(folder);
  findings.check(log && log->empty(), title + ": the log holds an entry or does not read");
}

TEST(FullDisk, leaves_the_project_as_it_was_when_a_small_tmpfs_fills) {
  const Layout layouts[] = {
      {"the project's disk with room for part of the new venue file", true,
       [](std::size_t size) { return pages(size) - 1; }},
      {"the backup folder's disk with no room", false, [](std::size_t) { return std::size_t{0}; }},
      {"the backup folder's disk with room for the backups but not the log", false,
       [](std::size_t size) { return 2 * pages(size); }},
  };
  for (const Layout& layout : layouts) {
    testing::ProjectFixture fixture;
    const fs::path small_disk = fixture.root() / "small-disk";
    fs::create_directories(small_disk);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The mount lives and dies with the child's namespace; nothing outside it sees the tmpfs.
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", small_disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
        ::_exit(kCannotMount);
      }
      Findings findings;
      send_onto_full_disk(layout, small_disk, fixture, findings);
      ::_exit(findings.failed ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << layout.title;
    if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "this system refuses a tmpfs in a mount namespace";
    EXPECT_EQ(WEXITSTATUS(status), 0) << layout.title << " (the child printed what failed)";
  }
}

}  // namespace
}  // namespace lumvik
