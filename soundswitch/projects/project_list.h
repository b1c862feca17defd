#pragma once
// The SoundSwitch projects on this computer: the one SoundSwitch's preferences remember,
// then the default project when it holds a venue file; one entry per folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumvik {

struct ProjectEntry {
  std::string path;    // as found, not canonicalised
  std::string source;  // "openInSoundSwitch" or "default"
  bool exists = false; // it holds a SoundSwitchVenues.bin that is a regular file (links followed)
};

// The user's home folder: $HOME, else the user database's entry for this user.
std::optional<std::filesystem::path> user_home_folder();

// Relative to the home folder.
std::filesystem::path soundswitch_preferences_file(const std::filesystem::path& home);
std::filesystem::path default_project_folder(const std::filesystem::path& home);

std::vector<ProjectEntry> list_soundswitch_projects(const std::optional<std::filesystem::path>& home);

}  // namespace lumvik
