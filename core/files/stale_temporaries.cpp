/*
 * Sweeps the listed folders for temporary files left by interrupted writes.
 * remove_stale_temporaries gives each folder its own Sweep and carries the entry count from one to
 * the next, so the limit holds for all of them together. Sweep::walk reads a folder and recurses
 * into subfolders; for other entries is_stale_temporary uses temporary_target to recover the name
 * of the file that was being written. Entries are examined and removed relative to open folder
 * descriptors, so a path swapped during the sweep doesn't lead it elsewhere.
 */
#include "core/files/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "core/files/write_guard.h"

namespace lumvik {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxEntriesLookedAt = 10'000;
constexpr int kNoFollowFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool only_decimal_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

fs::file_time_type modified_at(const struct stat& info) {
  const auto since_epoch = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
  return std::chrono::file_clock::from_sys(
      std::chrono::sys_time<std::chrono::nanoseconds>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch)));
}

class Sweep {
 public:
  Sweep(const SweptFolder& folder, fs::file_time_type started) : folder_(folder), started_(started) {}

  // Walks the open folder `fd` (closed here) at `level` below the swept one.
  void walk(int fd, const fs::path& shown, int level) {
    // fdopendir takes over the descriptor and closedir closes it, so only a failure here needs a
    // close of its own.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
      ::close(fd);
      return;
    }
    while (const dirent* entry = ::readdir(dir)) {
      // Subfolders count on this same object, so once the limit is passed every outer walk also
      // stops at its next entry.
      if (++looked_at > kMaxEntriesLookedAt) break;
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      struct stat info {};
      if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(info.st_mode)) {
        // With depth 1 the direct subfolders are opened from level 0, but theirs, met at level 1,
        // are not.
        if (level >= folder_.depth) continue;
        const int below = ::openat(::dirfd(dir), entry->d_name, kNoFollowFolder);
        if (below >= 0) walk(below, shown / name, level + 1);
      } else if (is_stale_temporary(::dirfd(dir), name, info)) {
        const fs::path path = shown / name;
        if (check_write_path(path) && ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
      }
    }
    ::closedir(dir);
  }

  std::size_t removed = 0;
  std::size_t looked_at = 0;

 private:
  bool is_stale_temporary(int dir_fd, std::string_view name, const struct stat& info) const {
    // A file modified exactly at the start time counts as new and stays.
    if (!S_ISREG(info.st_mode) || info.st_nlink != 1 || modified_at(info) >= started_) return false;
    // One name can fit both kinds: "log.json.812-3.tmp" is a numbered temporary of "log.json" and
    // a suffixed one of "log.json.812-3", so the folder is asked about each reading.
    for (const TemporaryKind kind : {TemporaryKind::numbered, TemporaryKind::suffixed}) {
      const std::string_view target = temporary_target(name, kind);
      if (target.empty() || !folder_.writes(target, kind)) continue;
      struct stat target_info {};
      const std::string target_name(target);
      // The target must exist beside it, so the temporary of a first write that never finished is
      // kept.
      if (::fstatat(dir_fd, target_name.c_str(), &target_info, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISREG(target_info.st_mode)) {
        return true;
      }
    }
    return false;
  }

  // Held by reference: the caller's entry must outlive the sweep.
  const SweptFolder& folder_;
  fs::file_time_type started_;
};

}  // namespace

std::string_view temporary_target(std::string_view name, TemporaryKind kind) {
  constexpr std::string_view suffix = ".tmp";
  if (!name.ends_with(suffix)) return {};
  std::string_view rest = name.substr(0, name.size() - suffix.size());
  if (kind == TemporaryKind::numbered) {
    const auto dash = rest.rfind('-');
    if (dash == std::string_view::npos) return {};
    const std::string_view attempt = rest.substr(dash + 1);
    // Takes the number only as the writer prints it, 0 to 99: "7" and "42" pass, "07" and "100"
    // don't.
    if (!only_decimal_digits(attempt) || attempt.size() > 2 || (attempt.size() == 2 && attempt[0] == '0')) return {};
    rest = rest.substr(0, dash);
    const auto dot = rest.rfind('.');
    if (dot == std::string_view::npos || !only_decimal_digits(rest.substr(dot + 1))) return {};
    rest = rest.substr(0, dot);
  }
  return rest;
}

std::size_t remove_stale_temporaries(const fs::path& base, std::span<const SweptFolder> folders,
                                     fs::file_time_type started) {
  const int base_fd = ::open(base.c_str(), kNoFollowFolder);
  if (base_fd < 0) return 0;
  std::size_t removed = 0;
  std::size_t looked_at = 0;
  for (const SweptFolder& folder : folders) {
    const bool plain_name = folder.name.find('/') == std::string_view::npos && folder.name != "." && folder.name != "..";
    if (!plain_name || folder.writes == nullptr) continue;
    // An empty name stands for the base, opened again as "." because walk closes the descriptor it
    // gets while base_fd is still needed.
    const std::string name = folder.name.empty() ? std::string(".") : std::string(folder.name);
    const int fd = ::openat(base_fd, name.c_str(), kNoFollowFolder);
    if (fd < 0) continue;
    Sweep sweep(folder, started);
    sweep.looked_at = looked_at;
    sweep.walk(fd, folder.name.empty() ? base : base / folder.name, 0);
    removed += sweep.removed;
    looked_at = sweep.looked_at;
  }
  ::close(base_fd);
  return removed;
}

}  // namespace lumvik
