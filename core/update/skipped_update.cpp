/*
 * Stores one skipped version in a small text file and reads it back. Writing is strict and reading
 * lenient: text found in the file loses its outer white space but is not checked against the
 * allowed characters.
 */
#include "core/update/skipped_update.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/base/utf8_text.h"
#include "core/files/bounded_read.h"
#include "core/files/write_all.h"
#include "core/files/write_guard.h"

namespace lumvik {

std::optional<std::string> read_skipped_version(const std::filesystem::path& path) {
  const auto text = read_regular_file(path, 4096);
  if (!text) return std::nullopt;
  const std::string_view trimmed = trim_unicode_white_space(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

Result<void> skip_update_version(const std::filesystem::path& path, std::string_view version) {
  const bool valid = !version.empty() && version.size() <= 64 && std::all_of(version.begin(), version.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' ||
           c == '-';
  });
  if (!valid) return fail("invalid version");
  // The guard runs before the folder is made, so a refused path gets no folder.
  LUMVIK_TRY_VOID(check_write_path(path));
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return fail(error.message());
  // O_TRUNC drops the old text, so a shorter version leaves no tail of a longer one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail_system(errno);
  if (auto written = write_all(fd, version); !written) {
    ::close(fd);
    return written;
  }
  // A delayed write error can first show up at close(), so its result counts too.
  if (::close(fd) != 0) return fail_system(errno);
  return {};
}

}  // namespace lumvik
