#pragma once
// Reading a file we did not write ourselves: opened without blocking (a named pipe or a
// device never hangs the reader), only a regular file is read, and never more than the
// caller's limit. Every reader of outside files goes through here.

#include <sys/stat.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <utility>

namespace lumvik {

enum class FileReadFailure {
  missing,     // nothing at the path
  not_a_file,  // a folder, a pipe, a device, or (when links are refused) a link
  too_big,     // more bytes than the caller allows
  io,          // any other failure of the system
};

struct FileReadError {
  FileReadFailure kind;
  std::string message;  // names the path first: "{path}: {what}"
  std::string reason;   // the same without the path: "{what}"
};

enum class Links { follow, refuse };

// An open regular file. Move-only; closes itself.
class RegularFile {
 public:
  static std::expected<RegularFile, FileReadError> open(const std::filesystem::path& path,
                                                        Links links = Links::follow);
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  ~RegularFile();

  // What fstat said of the opened file (size, modification time, device and inode).
  [[nodiscard]] const struct stat& info() const { return info_; }
  [[nodiscard]] int descriptor() const { return fd_; }
  // Hands the descriptor over to a reader that closes it itself; this file is closed after.
  [[nodiscard]] int release() { return std::exchange(fd_, -1); }

  // Reads the whole file from its start; a file that holds, or grows to hold, more than
  // max_bytes is too_big and nothing is returned.
  std::expected<std::string, FileReadError> read_all(std::uint64_t max_bytes);

 private:
  RegularFile(int fd, std::filesystem::path path, struct stat info);
  int fd_ = -1;
  std::filesystem::path path_;
  struct stat info_ {};
};

// Opens and reads in one step.
std::expected<std::string, FileReadError> read_regular_file(const std::filesystem::path& path,
                                                            std::uint64_t max_bytes,
                                                            Links links = Links::follow);

}  // namespace lumvik
