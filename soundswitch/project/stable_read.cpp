/*
 * Reads a file whole while another program may be rewriting it, and accepts the bytes only when
 * the file looked the same before and after. Each attempt runs look, open, read, look, and
 * compares what the four steps saw. A mismatch leads to a pause and a new attempt, while a real
 * failure ends the whole read at once. Failures of the bounded reader are translated into
 * VenueReadError on the way out.
 */
#include "soundswitch/project/stable_read.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "core/files/bounded_read.h"

namespace lumvik {
namespace {

// No pause follows the last attempt, so a file that never settles goes through four pauses, 4 * 60
// = 240 ms, besides the reads.
constexpr int kAttempts = 5;
constexpr std::chrono::milliseconds kPause{60};

// The system's words from a bounded-read message ("{path}: {what}").
std::string system_words(const FileReadError& error, const std::filesystem::path& path) {
  // VenueReadError::text() puts the path in front of os_error itself, so keeping this prefix would
  // name the path twice: "/a/b: Permission denied" is cut to "Permission denied".
  const std::string prefix = path.string() + ": ";
  if (error.message.starts_with(prefix)) return error.message.substr(prefix.size());
  return error.message;
}

VenueReadError from_read_failure(const FileReadError& error, const std::filesystem::path& path) {
  switch (error.kind) {
    case FileReadFailure::not_a_file: return VenueReadError::not_a_plain_file(path);
    case FileReadFailure::too_big: return VenueReadError::too_big(path);
    case FileReadFailure::missing:
    case FileReadFailure::io: break;
  }
  return VenueReadError::io(path, system_words(error, path));
}

// An unsettled attempt is a normal result, not an error: it tells the loop to try again, and its
// read stays empty.
struct Attempt {
  bool settled = false;
  StableRead read;
};

std::expected<Attempt, VenueReadError> attempt_read(const std::filesystem::path& path, std::uint64_t limit,
                                                    int attempt, const StableReadSteps& steps) {
  auto first = look_at_file(path);
  if (!first) return std::unexpected(first.error());
  // Refused before the file is opened; read_all gets the same limit again, as the file may grow
  // after this look.
  if (first->size > limit) return std::unexpected(VenueReadError::too_big(path));
  if (steps.after_first_look) steps.after_first_look(attempt);
  auto file = RegularFile::open(path, Links::refuse);
  if (!file) return std::unexpected(from_read_failure(file.error(), path));
  // Another regular file now stands at the path (a save that renames into place): read again.
  const bool same_file = file->info().st_dev == first->device && file->info().st_ino == first->inode;
  auto bytes = file->read_all(limit);
  if (!bytes) return std::unexpected(from_read_failure(bytes.error(), path));
  if (steps.after_read) steps.after_read(attempt);
  auto second = look_at_file(path);
  if (!second) return std::unexpected(second.error());
  Attempt result;
  // Size and time catch a rewrite in place, device and inode a replacement by rename. If the first
  // look sees 100 bytes and a save grows the file to 120, the second look differs and the attempt
  // is dropped.
  result.settled = same_file && second->size == first->size && second->modified == first->modified &&
                   bytes->size() == first->size && second->inode == first->inode && second->device == first->device;
  if (result.settled) result.read = {std::move(*bytes), first->size, first->modified};
  return result;
}

}  // namespace

std::uint64_t FileStamp::milliseconds() const {
  // Keeps a negative time from turning into a huge unsigned number. Otherwise 2 s and 345678901 ns
  // give 2000 + 345 = 2345.
  if (seconds < 0) return 0;
  return static_cast<std::uint64_t>(seconds) * 1000 + nanoseconds / 1'000'000;
}

std::expected<FileLook, VenueReadError> look_at_file(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::unexpected(VenueReadError::io(path, std::strerror(errno)));
  if (!S_ISREG(info.st_mode)) return std::unexpected(VenueReadError::not_a_plain_file(path));
  FileLook look;
  look.size = static_cast<std::uint64_t>(info.st_size);
  look.modified = {static_cast<std::int64_t>(info.st_mtim.tv_sec), static_cast<std::uint32_t>(info.st_mtim.tv_nsec)};
  look.device = info.st_dev;
  look.inode = info.st_ino;
  return look;
}

std::expected<StableRead, VenueReadError> read_stable_file(const std::filesystem::path& path, std::uint64_t limit) {
  return read_stable_file(path, limit, {});
}

std::expected<StableRead, VenueReadError> read_stable_file(const std::filesystem::path& path, std::uint64_t limit,
                                                           const StableReadSteps& steps) {
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    auto result = attempt_read(path, limit, attempt, steps);
    // Errors aren't retried: a file that is missing at any step of an attempt ends the read here.
    if (!result) return std::unexpected(result.error());
    if (result->settled) return std::move(result->read);
    if (attempt == kAttempts) break;
    // sleep_for sleeps on through interruptions for the time that remains.
    if (steps.sleep) steps.sleep(kPause);
    else std::this_thread::sleep_for(kPause);
  }
  return std::unexpected(VenueReadError::kept_changing(path));
}

}  // namespace lumvik
