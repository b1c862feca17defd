/*
 * Collects small writes in memory and passes them to the file in larger system calls. write()
 * calls flush() when the next piece would not fit, and both rely on write_out() to empty the
 * buffer. A descriptor of -1 marks a moved-from object, on which write() and flush() fail with
 * EBADF.
 */
#include "core/recording/buffered_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace lumvik {

std::string system_error_text(int error_number) {
  return std::system_category().message(error_number);
}

Result<BufferedFile> BufferedFile::create(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail(system_error_text(errno));
  return BufferedFile(fd);
}

BufferedFile::BufferedFile(int fd) : fd_(fd) { buffer_.reserve(kRecordingBufferSize); }

BufferedFile::BufferedFile(BufferedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), buffer_(std::move(other.buffer_)) {}

BufferedFile& BufferedFile::operator=(BufferedFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // Leaves -1 in the source, so only one object closes the descriptor.
    fd_ = std::exchange(other.fd_, -1);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

BufferedFile::~BufferedFile() {
  if (fd_ >= 0) ::close(fd_);
}

Result<void> BufferedFile::write_out() {
  std::span<const std::uint8_t> bytes = buffer_;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // The system may take fewer bytes than offered: after 3000 of 8192, `done` is 3000 and the
    // next call offers the other 5192.
    ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      // Keep what did not reach the file, so a later flush tries it again.
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(done));
      return fail(system_error_text(errno));
    }
    // Without progress the loop would never end, so zero is reported as an input/output error.
    if (written == 0) {
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(done));
      return fail(system_error_text(EIO));
    }
    done += static_cast<std::size_t>(written);
  }
  buffer_.clear();
  return {};
}

Result<void> BufferedFile::flush() {
  if (fd_ < 0) return fail(system_error_text(EBADF));
  if (buffer_.empty()) return {};
  return write_out();
}

Result<void> BufferedFile::write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return fail(system_error_text(EBADF));
  // With 8000 bytes buffered, 300 more make 8300, so the 8000 go out first. A sum of exactly 8192
  // still fits and waits.
  if (buffer_.size() + bytes.size() > kRecordingBufferSize) {
    LUMVIK_TRY_VOID(flush());
  }
  // The buffer is already empty here, since anything in it would have pushed the sum over the
  // limit and been flushed; assign() therefore overwrites nothing.
  if (bytes.size() >= kRecordingBufferSize) {  // larger than the buffer: straight through
    buffer_.assign(bytes.begin(), bytes.end());
    return write_out();
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return {};
}

}  // namespace lumvik
