// Finding SoundSwitch projects under a home folder, reading the preferences, and telling
// whether SoundSwitch runs from a process table.
#include <gtest/gtest.h>

#include "core/files/tests/temp_folder.h"
#include "named_process.h"
#include "soundswitch/generator/preferences_file.h"
#include "soundswitch/projects/project_list.h"
#include "soundswitch/projects/remembered_project.h"
#include "soundswitch/running/soundswitch_running.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using generator::PlistForm;
using generator::preferences_plist;
using testing::TempFolder;
using testing::write_text;

// The checks run against throwaway home folders and process tables built on disk, so the code
// under test reads real files. Preferences bytes come from preferences_plist, go straight into
// remembered_project_path in the first test, and reach the project-list tests through write_bytes
// at the place soundswitch_preferences_file gives. Those tests change one folder step by step, so
// an expectation depends on what earlier steps left there. The running tests do the same with a
// made-up table, then look for live processes.
void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  write_text(path, std::string(bytes.begin(), bytes.end()));
}

// Flattens each entry to one string, so a single comparison covers path, source, existence and the
// order of the list, and a failure prints readable text.
std::vector<std::string> paths_and_sources(const std::vector<ProjectEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.path + " " + e.source + (e.exists ? " exists" : " missing"));
  return out;
}

TEST(RememberedProject, reads_binary_and_xml_preferences_and_trims_the_path) {
  for (const PlistForm form : {PlistForm::binary, PlistForm::xml}) {
    EXPECT_EQ(remembered_project_path(preferences_plist("  /Users/dj/Club.ssproj\n", form)), "/Users/dj/Club.ssproj");
    // U+3000 is the ideographic space, so trimming has to know more than ASCII white space. A path
    // that trims to nothing counts as no path.
    EXPECT_FALSE(remembered_project_path(preferences_plist(" \u3000 ", form)));
  }
  const std::string not_a_dictionary = "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>/x</string></plist>";
  EXPECT_FALSE(remembered_project_path({reinterpret_cast<const std::uint8_t*>(not_a_dictionary.data()), not_a_dictionary.size()}));
  std::string deep = "<plist><dict><key>SoundSwitchPath</key><string>/x</string><key>k</key>";
  // The wanted key stands before the nesting, so a reader that stopped at the first match would
  // return /x. The arrays are never closed, and a parser that recursed once per level would need
  // 10000 stack frames.
  for (int i = 0; i < 10000; ++i) deep += "<array>";
  EXPECT_FALSE(remembered_project_path({reinterpret_cast<const std::uint8_t*>(deep.data()), deep.size()}));
  EXPECT_FALSE(remembered_project_path({}));
  // A NUL inside the string: refused, where the property-list library's copying getter aborts.
  const std::string nul = std::string("<plist><dict><key>SoundSwitchPath</key><string>/a") + '\0' +
                          "b</string></dict></plist>";
  EXPECT_FALSE(remembered_project_path({reinterpret_cast<const std::uint8_t*>(nul.data()), nul.size()}));
}

TEST(ProjectList, lists_the_remembered_project_then_the_default_once) {
  TempFolder home;
  const fs::path preferences = soundswitch_preferences_file(home.path());
  const fs::path default_project = default_project_folder(home.path());
  const fs::path other = home / "Shows" / "Club.ssproj";
  EXPECT_TRUE(list_soundswitch_projects(home.path()).empty());  // nothing installed
  EXPECT_TRUE(list_soundswitch_projects(std::nullopt).empty());

  write_text(default_project / "SoundSwitchVenues.bin", "v");
  EXPECT_EQ(paths_and_sources(list_soundswitch_projects(home.path())),
            std::vector<std::string>{default_project.string() + " default exists"});

  // The default project named differently: through a link, or with a trailing slash.
  fs::create_directory_symlink(default_project, home / "linked.ssproj");
  // Both spellings lead to the default folder, so it must appear once. The entry that stays is the
  // remembered one, with its path as the preferences spell it.
  for (const std::string& named : {(home / "linked.ssproj").string(), default_project.string() + "/"}) {
    for (const PlistForm form : {PlistForm::binary, PlistForm::xml}) {
      write_bytes(preferences, preferences_plist(named, form));
      EXPECT_EQ(paths_and_sources(list_soundswitch_projects(home.path())),
                std::vector<std::string>{named + " openInSoundSwitch exists"});
    }
  }

  // Nothing was created at this path, so a remembered project is listed even when its folder is
  // missing, and the default follows as a separate entry.
  write_bytes(preferences, preferences_plist(other.string(), PlistForm::binary));
  EXPECT_EQ(paths_and_sources(list_soundswitch_projects(home.path())),
            (std::vector<std::string>{other.string() + " openInSoundSwitch missing",
                                      default_project.string() + " default exists"}));
}

TEST(ProjectList, does_not_read_preferences_that_are_too_big_or_a_link) {
  TempFolder home;
  const fs::path preferences = soundswitch_preferences_file(home.path());
  const fs::path other = home / "Club.ssproj";
  write_text(other / "SoundSwitchVenues.bin", "v");
  auto bytes = preferences_plist(other.string(), PlistForm::xml);
  // Pads the file to exactly kPreferencesLimit, the largest size still read. The single byte
  // pushed afterwards takes it over.
  bytes.resize(kPreferencesLimit, ' ');  // white space after the property list
  write_bytes(preferences, bytes);
  ASSERT_EQ(list_soundswitch_projects(home.path()).size(), 1u);
  bytes.push_back(' ');
  write_bytes(preferences, bytes);
  // This home has no default project, so an empty list shows that the preferences were not used.
  EXPECT_TRUE(list_soundswitch_projects(home.path()).empty());

  write_bytes(home / "real.plist", preferences_plist(other.string(), PlistForm::binary));
  // The name must be free before the link can take it. The target is a small valid list, so only
  // the link itself can explain the refusal.
  fs::remove(preferences);
  fs::create_symlink(home / "real.plist", preferences);
  EXPECT_TRUE(list_soundswitch_projects(home.path()).empty());
}

TEST(SoundSwitchRunning, scans_process_names) {
  TempFolder table;
  write_text(table / "1" / "comm", "systemd\n");
  write_text(table / "self" / "comm", "SoundSwitch\n");  // not a process number
  // A longer name that merely begins with SoundSwitch must not match.
  write_text(table / "77" / "comm", "SoundSwitchX\n");
  EXPECT_EQ(soundswitch_is_running(table.path()), Running::no);
  write_text(table / "78" / "comm", "SoundSwitch.exe\n");
  EXPECT_EQ(soundswitch_is_running(table.path()), Running::yes);
  EXPECT_EQ(soundswitch_is_running(table / "missing"), Running::cannot_tell);
  // A negative time limit is used up before the scan starts, so the answer is cannot_tell although
  // process 78 would match.
  EXPECT_EQ(soundswitch_is_running(table.path(), std::chrono::milliseconds(-1)), Running::cannot_tell);
  EXPECT_STREQ(running_text(Running::cannot_tell), "unknown");
}

TEST(SoundSwitchRunning, sees_a_real_process_named_soundswitch) {
  for (const char* name : {"SoundSwitch", "SoundSwitch.exe"}) {
    const testing::NamedProcess soundswitch(name);
    // Stops here if the process did not start, so that a launch failure is not mistaken for a
    // missed detection.
    ASSERT_TRUE(soundswitch.started());
    EXPECT_EQ(soundswitch_is_running(), Running::yes) << name;
  }
}

}  // namespace
}  // namespace lumvik
