/*
 * Reads and replaces project files, singly or as a list that is put back on failure. Names pass
 * through check_send_path before the disk is touched. write_file_atomically fills a new file
 * beside the target, renames it over and reads the result back; write_send_files calls it for each
 * real change in order and, at the first failure, again with the old bytes in reverse.
 */
#include "soundswitch-send/disk/send_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/base/format_text.h"
#include "soundswitch-send/errors/send_error.h"
#include "soundswitch/project/stable_read.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;

constexpr int kTemporaryNames = 100;

// Rank in the send order: venue file, autoloop files, then the two index files. An unknown name
// gets 1 as well, since check_send_path refuses it later.
int file_class(std::string_view name) {
  if (name == "SoundSwitchVenues.bin") return 0;
  if (name == "SoundSwitchAutoLoops.bin" || name == "SoundSwitchAutoLoopsEx.bin") return 2;
  return 1;
}

// Ranks may only rise, as in a send, or only fall, as in an undo; equal neighbours fit both. 0, 1,
// 1, 2 and 2, 1, 0 pass, while 0, 2, 1 does not.
bool in_send_order(const std::vector<FileChange>& changes) {
  bool rising = true;
  bool falling = true;
  for (std::size_t i = 1; i < changes.size(); ++i) {
    const int a = file_class(changes[i - 1].name);
    const int b = file_class(changes[i].name);
    rising = rising && a <= b;
    falling = falling && a >= b;
  }
  return rising || falling;
}

bool is_autoloop_file_name(std::string_view name) {
  constexpr std::string_view prefix = "SSAutoLoop";
  constexpr std::string_view suffix = ".ssfile";
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  const std::string_view number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // Three digits at most keep n below 1000, and refusing a leading zero leaves one spelling for
  // each number: 5 passes, 05 does not.
  if (number.empty() || number.size() > 3 || number[0] == '0') return false;
  int n = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 128;
}

int injected(const WriteFaults* faults, std::string_view step, const fs::path& target) {
  return faults && faults->fail_step ? faults->fail_step(step, target) : 0;
}

SendError os_error(const fs::path& path, int error) { return SendError::io(path, std::strerror(error)); }

// Asks the system to store the folder's changed entry, which flushing the file alone doesn't
// promise. A failure is ignored, as the target has already been replaced or removed by then.
void flush_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (::fsync(fd) != 0 && errno == EINTR) {
  }
  ::close(fd);
}

// Steps 5 to 7 on an open temporary file: 0, or the errno of the step that failed.
int write_flush_rename(int fd, const FileBytes& bytes, const fs::path& temporary, const fs::path& target,
                       const WriteFaults* faults) {
  if (const int e = injected(faults, "write", target)) return e;
  // write may take only part of the bytes, so `done` moves on until all are out; a return of 0
  // becomes EIO to keep the loop from spinning.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  if (const int e = injected(faults, "flush", target)) return e;
  // Flushed before the rename, so that a crash doesn't leave the target's name on content that
  // never reached the disk.
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  if (const int e = injected(faults, "rename", target)) return e;
  if (::rename(temporary.c_str(), target.c_str()) != 0) return errno;
  return 0;
}

}  // namespace

// For k = 0 in process 4242, "SoundSwitchVenues.bin" gives
// ".SoundSwitchVenues.bin.lumvik-4242-0.tmp".
std::string send_temporary_name(const fs::path& target, int k) {
  return format_text(".{}.lumvik-{}-{}.tmp", target.filename().string(), static_cast<long>(::getpid()), k);
}

SendResult<fs::path> check_send_path(const fs::path& folder, std::string_view name) {
  const bool allowed = name == "SoundSwitchVenues.bin" || name == "SoundSwitchAutoLoops.bin" ||
                       name == "SoundSwitchAutoLoopsEx.bin" || is_autoloop_file_name(name);
  if (!allowed) return send_fail(SendError::check("a file a send doesn't write"));
  return folder / fs::path(std::string(name));
}

namespace {

// A send file as read, absent when it does not exist.
SendResult<std::optional<StableRead>> read_stable_send_file(const fs::path& folder, std::string_view name) {
  LUMVIK_TRY(path, check_send_path(folder, name));
  struct stat status{};
  // lstat finds a dangling link present, so it isn't mistaken for an absent file. Only ENOENT
  // means absent; other errors are reported.
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return std::optional<StableRead>{};
    return send_fail(os_error(path, errno));
  }
  auto read = read_stable_file(path, kSendFileLimit);
  if (!read) return send_fail(SendError::venue_read(std::move(read.error())));
  return std::optional<StableRead>(std::move(*read));
}

