#include "core/files/bounded_read.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <utility>

namespace lumvik {
namespace {

FileReadError read_error(FileReadFailure kind, const std::filesystem::path& path, std::string_view what) {
  return FileReadError{kind, path.string() + ": " + std::string(what), std::string(what)};
}

FileReadError system_read_error(const std::filesystem::path& path, int code, Links links) {
  if (code == ENOENT || code == ENOTDIR) return read_error(FileReadFailure::missing, path, std::strerror(code));
  // O_NOFOLLOW answers ELOOP for a link in the last component.
  if (code == ELOOP && links == Links::refuse) return read_error(FileReadFailure::not_a_file, path, "is a link");
  return read_error(FileReadFailure::io, path, std::strerror(code));
}

std::string too_big_text(std::uint64_t max_bytes) {
  return "larger than " + std::to_string(max_bytes) + " bytes";
}

}  // namespace

RegularFile::RegularFile(int fd, std::filesystem::path path, struct stat info)
    : fd_(fd), path_(std::move(path)), info_(info) {}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), info_(other.info_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    info_ = other.info_;
  }
  return *this;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::expected<RegularFile, FileReadError> RegularFile::open(const std::filesystem::path& path, Links links) {
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (links == Links::refuse) flags |= O_NOFOLLOW;
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return std::unexpected(system_read_error(path, errno, links));
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int code = errno;
    ::close(fd);
    return std::unexpected(system_read_error(path, code, links));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::unexpected(read_error(FileReadFailure::not_a_file, path, "not a regular file"));
  }
  return RegularFile(fd, path, info);
}

std::expected<std::string, FileReadError> RegularFile::read_all(std::uint64_t max_bytes) {
  if (static_cast<std::uint64_t>(info_.st_size) > max_bytes)
    return std::unexpected(read_error(FileReadFailure::too_big, path_, too_big_text(max_bytes)));
  std::string bytes;
  // Sized without zeroing: every byte kept is read over, and the rest is cut off below.
  bytes.resize_and_overwrite(static_cast<std::size_t>(info_.st_size), [](char*, std::size_t n) { return n; });
  std::size_t have = 0;
  off_t at = 0;
  for (;;) {
    if (have == bytes.size()) {
      // Filled as the size said: one byte more answers whether the file ends here, without
      // growing (and copying) a buffer of a large file only to learn that it does.
      char probe = 0;
      const ssize_t more = ::pread(fd_, &probe, 1, at);
      if (more < 0) {
        if (errno == EINTR) continue;
        return std::unexpected(system_read_error(path_, errno, Links::follow));
      }
      if (more == 0) break;
      // The file grew since it was looked at: read on, one byte of room past the limit
      // telling a file that grew past it.
      if (have >= max_bytes) return std::unexpected(read_error(FileReadFailure::too_big, path_, too_big_text(max_bytes)));
      bytes.resize(std::min<std::uint64_t>(max_bytes + 1, std::max<std::uint64_t>(have * 2, have + 65536)));
    }
    const ssize_t got = ::pread(fd_, bytes.data() + have, bytes.size() - have, at);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(system_read_error(path_, errno, Links::follow));
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
    at += got;
    if (have > max_bytes) return std::unexpected(read_error(FileReadFailure::too_big, path_, too_big_text(max_bytes)));
  }
  bytes.resize(have);
  return bytes;
}

std::expected<std::string, FileReadError> read_regular_file(const std::filesystem::path& path,
                                                            std::uint64_t max_bytes, Links links) {
  auto file = RegularFile::open(path, links);
  if (!file) return std::unexpected(file.error());
  return file->read_all(max_bytes);
}

}  // namespace lumvik
