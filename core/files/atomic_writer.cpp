/*
 * Both kinds of writer open a temporary file beside the target and hand its descriptor to
 * finish_temporary, which writes, flushes, renames and closes it. They differ in the sibling's
 * name: write_atomic tries up to a hundred numbered names and steps past those in use, while
 * write_via_json_tmp has one fixed name per target. The JSON overloads build the whole text first,
 * so a refused value touches no file.
 */
#include "core/files/atomic_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/base/json_limits.h"
#include "core/files/write_all.h"
#include "core/files/write_guard.h"

namespace lumvik {
namespace fs = std::filesystem;

namespace {

Result<void> sync_fd(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return fail_system(errno);
  }
  return {};
}

// After a rename the new name lives in the folder's entries: flush those too. Best
// effort: the file itself is already durable, and some file systems refuse the call.
void sync_folder_of(const fs::path& path) {
  fs::path folder = path.parent_path();
  // A bare file name has an empty parent path, which open can't use; its folder is the current
  // one.
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  while (::fsync(fd) != 0 && errno == EINTR) {
  }
  ::close(fd);
}

// Writes, flushes and renames an open temporary file; removes it when any step fails.
Result<void> finish_temporary(int fd, const fs::path& temporary, const fs::path& target,
                              std::span<const std::uint8_t> bytes) {
  auto outcome = write_all(fd, bytes);
  // The flush must come before the rename, or a power loss could leave the target's name on a file
  // whose bytes never reached the disk.
  if (outcome) outcome = sync_fd(fd);
  if (outcome && ::rename(temporary.c_str(), target.c_str()) != 0) outcome = fail_system(errno);
  // The outcome already holds the error, so whatever unlink and close do to errno can't change
  // what is reported.
  if (!outcome) ::unlink(temporary.c_str());
  ::close(fd);
  if (outcome) sync_folder_of(target);
  return outcome;
}

std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

Result<void> write_atomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
  LUMVIK_TRY_VOID(check_write_path(path));
  const std::string stem = path.native() + "." + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path temporary = stem + std::to_string(attempt) + ".tmp";
    // O_EXCL makes a taken name fail with EEXIST, even when it is a dangling link.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fail_system(errno);
    }
    return finish_temporary(fd, temporary, path, bytes);
  }
  return fail("no free temporary name next to " + path.string());
}

Result<void> write_atomic(const fs::path& path, std::string_view text) {
  return write_atomic(path, as_bytes(text));
}

fs::path json_tmp_path(const fs::path& path) {
  fs::path temporary = path;
  // The last extension is replaced, not extended: "a.json" and "a.txt" both give "a.json.tmp".
  temporary.replace_extension("json.tmp");
  return temporary;
}

Result<void> write_via_json_tmp(const fs::path& path, std::string_view text) {
  LUMVIK_TRY_VOID(check_write_path(path));
  fs::path temporary = json_tmp_path(path);
  int fd = open_fresh_file(temporary.c_str());
  if (fd < 0) return fail_system(errno);
  return finish_temporary(fd, temporary, path, as_bytes(text));
}

Result<void> write_json_file(const fs::path& path, const nlohmann::json& value) {
  LUMVIK_TRY(text, json_document_text(value, kMaxJsonFileBytes));
  return write_via_json_tmp(path, text);
}

Result<void> write_json_file(const fs::path& path, const nlohmann::ordered_json& value) {
  LUMVIK_TRY(text, json_document_text(value, kMaxJsonFileBytes));
  return write_via_json_tmp(path, text);
}

}  // namespace lumvik
