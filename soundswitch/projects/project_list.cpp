/*
 * Builds the list of projects to offer, from the path in SoundSwitch's preferences and the default
 * folder under the home folder. Candidates are gathered in order of preference, then filtered: a
 * default without a venue file is dropped, and so is a folder already listed under another
 * spelling. The entries keep the path as it was found; canonical forms serve only for the
 * comparison.
 */
#include "soundswitch/projects/project_list.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "core/files/bounded_read.h"
#include "soundswitch/project/project_files.h"
#include "soundswitch/projects/remembered_project.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;

// An unreadable preferences file and one that names no project give the same empty result, so the
// caller just goes on to the default.
std::optional<std::string> remembered_project(const fs::path& home) {
  // Not through a link, never a pipe, and nothing over the limit.
  const auto bytes = read_regular_file(soundswitch_preferences_file(home), kPreferencesLimit, Links::refuse);
  if (!bytes) return std::nullopt;
  return remembered_project_path({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
}

bool holds_venue_file(const fs::path& folder) {
  struct stat info {};
  return ::stat((folder / kVenueFileName).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A remembered folder may no longer exist and then has no canonical form; falling back to the
// given path keeps it in the list.
fs::path canonical_or_given(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::canonical(path, error);
  return error ? path : canonical;
}

}  // namespace

std::optional<fs::path> user_home_folder() {
  if (const char* home = std::getenv("HOME")) return fs::path(home);
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return fs::path(entry->pw_dir);
  return std::nullopt;
}

fs::path soundswitch_preferences_file(const fs::path& home) {
  return home / "Library" / "Preferences" / "com.soundswitch.SoundSwitch.plist";
}

fs::path default_project_folder(const fs::path& home) { return home / "Music" / "SoundSwitch" / "default.ssproj"; }

std::vector<ProjectEntry> list_soundswitch_projects(const std::optional<fs::path>& home) {
  struct Candidate {
    fs::path path;
    const char* source;
  };
  std::vector<Candidate> candidates;
  if (home) {
    if (auto remembered = remembered_project(*home)) candidates.push_back({fs::path(*remembered), "openInSoundSwitch"});
    candidates.push_back({default_project_folder(*home), "default"});
  }
  std::vector<ProjectEntry> entries;
  std::vector<fs::path> listed;  // canonical forms of the entries so far
  for (const Candidate& c : candidates) {
    const bool exists = holds_venue_file(c.path);
    // Only the default is dropped when it holds no venue file; a remembered project stays, with
    // exists false. The string_view makes this a comparison of text, not of pointers.
    if (!exists && std::string_view(c.source) == "default") continue;
    const fs::path canonical = canonical_or_given(c.path);
    // The remembered project comes first, so when it is a link to the default folder, the one
    // entry left says "openInSoundSwitch".
    if (std::find(listed.begin(), listed.end(), canonical) != listed.end()) continue;
    listed.push_back(canonical);
    entries.push_back({c.path.string(), c.source, exists});
  }
  return entries;
}

}  // namespace lumvik
