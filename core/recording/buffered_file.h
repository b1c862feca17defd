#pragma once
// A file opened for writing behind a fixed 8 KiB buffer: many small appends, one system
// call per buffer. Appends are whole or nothing, so a failed append never leaves half a
// record in the buffer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "core/base/error.h"

namespace lumvik {

inline constexpr std::size_t kRecordingBufferSize = 8192;

class BufferedFile {
 public:
  // Creates the file or empties an existing one (mode 0666 before the umask).
  static Result<BufferedFile> create(const std::filesystem::path& path);

  BufferedFile(BufferedFile&& other) noexcept;
  BufferedFile& operator=(BufferedFile&& other) noexcept;
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;
  ~BufferedFile();  // closes without flushing; finish with flush()

  // Appends all bytes or none: when they do not fit, the buffer is written out first and
  // a failure there leaves the bytes unappended (the buffered ones stay for a retry).
  Result<void> write(std::span<const std::uint8_t> bytes);
  Result<void> flush();
  // The open descriptor, for in-place header updates and syncing (-1 once moved from).
  int native_handle() const { return fd_; }

 private:
  explicit BufferedFile(int fd);
  Result<void> write_out();

  int fd_ = -1;
  std::vector<std::uint8_t> buffer_;
};

// The system's message for an errno value ("No such file or directory").
std::string system_error_text(int error_number);

}  // namespace lumvik
