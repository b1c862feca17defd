/*
 * Trims a backup folder by name, judged against the send log. It first walks the log from its
 * newest end and collects the names that up to 20 sends not undone still need, then walks the
 * folder once. `before` items outside those names go at once, while `undone` items are only
 * collected, since the newest are known only after the whole folder is seen. Names that fit none
 * of the four patterns are left alone.
 */
#include "soundswitch-send/disk/orphan_backups.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <vector>

namespace lumvik {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKept = 20;

// The middle of the name must be digits to its end: "undone-1700.bin" with 7 and 4 gives 1700. An
// empty middle, "17x" or a number past 64 bits gives 0, which sorts as oldest.
std::uint64_t number_between(const std::string& name, std::size_t prefix, std::size_t suffix) {
  std::uint64_t n = 0;
  const char* first = name.data() + prefix;
  const char* last = name.data() + name.size() - suffix;
  const auto [end, error] = std::from_chars(first, last, n);
  return error == std::errc() && end == last ? n : 0;
}

// Removes the entry itself: a link is unlinked, never followed; a real folder goes whole.
void remove_item(const fs::path& path) {
  std::error_code error;
  const auto status = fs::symlink_status(path, error);
  if (error) return;
  if (fs::is_directory(status)) fs::remove_all(path, error);
  else fs::remove(path, error);
}

void keep_newest(std::vector<std::pair<std::uint64_t, fs::path>> items) {
  if (items.size() <= kKept) return;
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // With 23 items, i runs over 0, 1 and 2, and the last 20 stay.
  for (std::size_t i = 0; i + kKept < items.size(); ++i) remove_item(items[i].second);
}

}  // namespace

void remove_orphan_backups(const fs::path& folder, const SendLog& entries) {
  std::set<std::string> kept_files;
  std::set<std::string> kept_folders;
  std::size_t window = 0;
  for (auto e = entries.rbegin(); e != entries.rend() && window < kKept; ++e) {
    // An undone send takes no place in the window, so an older send keeps its copies instead.
    if (e->undone_at_ms) continue;
    ++window;
    kept_files.insert(e->backup);
    for (const FileEntry& f : e->files) {
      if (f.backup) kept_files.insert(*f.backup);
    }
    kept_folders.insert("autoloops-before-" + std::to_string(e->at_ms));
  }
  std::vector<std::pair<std::uint64_t, fs::path>> undone_files;
  std::vector<std::pair<std::uint64_t, fs::path>> undone_folders;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 6 && name.starts_with("before-") && name.ends_with(".bin")) {
      if (!kept_files.contains(name)) remove_item(it->path());
    } else if (name.starts_with("undone-") && name.ends_with(".bin")) {
      undone_files.emplace_back(number_between(name, 7, 4), it->path());
    } else if (name.starts_with("autoloops-before-")) {
      if (!kept_folders.contains(name)) remove_item(it->path());
    } else if (name.starts_with("autoloops-undone-")) {
      undone_folders.emplace_back(number_between(name, 17, 0), it->path());
    }
  }
  keep_newest(std::move(undone_files));
  keep_newest(std::move(undone_folders));
}

}  // namespace lumvik
