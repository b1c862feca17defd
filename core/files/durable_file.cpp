/*
 * Puts a file's bytes on disk before the file gets its final name. replace_file_flushed chains
 * write_file_flushed and rename_flushed through a temporary sibling, and copy_file_flushed feeds
 * it a source read whole into memory. The two lower steps don't clean up: a failed write can leave
 * a partial file, which replace_file_flushed then removes.
 */
#include "core/files/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/files/bounded_read.h"
#include "core/files/write_all.h"

namespace lumvik {
namespace fs = std::filesystem;

namespace {

void flush_folder_of(const fs::path& path) {
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (::fsync(fd) != 0 && errno == EINTR) {
  }
  ::close(fd);
}

}  // namespace

Result<void> write_file_flushed(const fs::path& path, std::string_view bytes) {
  const int fd = open_fresh_file(path.c_str());
  if (fd < 0) return fail_system(errno);
  Result<void> outcome;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      outcome = fail_system(errno);
      break;
    }
    // write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the
    // other 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  while (outcome && ::fsync(fd) != 0) {
    if (errno != EINTR) outcome = fail_system(errno);
  }
  // The descriptor is closed even after a failure. close can report a late write error, which
  // counts only when nothing failed earlier, so the first error is kept.
  if (::close(fd) != 0 && outcome && errno != EINTR) outcome = fail_system(errno);
  return outcome;
}

Result<void> rename_flushed(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return fail_system(errno);
  flush_folder_of(to);
  return {};
}

Result<void> replace_file_flushed(const fs::path& target, std::string_view bytes) {
  fs::path temporary = target;
  temporary += ".tmp";
  if (auto written = write_file_flushed(temporary, bytes); !written) {
    ::unlink(temporary.c_str());
    return written;
  }
  if (auto renamed = rename_flushed(temporary, target); !renamed) {
    ::unlink(temporary.c_str());
    return renamed;
  }
  return {};
}

Result<void> copy_file_flushed(const fs::path& from, const fs::path& to, std::uint64_t max_bytes) {
  auto bytes = read_regular_file(from, max_bytes);
  if (!bytes) return fail(bytes.error().message);
  return replace_file_flushed(to, *bytes);
}

}  // namespace lumvik
