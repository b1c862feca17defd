/*
 * Loops over write(2) until the buffer is used up, and creates output files under a name it has
 * just cleared.
 */
#include "core/files/write_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace lumvik {

Result<void> write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return fail_system(errno);
    // Without this, a write that makes no progress would loop forever; errno says nothing here,
    // hence the fixed EIO.
    if (written == 0) return fail_system(EIO);
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

Result<void> write_all(int fd, std::string_view text) {
  return write_all(fd, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

int open_fresh_file(const char* path) {
  if (::unlink(path) != 0 && errno != ENOENT) return -1;
  // O_EXCL makes the open fail if the name reappears after the unlink.
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

}  // namespace lumvik
