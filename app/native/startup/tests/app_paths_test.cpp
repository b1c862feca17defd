/*
 * Checks which data and recordings folders resolve_app_paths picks, using a made-up environment
 * instead of the process's own.
 */
#include "app/native/startup/app_paths.h"

#include <cstdlib>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

namespace lumvik {
namespace {

EnvLookup env_of(std::map<std::string, std::string> values) {
  // The map is captured by value, so the lookup stays valid after env_of returns. An unset name
  // gives nullopt, which differs from one set to empty text.
  return [values](const char* name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(AppPaths, follow_xdg_folders_with_home_fallbacks) {
  auto paths = resolve_app_paths("app.lumvik", "lumvik", env_of({{"HOME", "/home/dj"}}));
  ASSERT_TRUE(paths);
  EXPECT_EQ(paths->data_dir, "/home/dj/.local/share/app.lumvik");
  EXPECT_EQ(paths->preferences, "/home/dj/.local/share/app.lumvik/preferences.json");
  EXPECT_EQ(paths->recordings_root, "/home/dj/Documents/lumvik/Recordings");

  auto custom = resolve_app_paths("app.lumvik", "", env_of({{"HOME", "/home/dj"}, {"XDG_DATA_HOME", "/data"}}));
  EXPECT_EQ(custom->data_dir, "/data/app.lumvik");
  EXPECT_EQ(custom->recordings_root, "/home/dj/Documents/lumvik/Recordings");  // no product name: "lumvik"

  // Without HOME there is no Documents folder to use, so recordings go below the data folder.
  auto homeless = resolve_app_paths("app.lumvik", "lumvik", env_of({{"XDG_DATA_HOME", "/data"}}));
  EXPECT_EQ(homeless->recordings_root, "/data/app.lumvik/recordings");

  // A relative XDG_DATA_HOME does not count, and without HOME no fallback is left.
  auto nowhere = resolve_app_paths("app.lumvik", "lumvik", env_of({{"XDG_DATA_HOME", "relative"}}));
  EXPECT_FALSE(nowhere);
}

TEST(AppPaths, take_the_documents_folder_from_the_user_dirs_file) {
  // mkdtemp replaces the X's in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "lumvik-paths-XXXXXX").string();
  std::filesystem::path home = ::mkdtemp(pattern.data());
  std::filesystem::create_directories(home / ".config");
  // The $HOME in the file stands for the HOME passed in, giving home/Dokumente/lumvik/Recordings.
  std::ofstream(home / ".config" / "user-dirs.dirs") << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  auto paths = resolve_app_paths("app.lumvik", "lumvik", env_of({{"HOME", home.string()}}));
  EXPECT_EQ(paths->recordings_root, home / "Dokumente" / "lumvik" / "Recordings");
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace lumvik
