/*
 * Works out where the program keeps its data and recordings from environment lookups, the password
 * entry and the user's XDG folder settings. resolve_app_paths finds the home folder first, because
 * the default data folder and the Documents folder both hang on it. It only builds paths and
 * creates no folder.
 */
#include "app/native/startup/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "core/files/bounded_read.h"

namespace lumvik {
namespace fs = std::filesystem;

namespace {

// An empty or relative value counts as unset, so the caller's default applies.
std::optional<fs::path> absolute_env(const EnvLookup& env, const char* name) {
  auto value = env(name);
  if (!value || value->empty() || (*value)[0] != '/') return std::nullopt;
  return fs::path(*value);
}

std::optional<fs::path> home_folder(const EnvLookup& env) {
  if (auto home = absolute_env(env, "HOME")) return home;
  return std::nullopt;
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs ("$HOME/Documents" style), when set.
std::optional<fs::path> xdg_documents(const EnvLookup& env, const fs::path& home) {
  fs::path config = absolute_env(env, "XDG_CONFIG_HOME").value_or(home / ".config");
  // Read as any file from outside: a pipe or a device there must not hold up start-up.
  auto text = read_regular_file(config / "user-dirs.dirs", 64 * 1024);
  // A file that cannot be read gives an empty stream, and so no answer.
  std::istringstream in(text ? *text : std::string());
  std::string line;
  while (std::getline(in, line)) {
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    if (!line.starts_with(kKey) || !line.ends_with('"')) continue;
    std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    // With home /home/a, "$HOME/Docs" loses its first five characters and becomes /home/a/Docs.
    if (value.starts_with("$HOME")) value = home.string() + value.substr(5);
    // A folder equal to home itself is passed over, and the search goes on with later lines.
    if (!value.empty() && value[0] == '/' && fs::path(value) != home) return fs::path(value);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> process_env(const char* name) {
  if (const char* value = std::getenv(name)) return std::string(value);
  // Reached only when HOME is unset; an empty HOME is returned as it is.
  if (std::string_view(name) == "HOME") {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return std::string(entry->pw_dir);
  }
  return std::nullopt;
}

Result<AppPaths> resolve_app_paths(const std::string& identifier, const std::string& product_name,
                                   const EnvLookup& env) {
  auto home = home_folder(env);
  auto data_home = absolute_env(env, "XDG_DATA_HOME");
  // Home may still be unknown after this when XDG_DATA_HOME is set; recordings then go under the
  // data folder instead of Documents.
  if (!data_home && home) data_home = *home / ".local" / "share";
  if (!data_home) return fail("cannot resolve the application data folder: no home folder");

  AppPaths paths;
  paths.data_dir = *data_home / identifier;
  paths.shows_dir = paths.data_dir / "shows";
  paths.fixtures_dir = paths.data_dir / "fixtures";
  paths.gdtf_share_dir = paths.data_dir / "gdtf-share";
  paths.stats = paths.data_dir / "stats.json";
  paths.crash_report = paths.data_dir / "crash-report.json";
  paths.preferences = paths.data_dir / "preferences.json";
  paths.skipped_update = paths.data_dir / "skipped-update.txt";
  std::string product = product_name.empty() ? "lumvik" : product_name;
  if (home) {
    fs::path documents = xdg_documents(env, *home).value_or(*home / "Documents");
    paths.recordings_root = documents / product / "Recordings";
  } else {
    paths.recordings_root = paths.data_dir / "recordings";
  }
  return paths;
}

}  // namespace lumvik
