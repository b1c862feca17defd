/*
 * Checks which paths check_write_path refuses, and which project folder its message names, against
 * a small tree of real projects and near misses. The fixture builds that tree anew for each of its
 * tests. Expected messages come from one helper, so a case holds just the path tried and the
 * project expected.
 */
#include "core/files/write_guard.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace lumvik {
namespace {
namespace fs = std::filesystem;
using testing::TempFolder;
using testing::write_text;

std::string refusal(const fs::path& project) {
  return "lumvik never writes in a SoundSwitch project (" + project.string() + ")";
}

class WriteGuard : public ::testing::Test {
 protected:
  // "venue" holds both marker files and "default.ssproj" has only the name, so the two ways to
  // recognise a project are tested apart. "only-venues" lacks one marker and "dir-marker" has a
  // folder in its place, so neither counts as a project.
  void SetUp() override {
    // A project recognised by its content only: the folder name has no extension.
    write_text(root / "venue" / "SoundSwitchVenues.bin", "v");
    write_text(root / "venue" / ".ssproj", "p");
    fs::create_directories(root / "default.ssproj");
    fs::create_symlink(root.path() / "venue", root / "link-to-venue");
    write_text(root / "only-venues" / "SoundSwitchVenues.bin", "v");
    write_text(root / "dir-marker" / "SoundSwitchVenues.bin", "v");
    fs::create_directories(root / "dir-marker" / ".ssproj");
  }
  TempFolder root;
};

TEST_F(WriteGuard, refuses_paths_inside_a_soundswitch_project_naming_the_project) {
  struct Case {
    std::string relative;
    std::string project;
  };
  // The first two paths do not exist, so they are refused by name alone, in whatever letter case.
  // The two with ".." end outside the project but pass through it as written, which is enough for
  // a refusal.
  const Case cases[] = {
      {"x.SSPROJ", "x.SSPROJ"},
      {"deep/er/show.SsProj", "deep/er/show.SsProj"},
      {"default.ssproj/plan.pdf", "default.ssproj"},
      {"default.ssproj/new/sub/file.json", "default.ssproj"},
      {"venue/backup.bin", "venue"},
      {"venue", "venue"},
      {"default.ssproj/../out.json", "default.ssproj"},
      {"venue/../out.json", "venue"},
  };
  for (const auto& c : cases) {
    auto result = check_write_path(root / c.relative);
    ASSERT_FALSE(result) << c.relative;
    EXPECT_EQ(result.error().message, refusal(root / c.project)) << c.relative;
  }
}

TEST_F(WriteGuard, refuses_a_symbolic_link_into_a_project_also_for_a_file_not_yet_there) {
  // A link to a project recognised by content is caught on the path as given; a link to
  // a project recognised by its name only on the resolved path.
  fs::create_symlink(root.path() / "default.ssproj", root / "link-to-named");
  write_text(root / "venue" / "existing.txt", "x");
  // The first message names the link itself, because the path as given already matches. The others
  // match only after resolution, so the expected folder is canonical too: the temporary folder may
  // itself lie behind a link.
  const std::pair<std::string, fs::path> cases[] = {
      {"link-to-venue/existing.txt", root / "link-to-venue"},
      {"link-to-named/existing.txt", fs::canonical(root / "default.ssproj")},
      {"link-to-named/missing/deeper.txt", fs::canonical(root / "default.ssproj")},
  };
  for (const auto& [relative, project] : cases) {
    auto result = check_write_path(root / relative);
    ASSERT_FALSE(result) << relative;
    EXPECT_EQ(result.error().message, refusal(project)) << relative;
  }
}

TEST_F(WriteGuard, allows_everything_that_is_not_a_project) {
  // An extension must equal "ssproj" in full and follow the last full stop of a name: "x.ssproj2"
  // and "notes.ssproj.txt" miss it, and ".ssproj" is a name without an extension.
  for (const char* relative : {"plain/file.json", "myssproj/file.json", "only-venues/file.json",
                               "dir-marker/file.json", "x.ssproj2", "x.ssprojx/file", ".ssproj",
                               "notes.ssproj.txt", "missing/../../file"}) {
    EXPECT_TRUE(check_write_path(root / relative)) << relative;
  }
  EXPECT_TRUE(check_write_path(""));
}

TEST_F(WriteGuard, judges_a_relative_path_from_the_working_folder) {
  auto previous = fs::current_path();
  fs::current_path(root.path());
  auto inside = check_write_path("./venue/../venue/x.json");
  auto outside = check_write_path("plain.json");
  // The working folder is restored before the assertions, since a failed ASSERT leaves the test at
  // once and later tests would run in the wrong folder.
  fs::current_path(previous);
  ASSERT_FALSE(inside);
  EXPECT_EQ(inside.error().message, refusal("./venue"));
  EXPECT_TRUE(outside);
}

TEST(PathText, refuses_a_nul_character) {
  std::string with_nul = std::string("/tmp/a") + '\0' + "b.json";
  EXPECT_EQ(path_from_text(with_nul).error().message, "path contains a NUL character");
  // A path built directly has not gone through path_from_text, so check_write_path has to make the
  // same test itself.
  EXPECT_FALSE(check_write_path(fs::path(with_nul)));
  EXPECT_EQ(path_from_text("/tmp/ok.json").value(), fs::path("/tmp/ok.json"));
}

}  // namespace
}  // namespace lumvik