bool holds(const std::optional<StableRead>& read, const std::optional<FileBytes>& bytes) {
  if (!read || !bytes) return !read && !bytes;
  return std::ranges::equal(read->view(), *bytes);
}

}  // namespace

SendResult<std::optional<FileBytes>> read_send_file(const fs::path& folder, std::string_view name) {
  LUMVIK_TRY(read, read_stable_send_file(folder, name));
  if (!read) return std::optional<FileBytes>{};
  const auto view = read->view();
  return std::optional<FileBytes>(FileBytes(view.begin(), view.end()));
}

SendResult<void> write_file_atomically(const fs::path& folder, std::string_view name,
                                       const std::optional<FileBytes>& bytes, const WriteFaults* faults) {
  LUMVIK_TRY(target, check_send_path(folder, name));
  if (!bytes) {
    int e = injected(faults, "remove", target);
    // A file that is already gone counts as removed.
    if (e == 0 && ::unlink(target.c_str()) != 0 && errno != ENOENT) e = errno;
    if (e != 0) return send_fail(os_error(target, e));
    flush_folder(folder);
  } else {
    int fd = -1;
    fs::path temporary;
    for (int k = 0; k < kTemporaryNames && fd < 0; ++k) {
      temporary = folder / send_temporary_name(target, k);
      if (const int e = injected(faults, "create", target)) return send_fail(os_error(target, e));
      // O_EXCL refuses a name already in use, such as a leftover temporary file; EEXIST leads on
      // to the next k, and any other error ends the write.
      fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
      if (fd < 0 && errno != EEXIST) return send_fail(os_error(target, errno));
    }
    if (fd < 0) {
      return send_fail(SendError::io(target, format_text("no free temporary name next to {}", target.string())));
    }
    const int e = write_flush_rename(fd, *bytes, temporary, target, faults);
    if (e != 0) ::unlink(temporary.c_str());
    ::close(fd);
    if (e != 0) return send_fail(os_error(target, e));
    flush_folder(folder);
  }
  if (faults && faults->after_rename) faults->after_rename(target);
  // The target has already changed by now, so after a failed read-back it is up to the caller to
  // put the old content back.
  LUMVIK_TRY(read_back, read_stable_send_file(folder, name));
  if (!holds(read_back, bytes)) return send_fail(SendError::of(SendError::Kind::write_did_not_stick));
  return {};
}

SendResult<void> write_send_files(const fs::path& folder, const std::vector<FileChange>& changes,
                                  const WriteFaults* faults) {
  if (changes.size() > 1 && !in_send_order(changes)) {
    return send_fail(SendError::check("the order of a send's files"));
  }
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (changes[i].is_no_op()) continue;
    auto written = write_file_atomically(folder, changes[i].name, changes[i].after, faults);
    if (written) continue;
    // Put back what was written, from the failed file down to the first.
    bool restore_failed = false;
    int failed_class = 0;
    bool earlier_written = false;
    // Starts at i itself, since a failed write may still have replaced its target. The test comes
    // before the step down, so with i = 2 the body sees 2, 1 and 0 and j never wraps inside it.
    for (std::size_t j = i + 1; j-- > 0;) {
      const FileChange& change = changes[j];
      // Once a restore has failed, only files of the same rank are still tried. If an autoloop
      // file of a send can't be put back, the other autoloop files are, but the venue file keeps
      // its new content.
      if (restore_failed && file_class(change.name) != failed_class) break;
      if (change.is_no_op()) continue;
      if (j < i) earlier_written = true;
      // A file that already holds its old bytes is left alone; one that can't be read is written
      // anyway.
      const auto current = read_stable_send_file(folder, change.name);
      if (current && holds(*current, change.before)) continue;
      if (!write_file_atomically(folder, change.name, change.before, faults)) {
        restore_failed = true;
        failed_class = file_class(change.name);
      }
    }
    SendError error = std::move(written.error());
    if (restore_failed) return send_fail(SendError::wrapping(SendError::Kind::write_failed_not_restored, std::move(error)));
    // With no earlier change in the list only the failed file was at stake, so its own error goes
    // out unwrapped.
    if (!earlier_written) return send_fail(std::move(error));
    return send_fail(SendError::wrapping(SendError::Kind::write_failed_restored, std::move(error)));
  }
  return {};
}

}  // namespace lumvik
